#include "SimulatedDornaSwitch.h"

#include "device/DeviceNames.h"
#include "ports/MidiPorts.h"

namespace korvel::sim
{
namespace
{
constexpr int dornaPid = 2054;
}

SimulatedDornaSwitch::SimulatedDornaSwitch (PortNames inputs) : systemInputs (std::move (inputs))
{
    if (! systemInputs)
        systemInputs = [] { return ports::makeSystemPorts()->inputNames(); };
}

SimulatedDornaSwitch::~SimulatedDornaSwitch()
{
    stopTimer();
    if (dorna != nullptr)
    {
        dorna.reset();
        ports::useSystemPorts();
    }
}

void SimulatedDornaSwitch::start()
{
    if (dorna != nullptr)
        return;
    ports::useVirtualPorts();
    dorna = SimDorna::startOnVirtualPorts();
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
    ports::useSystemPorts();
    listeners.call ([] (Listener& l) { l.simulationChanged (false); });
}

void SimulatedDornaSwitch::timerCallback()
{
    if (korvel::targetPortWithHighestNumber (systemInputs(), dornaPid, false).isNotEmpty())
        stop();
}
} // namespace korvel::sim
