#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The editor's commands. Each is declared once, in MainComp::getCommandInfo: its menu text, its keys
// and when it is enabled; the context menu and the keys both come from there.
namespace EditorCommands
{
enum : juce::CommandID
{
    // The context menu, in its order.
    resetToDefault = 0x4b01,
    removeDaw,
    clearButton,
    resetControls,
    undo,
    redo,
    copy,
    paste,
    copyDawToSlot1,
    copyDawToSlot2,
    copyDawToSlot3,
    exportSysex,
    importSysex,
    exportPicture,
    exportPictureLight,
    midiMonitor,

    // Keys only.
    firmwareUpgrade,
    cpuInfo,
    loadFile,
    saveFile,
    sendMidi,
    generalTab,
    buttonTab,
    functionPage,
    hotkeyPage,
    midiPage,
    selectOne,
    quit,

    // The bar's buttons only.
    lock,

    // The context menu's Zoom submenu, in its order; then keys only.
    zoomFollow,
    zoom100,
    zoom125,
    zoom150,
    zoom200,
    zoomIn,
    zoomOut,

    // Keys only.
    keyboardShortcuts,
    openPage,

    lastCommand = openPage
};
} // namespace EditorCommands
} // namespace korvel
