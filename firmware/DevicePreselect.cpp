/*
 * Counts and picks MIDI devices for the wizard's device dialog. listDevicesForDialog builds three
 * parallel lists (port names, shown names and whether each port is acceptable), then decides which
 * entry to preselect. With no filter, that decision rests on a weighted count of firmware-mode
 * ports and ports matching the product id; with a filter, an entry is picked only when exactly one
 * device matches it. found tells chooseDevice whether to open the chooser directly or show a
 * notice first.
 */
#include "DevicePreselect.h"

#include "device/DeviceNames.h"
#include "device/Product.h"
#include "ports/MidiPorts.h"

namespace korvel
{
namespace
{
}

// Packs two counts into one int, firmware-mode ports times weight plus ports whose name gives pid:
// 1 firmware-mode port and 2 matching ports with weight 16 give 18.
int weightedDeviceCount (const ports::MidiPorts& midiPorts, int pid, int weight, const ProductState& state)
{
    int inFirmwareMode = 0, prod = 0;
    for (const auto& n : midiPorts.getOutputNames())
    {
        inFirmwareMode += n.contains (firmwareModePortMark) ? 1 : 0;
        prod += (int) Product::pidFromDeviceName (n, state) == pid ? 1 : 0;
    }
    return inFirmwareMode * weight + prod;
}

bool isFirmwareModeDevice (const juce::String& name) { return name.containsIgnoreCase (firmwareModePortMark); }

DeviceList listDevicesForDialog (const ports::MidiPorts& midiPorts, int pid, const juce::String& filter, const ProductState& state)
{
    DeviceList list;
    list.ports = DeviceHelpers::getFilteredPortNames (midiPorts, true, true, true, state);
    for (const auto& p : list.ports)
    {
        list.shown.add (DeviceHelpers::shownPortName (p));
        list.acceptable.push_back (acceptDeviceChoice (p, filter, state));
    }

    int index = -1;
    if (filter.isEmpty())
    {
        const auto v = weightedDeviceCount (midiPorts, pid, 16, state);
        // Holds only when there is no firmware-mode port and 1 to 15 matching ports: 18 gives 18 /
        // 16 = 1, so nothing is preselected while a device is already in firmware mode.
        if (v / 16 == 0 && v % 16 > 0)
        {
            // The first of the device's ports the dialog takes: with Windows' names the first port
            // ("Dorna") is refused for the tool, and its further ones ("MIDIOUT2 (Dorna)") are taken.
            for (int i = 0; i < list.shown.size() && index < 0; ++i)
                if (list.acceptable[(size_t) i] && firstTargetNameByPid (pid, { list.shown[i] }, state).isNotEmpty())
                    index = i;
            // Otherwise the first shown name that is a target for pid is taken, acceptable or not;
            // indexOf gives -1 when there is none.
            if (index < 0)
                index = list.shown.indexOf (firstTargetNameByPid (pid, list.shown, state));
        }
    }
    else if (numberForDevice (midiPorts, filter, true) == 1)
        index = indexForFirstDevice (midiPorts, filter, true, state);

    list.found = juce::isPositiveAndBelow (index, list.shown.size());
    // With nothing found, entry 0 is still preselected, but found stays false.
    list.preselected = list.found ? index : 0;
    return list;
}

bool acceptDeviceChoice (const juce::String& port, const juce::String& filter, const ProductState& state)
{
    if (port.isEmpty())
        return false;
    // With a filter, the check's second and third arguments become false and true, and
    // state.testMode is not consulted.
    return filter.isEmpty() ? DeviceHelpers::validDeviceName (port, true, state.testMode, state.usesBootloaderTool, state)
                            : DeviceHelpers::validDeviceName (port, false, true, state.usesBootloaderTool, state);
}
} // namespace korvel
