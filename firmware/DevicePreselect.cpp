#include "DevicePreselect.h"

#include "device/DeviceNames.h"
#include "device/Product.h"
#include "device/ProductState.h"
#include "ports/MidiPorts.h"

namespace arvix
{
namespace
{
const juce::String fwugMark ("Arvix firmware upgrade");
}

int getNumsOf_Fwug_and_Prod (int pid, int weight)
{
    int fwug = 0, prod = 0;
    for (const auto& n : NsDorna::ports::getOutputNames())
    {
        fwug += n.contains (fwugMark) ? 1 : 0;
        prod += (int) Product::pidFromDeviceName (n) == pid ? 1 : 0;
    }
    return fwug * weight + prod;
}

bool isFwugDevice (const juce::String& name) { return name.containsIgnoreCase (fwugMark); }

DeviceList listDevicesForDialog (int pid, const juce::String& filter)
{
    DeviceList list;
    list.ports = DeviceHelpers::getDeviceNames0 (true, true, true);
    for (const auto& p : list.ports)
        list.shown.add (DeviceHelpers::convFwug (p));

    int index = -1;
    if (filter.isEmpty())
    {
        const auto v = getNumsOf_Fwug_and_Prod (pid, 16);
        if (v / 16 == 0 && v % 16 > 0)
            index = list.shown.indexOf (firstTargetNameByPid (pid, list.shown));
    }
    else if (numberForDevice (filter, true) == 1)
        index = indexForFirstDevice (filter, true);

    list.found = juce::isPositiveAndBelow (index, list.shown.size());
    list.preselected = list.found ? index : 0;
    return list;
}

bool acceptDeviceChoice (const juce::String& port, const juce::String& filter)
{
    if (port.isEmpty())
        return false;
    return filter.isEmpty() ? DeviceHelpers::validDeviceName (port, true, bTest_fwug, blhostQ)
                            : DeviceHelpers::validDeviceName (port, false, true, blhostQ);
}
} // namespace arvix
