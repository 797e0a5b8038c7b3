#include "MidiPorts.h"
#include "MidiPortsVirtual.h"
#include "MidiTraffic.h"

#include <mutex>

namespace korvel::ports
{
namespace
{
std::mutex selectionLock;
std::shared_ptr<Backend> selected; // nullptr: the system ports

std::shared_ptr<Backend>& systemPorts()
{
    static std::shared_ptr<Backend> instance = makeSystemPorts();
    return instance;
}
} // namespace

std::shared_ptr<Backend> getBackend()
{
    std::lock_guard<std::mutex> lock (selectionLock);
    return selected != nullptr ? selected : systemPorts();
}

void setBackend (std::shared_ptr<Backend> backend)
{
    std::lock_guard<std::mutex> lock (selectionLock);
    selected = std::move (backend);
}

void useSystemPorts() { setBackend (nullptr); }

std::shared_ptr<VirtualPorts> useVirtualPorts()
{
    auto ports = std::make_shared<VirtualPorts>();
    setBackend (ports);
    return ports;
}

std::shared_ptr<VirtualPorts> currentVirtualPorts()
{
    return std::dynamic_pointer_cast<VirtualPorts> (getBackend());
}

juce::StringArray getInputNames() { return getBackend()->inputNames(); }
juce::StringArray getOutputNames() { return getBackend()->outputNames(); }

namespace
{
// What goes out through an open port is recorded on its way.
class RecordedOutput : public Output
{
public:
    explicit RecordedOutput (std::unique_ptr<Output> o) : port (std::move (o)), name (port->getName()) {}

    void sendMessageNow (const juce::MidiMessage& m) override
    {
        traffic().record (true, name, m);
        port->sendMessageNow (m);
    }
    void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) override
    {
        for (const auto meta : buffer)
            traffic().record (true, name, meta.getMessage());
        port->sendBlockOfMessagesNow (buffer);
    }
    juce::String getName() const override { return port->getName(); }
    bool isAvailable() const override { return port->isAvailable(); }

private:
    std::unique_ptr<Output> port;
    const juce::String name;
};

// What comes in is recorded before the port's own callback sees it.
class RecordedInput : public Input, private juce::MidiInputCallback
{
public:
    RecordedInput (const juce::String& n, juce::MidiInputCallback* c) : name (n), callback (c) {}
    // The port goes first, so no message arrives here once this is destroyed.
    ~RecordedInput() override { port.reset(); }

    bool open() { return (port = getBackend()->openInput (name, this)) != nullptr; }

    void start() override { port->start(); }
    void stop() override { port->stop(); }
    juce::String getName() const override { return port->getName(); }
    bool isAvailable() const override { return port->isAvailable(); }

private:
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& m) override
    {
        traffic().record (false, name, m);
        callback->handleIncomingMidiMessage (source, m);
    }
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int size, double time) override
    {
        callback->handlePartialSysexMessage (source, data, size, time);
    }

    const juce::String name;
    juce::MidiInputCallback* callback;
    std::unique_ptr<Input> port;
};
} // namespace

std::unique_ptr<Output> openOutput (const juce::String& name)
{
    auto port = getBackend()->openOutput (name);
    return port != nullptr ? std::make_unique<RecordedOutput> (std::move (port)) : nullptr;
}

std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback* callback)
{
    if (callback == nullptr)
        return nullptr;
    auto input = std::make_unique<RecordedInput> (name, callback);
    return input->open() ? std::move (input) : nullptr;
}
} // namespace korvel::ports
