#include "DevicePreselect.h"

#include "device/DeviceNames.h"
#include "device/Product.h"
#include "ports/MidiPorts.h"

namespace arvix
{
namespace
{
const juce::String fwugMark ("Arvix firmware upgrade");
}

int getNumsOf_Fwug_and_Prod (int pid, int weight, const ProductState& state)
{
    int fwug = 0, prod = 0;
    for (const auto& n : NsDorna::ports::getOutputNames())
    {
        fwug += n.contains (fwugMark) ? 1 : 0;
        prod += (int) Product::pidFromDeviceName (n, state) == pid ? 1 : 0;
    }
    return fwug * weight + prod;
}

bool isFwugDevice (const juce::String& name) { return name.containsIgnoreCase (fwugMark); }

DeviceList listDevicesForDialog (int pid, const juce::String& filter, const ProductState& state)
{
    DeviceList list;
    list.ports = DeviceHelpers::getDeviceNames0 (true, true, true, state);
    for (const auto& p : list.ports)
    {
        list.shown.add (DeviceHelpers::convFwug (p));
        list.acceptable.push_back (acceptDeviceChoice (p, filter, state));
    }

    int index = -1;
    if (filter.isEmpty())
    {
        const auto v = getNumsOf_Fwug_and_Prod (pid, 16, state);
        if (v / 16 == 0 && v % 16 > 0)
            index = list.shown.indexOf (firstTargetNameByPid (pid, list.shown, state));
    }
    else if (numberForDevice (filter, true) == 1)
        index = indexForFirstDevice (filter, true, state);

    list.found = juce::isPositiveAndBelow (index, list.shown.size());
    list.preselected = list.found ? index : 0;
    return list;
}

bool acceptDeviceChoice (const juce::String& port, const juce::String& filter, const ProductState& state)
{
    if (port.isEmpty())
        return false;
    return filter.isEmpty() ? DeviceHelpers::validDeviceName (port, true, state.bTest_fwug, state.blhostQ, state)
                            : DeviceHelpers::validDeviceName (port, false, true, state.blhostQ, state);
}
} // namespace arvix
