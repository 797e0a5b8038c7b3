/*
 * Swaps the editor's MIDI ports between the system's and virtual ones hosting a simulated Dorna.
 * Start and stop do nothing when already in that state. While running, a timer checks the system's
 * inputs and stops the simulation once a real Dorna appears.
 */
#include "SimulatedDornaSwitch.h"

#include "device/DeviceNames.h"
#include "ports/MidiPorts.h"

namespace korvel::sim
{
namespace
{
constexpr int dornaPid = 2054;
}

SimulatedDornaSwitch::SimulatedDornaSwitch (ports::MidiPorts& p, PortNames inputs) : midiPorts (p), systemInputs (std::move (inputs))
{
    // With no name source given, the system inputs of p are searched; the lambda holds p by
    // reference.
    if (! systemInputs)
        systemInputs = [&p] { return p.getSystemPorts().inputNames(); };
}

SimulatedDornaSwitch::~SimulatedDornaSwitch()
{
    stopTimer();
    // The destructor restores system ports but tells no listener.
    if (dorna != nullptr)
    {
        dorna.reset();
        midiPorts.useSystemPorts();
    }
}

void SimulatedDornaSwitch::start()
{
    if (dorna != nullptr)
        return;
    midiPorts.useVirtualPorts();
    dorna = SimDorna::startOnVirtualPorts (midiPorts);
    startTimer (lookForRealDornaMs);
    listeners.call ([] (Listener& l) { l.simulationChanged (true); });
}

void SimulatedDornaSwitch::stop()
{
    stopTimer();
    if (dorna == nullptr)
        return;
    // Its ports vanish with it; the link then finds the system's.
    dorna.reset();
    midiPorts.useSystemPorts();
    listeners.call ([] (Listener& l) { l.simulationChanged (false); });
}

void SimulatedDornaSwitch::timerCallback()
{
    // A non-empty name means a system input matched the Dorna's product id.
    if (korvel::targetPortWithHighestNumber (systemInputs(), dornaPid, false).isNotEmpty())
        stop();
}
} // namespace korvel::sim
