/*
 * Wraps every port opened through the selected back-end so that its traffic lands in one shared
 * MidiTraffic record. getBackend reads the selection under the lock and falls back to the system
 * ports. The open calls fetch the back-end once and wrap the result in RecordedOutput or
 * RecordedInput, each holding its own shared pointer to the record so it keeps recording after
 * MidiPorts is gone. Outgoing messages are recorded before they are sent. Incoming ones are
 * recorded before the caller's callback sees them, with the wrapper itself registered as the
 * back-end's callback.
 */
#include "MidiPorts.h"
#include "MidiPortsVirtual.h"
#include "MidiTraffic.h"

#include <mutex>

namespace korvel::ports
{
namespace
{
// What goes out through an open port is recorded on its way.
class RecordedOutput : public Output
{
public:
    // port is declared before name, so it is already set when name reads it; reordering the
    // members would break this. The name is taken once, at opening.
    RecordedOutput (std::unique_ptr<Output> o, std::shared_ptr<MidiTraffic> t)
        : port (std::move (o)), record (std::move (t)), name (port->getName())
    {
    }

    void sendMessageNow (const juce::MidiMessage& m) override
    {
        // true here and false in RecordedInput tell the record which way the message went.
        record->record (true, name, m);
        port->sendMessageNow (m);
    }
    void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) override
    {
        // Each message of the block is recorded on its own, then the block is sent whole.
        for (const auto meta : buffer)
            record->record (true, name, meta.getMessage());
        port->sendBlockOfMessagesNow (buffer);
    }
    juce::String getName() const override { return port->getName(); }
    bool isAvailable() const override { return port->isAvailable(); }

private:
    std::unique_ptr<Output> port;
    const std::shared_ptr<MidiTraffic> record;
    const juce::String name;
};

// What comes in is recorded before the port's own callback sees it.
class RecordedInput : public Input, private juce::MidiInputCallback
{
public:
    // Holds no port until open succeeds; start, stop, getName and isAvailable need that first.
    RecordedInput (const juce::String& n, juce::MidiInputCallback* c, std::shared_ptr<MidiTraffic> t)
        : name (n), callback (c), record (std::move (t))
    {
    }
    // The port goes first, so no message arrives here once this is destroyed.
    ~RecordedInput() override { port.reset(); }

    // Registers this object, not the caller's callback, so every message passes through
    // handleIncomingMidiMessage.
    bool open (Backend& backend) { return (port = backend.openInput (name, this)) != nullptr; }

    void start() override { port->start(); }
    void stop() override { port->stop(); }
    juce::String getName() const override { return port->getName(); }
    bool isAvailable() const override { return port->isAvailable(); }

private:
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& m) override
    {
        record->record (false, name, m);
        callback->handleIncomingMidiMessage (source, m);
    }
    // Partial sysex data is forwarded without being recorded.
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int size, double time) override
    {
        callback->handlePartialSysexMessage (source, data, size, time);
    }

    const juce::String name;
    juce::MidiInputCallback* callback;
    const std::shared_ptr<MidiTraffic> record;
    std::unique_ptr<Input> port;
};
} // namespace

MidiPorts::MidiPorts() : MidiPorts (nullptr) {}

MidiPorts::MidiPorts (std::shared_ptr<Backend> backend)
    : systemPorts (makeSystemPorts()), record (std::make_shared<MidiTraffic>()), selected (std::move (backend))
{
}

MidiPorts::~MidiPorts() = default;

// The lock guards only the selection; the returned pointer keeps that back-end alive even if
// setBackend replaces it afterwards.
std::shared_ptr<Backend> MidiPorts::getBackend() const
{
    std::lock_guard<std::mutex> lock (selectionLock);
    return selected != nullptr ? selected : systemPorts;
}

void MidiPorts::setBackend (std::shared_ptr<Backend> backend)
{
    std::lock_guard<std::mutex> lock (selectionLock);
    selected = std::move (backend);
}

void MidiPorts::useSystemPorts() { setBackend (nullptr); }

// Selected before it is returned, so ports published on it are immediately visible through this
// object.
std::shared_ptr<VirtualPorts> MidiPorts::useVirtualPorts()
{
    auto ports = std::make_shared<VirtualPorts>();
    setBackend (ports);
    return ports;
}

std::shared_ptr<VirtualPorts> MidiPorts::currentVirtualPorts() const
{
    // Also nullptr when nothing is selected, since the system ports are not a VirtualPorts.
    return std::dynamic_pointer_cast<VirtualPorts> (getBackend());
}

juce::StringArray MidiPorts::getInputNames() const { return getBackend()->inputNames(); }
juce::StringArray MidiPorts::getOutputNames() const { return getBackend()->outputNames(); }

std::unique_ptr<Output> MidiPorts::openOutput (const juce::String& name) const
{
    auto port = getBackend()->openOutput (name);
    // A failed open stays nullptr rather than being wrapped.
    return port != nullptr ? std::make_unique<RecordedOutput> (std::move (port), record) : nullptr;
}

std::unique_ptr<Input> MidiPorts::openInput (const juce::String& name, juce::MidiInputCallback* callback) const
{
    // A null callback is refused before anything is built.
    if (callback == nullptr)
        return nullptr;
    auto input = std::make_unique<RecordedInput> (name, callback, record);
    // If the back-end cannot open the port, the wrapper is discarded and nullptr returned.
    return input->open (*getBackend()) ? std::move (input) : nullptr;
}
} // namespace korvel::ports
