/*
 * Turns the three slots' link states and the device port into the bottom bar's one-line status and
 * a tooltip with a line per slot. One pass over the slots sorts their numbers into lists by phase.
 * The same pass remembers the last sending slot and the last failure. A fixed precedence then
 * picks the line. A settings problem replaces the whole line, while the tooltip always keeps the
 * per-slot details.
 */
#include "StatusLine.h"

namespace korvel
{
namespace
{
juce::String slotList (const juce::StringArray& numbers)
{
    // One number gives "slot 2"; several give "slots 1, 3".
    return (numbers.size() == 1 ? "slot " : "slots ") + numbers.joinIntoString (", ");
}
} // namespace

StatusLine StatusLine::describe (const std::array<Slot, 3>& slots, const juce::String& devicePort, const juce::String& settingsProblem)
{
    using Phase = DeviceLink::SlotPhase;
    StatusLine line;
    juce::StringArray pending, onDevice, withoutDaw, notSentYet, details;
    juce::String sending, problem;
    for (int s = 0; s < 3; ++s)
    {
        const auto& slot = slots[(size_t) s];
        // Slots are numbered from 1 for the user, so index 0 is "slot 1".
        const auto number = juce::String (s + 1);
        const auto name = "slot " + number;
        if (! slot.hasDaw)
        {
            withoutDaw.add (number);
            details.add (name + ": no DAW chosen, nothing to send");
            continue;
        }
        // Waiting is the link's word on the slot, not what it is doing now: a slot it has stopped
        // trying still waits for the device.
        if (slot.state.waitsForDevice())
            pending.add (number);
        switch (slot.state.phase)
        {
            case Phase::idle:
                notSentYet.add (number);
                details.add (name + ": not sent in this run");
                break;
            case Phase::sent:
                onDevice.add (number);
                details.add (name + ": on the Dorna");
                break;
            // A changed slot has no list of its own; it reaches the line only through pending,
            // when it waits for the device.
            case Phase::changed:
                details.add (name + ": waiting to be sent");
                break;
            case Phase::sending:
                // When several slots are sending or failing, the highest-numbered one is named,
                // since later slots overwrite these strings.
                sending = name;
                details.add (name + ": sending");
                break;
            case Phase::failed:
                problem = name + " not sent: " + slot.state.reason;
                details.add (name + ": failed (" + slot.state.reason + "), tried again soon");
                break;
            case Phase::givenUp:
                problem = name + " not sent: " + slot.state.reason;
                details.add (name + ": not sent (" + slot.state.reason + ")");
                break;
        }
    }
    line.waiting = ! pending.isEmpty();

    // Precedence: no device, then a send in progress, then a failure, then waiting slots, then the
    // settled cases. Example: with a port set, slots 1 and 2 sent and slot 3 without a DAW, the
    // line is "Slots 1, 2 on the Dorna; no DAW in slot 3".
    if (devicePort.isEmpty())
        line.text = "No Dorna connected" + (pending.isEmpty() ? juce::String() : ", waiting: " + slotList (pending));
    else if (sending.isNotEmpty())
        line.text = "Sending " + sending + "...";
    else if (problem.isNotEmpty())
        line.text = problem;
    else if (! pending.isEmpty())
        line.text = "Waiting to send: " + slotList (pending);
    else if (withoutDaw.size() == 3)
        line.text = "No DAW chosen yet: nothing to send";
    else if (onDevice.size() == 3)
        line.text = "All slots are on the Dorna";
    else if (! onDevice.isEmpty())
        line.text = juce::String (onDevice.size() == 1 ? "Slot " : "Slots ") + onDevice.joinIntoString (", ") + " on the Dorna"
                    + (withoutDaw.isEmpty() ? juce::String() : "; no DAW in " + slotList (withoutDaw));
    else
        line.text = "Not sent in this run: " + slotList (notSentYet);

    // A settings file that cannot be written is said before anything else.
    if (settingsProblem.isNotEmpty())
        line.text = "Settings not saved: " + settingsProblem;

    // The tooltip names the port, or says there is none, then gives each slot's detail in slot
    // order.
    line.tooltip = (devicePort.isEmpty() ? juce::String ("No device") : "Device: " + devicePort) + "\n" + details.joinIntoString ("\n");
    return line;
}
} // namespace korvel
