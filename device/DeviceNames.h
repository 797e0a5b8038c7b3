#pragma once

#include "ProductState.h"

#include "ports/MidiPorts.h"

#include <juce_core/juce_core.h>

// The maker's MIDI port names: filters over the port lists, firmware-mode ports, port numbers and the
// choice of a device's port. Port lists come from the MidiPorts given (ports/MidiPorts.h) at every call.
// What depends on the upgrade's modes or on the active catalogue takes a ProductState.
namespace korvel
{
// What the name of a port of a device in its firmware-upgrade mode holds.
inline const juce::String firmwareModePortMark ("Arvix firmware upgrade");

namespace DeviceHelpers
{
bool validDeviceName (const juce::String& name, bool application, bool unfiltered, bool toolMode, const ProductState& state);
// The port list of the direction without duplicates and blank names, filtered by validDeviceName
// (with the tool mode of the upgrade's current target).
juce::StringArray getFilteredPortNames (const ports::MidiPorts& ports, bool output, bool application, bool unfiltered,
                                        const ProductState& state);
// The same with firmware-mode ports shown as "Arvix firmware upgrade manager": the list the user sees.
juce::StringArray getDeviceNames (const ports::MidiPorts& ports, bool output, bool application, bool unfiltered,
                                  const ProductState& state);
// Ports of devices in their normal (application) mode.
juce::StringArray getIapDeviceNames (const ports::MidiPorts& ports, bool output, bool strict, const ProductState& state);
juce::String shownPortName (const juce::String& name);
// Back from a shown output name to the port name.
juce::String portNameForShown (const ports::MidiPorts& ports, const juce::String& shown, const ProductState& state);
} // namespace DeviceHelpers

// How many raw port names of the direction contain text (case-sensitive, duplicates counted).
int numberForDevice (const ports::MidiPorts& ports, const juce::String& text, bool output);
// Index in getFilteredPortNames (output, true, true) of the first name containing text, or -1.
int indexForFirstDevice (const ports::MidiPorts& ports, const juce::String& text, bool output, const ProductState& state);
juce::String firstTargetNameByPid (int pid, const juce::StringArray& names, const ProductState& state);
// Physical devices of pid among the output ports: their first ports counted.
int countTargetDevices (const ports::MidiPorts& ports, int pid, const ProductState& state);
// The port of pid with the highest port number (the earliest on a tie); with fallback and no such
// port, the last generic port of the maker; else empty.
juce::String targetPortWithHighestNumber (const juce::StringArray& names, int pid, bool fallback, const ProductState& state = {});
// The trailing digit of a secondary port's name (macOS form), or the digit of Windows' form
// ("MIDIOUT4 (Dorna)": 4); 1 for a name without one.
int getPortNumOfDevc (const juce::String& name);
bool isDevcWithPortP (const juce::String& name);
// The name of a port's twin in the input (toInput) or output list: the same name, but for the further
// ports of a device as Windows names them ("MIDIOUT2 (Dorna)" and "MIDIIN2 (Dorna)").
juce::String switchDevcNameToInOrOut (const juce::String& name, bool toInput);
// A port of a device in its firmware-upgrade mode (or, in test mode, a generic port of the maker).
bool isFirmwareModePort (const juce::String& name, const ProductState& state);
// The digit just before the first '.', or 0.
int getDevcMainVersion (const juce::String& name);
} // namespace korvel
