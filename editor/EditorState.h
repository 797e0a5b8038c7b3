#pragma once

#include "model/CtlEnums.h"
#include "model/MyConf.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace NsDorna
{
class MappableButton;

// The editor's own state, by the names the editor's parts know it by: what is selected, which slot
// and knob layer are shown, the copies of the slots' modes and send flags, and the drag of an LCD
// button. The main editor owns it; the sections and pages reach it through the editor.
struct EditorState
{
    int g_iSlot = MyConf::baseSlotID;                  // current memory slot
    int g_layer_id = 1;                                // knob layer shown, 1..5
    std::array<int, 3> g_daw_indexes {};               // mode of each slot
    std::array<std::array<int, 3>, 3> g_slotSendSettings { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
    MappableButton* g_lastMappable = nullptr;          // the control selected for editing
    std::array<MappableButton*, 80> g_LcdMappable {};  // LCD button of layer L, index i at 16 L + i
    bool g_updDawText = false;                         // the selected slot selector refreshes its text

    // The drag of an LCD button onto another.
    MappableButton* g_lastBtn = nullptr;
    juce::Point<int> g_lastPoint;
    juce::Point<int> g_lastMouseUpPosition;
    bool g_dragging = false;
    bool g_dragged = true;

    // The last confirmed key capture of the hotkey page.
    CtlValueType g_lastHotkeyType { juce::String ("nil") };
    std::array<juce::KeyPress, 3> g_lastKeyMap {};
};
} // namespace NsDorna
