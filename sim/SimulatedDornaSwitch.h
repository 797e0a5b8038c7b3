#pragma once

#include "SimDorna.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace korvel::sim
{
// A simulated Dorna in the running editor ("Try without a device", korvel --simulated): the editor's
// MIDI ports switch to ports inside the program, where the simulated Dorna answers as the device would,
// and the device link finds it there. It stops on request, or by itself as soon as a real Dorna shows
// among the system's ports (looked for once a second, only while it runs). Message thread only.
class SimulatedDornaSwitch : private juce::Timer
{
public:
    // Where a real Dorna is looked for while the simulated one runs: the system's MIDI input names.
    using PortNames = std::function<juce::StringArray()>;
    // Switches midiPorts (which must outlive it) to virtual ports and back.
    explicit SimulatedDornaSwitch (ports::MidiPorts& midiPorts, PortNames systemInputs = {});
    ~SimulatedDornaSwitch() override;

    void start();
    void stop();
    bool isRunning() const noexcept { return dorna != nullptr; }
    SimDorna* getDorna() const noexcept { return dorna.get(); }

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void simulationChanged (bool running) = 0;
    };
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    static constexpr int lookForRealDornaMs = 1000;

private:
    void timerCallback() override;

    ports::MidiPorts& midiPorts;
    PortNames systemInputs;
    std::unique_ptr<SimDorna> dorna;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (SimulatedDornaSwitch)
};
} // namespace korvel::sim
