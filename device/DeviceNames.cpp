/*
 * Turns the MIDI port lists from MidiPorts into the names the program shows and uses. cleaned
 * drops blanks and duplicates, validDeviceName decides each name by mode, and getDeviceNames
 * renames firmware-mode ports for display. portNameForShown undoes that renaming by position. The
 * other functions count a product's devices, pick the port with the highest number, and read port
 * numbers and versions from a name's text, including Windows' MIDIOUTn and MIDIINn forms. Each
 * call reads the port lists afresh; nothing is cached.
 */
#include "DeviceNames.h"
#include "Product.h"

#include "ports/MidiPorts.h"

namespace korvel
{
namespace
{
const juce::String firmwareModeShownName ("Arvix firmware upgrade manager");
// Matched case-insensitively as a wildcard.
const juce::String genericPattern ("ARVIX*Midi*");

juce::StringArray rawNames (const ports::MidiPorts& ports, bool output)
{
    return output ? ports.getOutputNames() : ports.getInputNames();
}

// Exact duplicates and blank names removed, first occurrence kept.
juce::StringArray cleaned (const ports::MidiPorts& ports, bool output)
{
    juce::StringArray result;
    // contains is case-sensitive, so names differing only in case both stay; a name of spaces only
    // is dropped.
    for (const auto& n : rawNames (ports, output))
        if (n.trim().isNotEmpty() && ! result.contains (n))
            result.add (n);
    return result;
}

bool isDigit09 (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

bool isWindowsFurtherPort (const juce::String& name)
{
    // One character after MIDIOUT or MIDIIN, then a bracketed name: "MIDIOUT2 (Dorna)" matches,
    // "MIDIOUT12 (Dorna)" does not.
    return name.matchesWildcard ("MIDIOUT? (*)", true) || name.matchesWildcard ("MIDIIN? (*)", true);
}
} // namespace

namespace DeviceHelpers
{
bool validDeviceName (const juce::String& name, bool application, bool unfiltered, bool toolMode, const ProductState& state)
{
    // Outside application mode, only firmware-mode ports pass, whatever the other flags.
    if (! application)
        return isFirmwareModePort (name, state);
    // A name containing "Microsoft" is refused even when unfiltered.
    if (name.containsIgnoreCase ("Microsoft"))
        return false;
    if (unfiltered)
        return true;
    if (name.containsIgnoreCase (firmwareModePortMark))
        return false;
    // Windows' further ports pass only in tool mode.
    if (isWindowsFurtherPort (name))
        return toolMode;
    // A name with a space followed by at least one character passes ("Dorna 2"); a one-word name
    // passes only outside tool mode.
    if (name.matchesWildcard ("* *?", true))
        return true;
    return ! toolMode;
}

juce::StringArray getFilteredPortNames (const ports::MidiPorts& ports, bool output, bool application, bool unfiltered,
                                        const ProductState& state)
{
    juce::StringArray result;
    for (const auto& n : cleaned (ports, output))
        if (validDeviceName (n, application, unfiltered, state.usesBootloaderTool, state))
            result.add (n);
    return result;
}

juce::StringArray getDeviceNames (const ports::MidiPorts& ports, bool output, bool application, bool unfiltered,
                                  const ProductState& state)
{
    auto names = getFilteredPortNames (ports, output, application, unfiltered, state);
    for (auto& n : names)
        n = shownPortName (n);
    return names;
}

juce::StringArray getIapDeviceNames (const ports::MidiPorts& ports, bool output, bool strict, const ProductState& state)
{
    juce::StringArray result;
    // Always application mode without tool mode; strict switches the filter on.
    for (const auto& n : cleaned (ports, output))
        if (validDeviceName (n, true, ! strict, false, state))
            result.add (n);
    return result;
}

juce::String shownPortName (const juce::String& name)
{
    return name.containsIgnoreCase (firmwareModePortMark) ? firmwareModeShownName : name;
}

juce::String portNameForShown (const ports::MidiPorts& ports, const juce::String& shown, const ProductState& state)
{
    if (! shown.containsIgnoreCase (firmwareModePortMark))
        return shown;
    // Finds the shown name's position in the display list and returns the raw name at that
    // position. Several firmware-mode ports share one shown name, so the first of them is taken;
    // an unknown name gives an empty string.
    const auto index = getDeviceNames (ports, true, true, true, state).indexOf (shown);
    const auto names = getFilteredPortNames (ports, true, true, true, state);
    return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
}
} // namespace DeviceHelpers

int numberForDevice (const ports::MidiPorts& ports, const juce::String& text, bool output)
{
    int count = 0;
    // Counts raw names, so a duplicated name counts each time.
    for (const auto& n : rawNames (ports, output))
        count += n.contains (text) ? 1 : 0;
    return count;
}

int indexForFirstDevice (const ports::MidiPorts& ports, const juce::String& text, bool output, const ProductState& state)
{
    const auto names = DeviceHelpers::getFilteredPortNames (ports, output, true, true, state);
    for (int i = 0; i < names.size(); ++i)
        if (names[i].contains (text))
            return i;
    return -1;
}

juce::String firstTargetNameByPid (int pid, const juce::StringArray& names, const ProductState& state)
{
    for (const auto& n : names)
        if (static_cast<int> (Product::pidFromDeviceName (n, state)) == pid)
            return n;
    return {};
}

int countTargetDevices (const ports::MidiPorts& ports, int pid, const ProductState& state)
{
    int count = 0;
    for (const auto& n : DeviceHelpers::getDeviceNames (ports, true, true, true, state))
        if (static_cast<int> (Product::pidFromDeviceName (n, state)) == pid
            && (! isDevcWithPortP (n) || n.matchesWildcard ("* *1", true))
            // Windows' names for a device's further ports ("MIDIOUT2 (Dorna)") belong to a device already counted.
            && ! isWindowsFurtherPort (n))
            ++count;
    return count;
}

juce::String targetPortWithHighestNumber (const juce::StringArray& names, int pid, bool fallback, const ProductState& state)
{
    // Starting at -1 lets the first name of pid win; the strict > keeps the earliest on a tie, so
    // "Dorna 2" then "Dorna 3" gives "Dorna 3".
    int best = -1;
    juce::String result;
    for (const auto& n : names)
    {
        if (static_cast<int> (Product::pidFromDeviceName (n, state)) != pid)
            continue;
        const auto number = getPortNumOfDevc (n);
        if (number > best)
        {
            best = number;
            result = n;
        }
    }

    // This loop keeps overwriting result, so the last generic match wins.
    if (best == -1 && fallback)
        for (const auto& n : names)
            if (n.matchesWildcard (genericPattern, true))
                result = n;

    return result;
}

bool isDevcWithPortP (const juce::String& name)
{
    const auto length = name.length();
    // True when the name ends in exactly one digit: "Dorna 2" yes, "Dorna 12" and "Dorna" no.
    return length >= 2 && isDigit09 (name[length - 1]) && ! isDigit09 (name[length - 2]);
}

int getPortNumOfDevc (const juce::String& name)
{
    // Windows' form carries the number after MIDIOUT or MIDIIN: "MIDIOUT4 (Dorna)" is the Dorna's port 4.
    if (isWindowsFurtherPort (name))
        return static_cast<int> (name[name.startsWithIgnoreCase ("MIDIOUT") ? 7 : 6] - '0');
    if (! isDevcWithPortP (name))
        return 1;
    const auto digit = static_cast<int> (name.getLastCharacter() - '0');
    return digit >= 0 && digit <= 9 ? digit : -1;
}

juce::String switchDevcNameToInOrOut (const juce::String& name, bool toInput)
{
    // Windows names a device's further ports apart: "MIDIOUT2 (Dorna)" and "MIDIIN2 (Dorna)".
    if (toInput && name.matchesWildcard ("MIDIOUT? (*)", true))
        return "MIDIIN" + name.substring (7);
    if (! toInput && name.matchesWildcard ("MIDIIN? (*)", true))
        return "MIDIOUT" + name.substring (6);
    // Every other name is the same in both lists.
    return name;
}

bool isFirmwareModePort (const juce::String& name, const ProductState& state)
{
    const bool fw = name.containsIgnoreCase (firmwareModePortMark);
    // Only in test mode without automatic mode do the maker's generic ports count too; the name is
    // lowercased and trimmed before the case-insensitive match.
    if (state.testMode && ! state.automaticMode)
        return fw || name.toLowerCase().trim().matchesWildcard (genericPattern, true);
    return fw;
}

int getDevcMainVersion (const juce::String& name)
{
    // dot <= 0 covers both no dot and a leading dot; "Dorna 2.1" gives 2 and "v.1" gives 0.
    const auto dot = name.indexOfChar ('.');
    if (dot <= 0)
        return 0;
    const auto c = name[dot - 1];
    return isDigit09 (c) ? static_cast<int> (c - '0') : 0;
}
} // namespace korvel
