#pragma once

#include "UpgradeUi.h"

#include "device/ProductState.h"
#include "ports/MidiPorts.h"

// The device dialog's list and preselection, and whether a chosen port is acceptable.
namespace korvel
{
// Firmware-mode output ports (by the exact mark) × weight + output ports of product pid.
int weightedDeviceCount (const ports::MidiPorts& ports, int pid, int weight, const ProductState& state);
// The name contains "Arvix firmware upgrade", case ignored.
bool isFirmwareModeDevice (const juce::String& name);

// Without a filter: the first port of pid when no firmware-mode port exists and one of pid does. With
// a filter: the first port containing it when exactly one output port does. Otherwise item 0. Each
// entry says whether the dialog may accept it.
DeviceList listDevicesForDialog (const ports::MidiPorts& ports, int pid, const juce::String& filter, const ProductState& state);
// Whether the dialog accepts the port behind the chosen entry.
bool acceptDeviceChoice (const juce::String& port, const juce::String& filter, const ProductState& state);
} // namespace korvel
