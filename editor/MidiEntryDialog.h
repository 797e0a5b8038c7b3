#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace korvel
{
class DeviceLink;

// The M command: asks for MIDI bytes in hexadecimal and sends them to the Dorna's port at once.
namespace MidiEntryDialog
{
// The bytes of what the user typed: blanks and everything that is no hexadecimal digit dropped,
// then pairs of digits; nothing when an odd number of digits is left.
std::optional<std::vector<juce::uint8>> parse (const juce::String& text);

// Opens the dialog without waiting for it; reports problems in message boxes.
void open (const DeviceLink& link, juce::Component* associated);
} // namespace MidiEntryDialog
} // namespace korvel
