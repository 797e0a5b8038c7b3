/*
 * Adapts a sim::SimulatedDornaSwitch to the SimulatedDevice interface: start, stop and isRunning
 * go straight to the switch, and each change the switch reports reaches this object's listeners
 * through tellListeners.
 */
#pragma once

#include "editor/SimulatedDevice.h"
#include "sim/SimulatedDornaSwitch.h"

namespace korvel
{
// The simulator's Dorna, offered to the editor as its simulated device.
class SimulatedDornaOffer final : public SimulatedDevice, private sim::SimulatedDornaSwitch::Listener
{
public:
    explicit SimulatedDornaOffer (sim::SimulatedDornaSwitch& dornaSwitch) : simulation (dornaSwitch)
    {
        simulation.addListener (this);
    }
    // The switch is held by reference and must outlive this object; unregistering here stops it
    // from calling a destroyed listener.
    ~SimulatedDornaOffer() override { simulation.removeListener (this); }

    void start() override { simulation.start(); }
    void stop() override { simulation.stop(); }
    bool isRunning() const override { return simulation.isRunning(); }

private:
    void simulationChanged (bool running) override { tellListeners (running); }

    sim::SimulatedDornaSwitch& simulation;

    JUCE_DECLARE_NON_COPYABLE (SimulatedDornaOffer)
};
} // namespace korvel
