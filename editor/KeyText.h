#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The one way the editor writes a key, in tooltips, the context menu and the shortcuts panel alike:
// the modifiers and the key joined by "+", each capitalised ("Ctrl+Shift+Z", "N", "F1", "Escape",
// "Left"; "Cmd" on macOS).
juce::String keyText (const juce::KeyPress& key);

// Every key of a command in that style, "Ctrl+Shift+Z, Ctrl+Y"; empty when it has none.
juce::String commandKeys (juce::ApplicationCommandManager& commands, juce::CommandID command);

// A tooltip with the command's keys after it, "Save the whole mapping to a file (S)".
juce::String tipWithKeys (const juce::String& tip, juce::ApplicationCommandManager& commands, juce::CommandID command);
} // namespace korvel
