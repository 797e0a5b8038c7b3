#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// A simulated Dorna the editor can offer to try it without the device ("Try without a device"). The
// application plugs one in; the editor knows it only through this. Message thread only.
class SimulatedDevice
{
public:
    virtual ~SimulatedDevice() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void simulatedDeviceChanged (bool running) = 0;
    };
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

protected:
    // For implementations: the device started or stopped.
    void tellListeners (bool running)
    {
        listeners.call ([running] (Listener& l) { l.simulatedDeviceChanged (running); });
    }

private:
    juce::ListenerList<Listener> listeners;
};
} // namespace korvel
