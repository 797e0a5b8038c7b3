#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <mutex>

// The MIDI port layer, namespace korvel::ports. Every MIDI port that Korvel lists, opens or sends to goes
// through a MidiPorts object, owned by main() and handed to the device link, the device-name code
// (device/), the firmware upgrade, the simulated devices and korvel-cli.
//
// Two interchangeable back-ends:
//   - the operating system's ports through JUCE (the default; useSystemPorts()),
//   - virtual ports inside the process (useVirtualPorts(), ports/MidiPortsVirtual.h), on which simulated
//     devices and tests publish ports.
// Switching closes nothing that is already open (an open port keeps its own back-end alive).
//
// Names are the port names as the lists show them; input and output lists are separate, as JUCE's are.
namespace korvel::ports
{
// An open output port. Sending to a port that has gone since it was opened does nothing (the data is lost).
class Output
{
public:
    virtual ~Output() = default;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    virtual void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) = 0;
    virtual juce::String getName() const = 0;
    // False once the port has disappeared from the system (device unplugged).
    virtual bool isAvailable() const = 0;
};

// An open input port. Messages reach the callback given to openInput only between start() and stop(),
// on a thread that is not the message thread. After stop() or the destructor returns, the callback is
// never called again (stop() called from inside the callback itself returns at once).
class Input
{
public:
    virtual ~Input() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual juce::String getName() const = 0;
    virtual bool isAvailable() const = 0;
};

class Backend
{
public:
    virtual ~Backend() = default;
    // Same content and order as JUCE's MidiInput/MidiOutput device lists (duplicates included).
    virtual juce::StringArray inputNames() = 0;
    virtual juce::StringArray outputNames() = 0;
    // Opens the first port of exactly that name (case-sensitive); nullptr when there is none or it fails.
    virtual std::unique_ptr<Output> openOutput (const juce::String& name) = 0;
    // The callback is called as callback->handleIncomingMidiMessage (source, message); source is the
    // juce::MidiInput for system ports and nullptr for virtual ones. It must outlive the Input.
    virtual std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback* callback) = 0;
};

class VirtualPorts;
class MidiTraffic;

// The ports one program (or one test) works with: the system's, or virtual ports selected in their
// place, and the record of the traffic through them. The selection may change at any time from any
// thread; what is open stays open.
class MidiPorts
{
public:
    // On the system's ports.
    MidiPorts();
    // On the given back-end (nullptr: the system's ports).
    explicit MidiPorts (std::shared_ptr<Backend> backend);
    ~MidiPorts();

    // Through the selected back-end. Every call fetches the lists anew.
    juce::StringArray getInputNames() const;
    juce::StringArray getOutputNames() const;
    // What goes through the opened ports is recorded in traffic().
    std::unique_ptr<Output> openOutput (const juce::String& name) const;
    std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback* callback) const;

    std::shared_ptr<Backend> getBackend() const;
    void setBackend (std::shared_ptr<Backend> backend); // nullptr selects the system ports
    // The operating system's ports (the default).
    void useSystemPorts();
    // A fresh, empty set of virtual ports becomes the selected back-end; returned for publishing ports on it.
    std::shared_ptr<VirtualPorts> useVirtualPorts();
    // The selected back-end if it is a VirtualPorts, else nullptr.
    std::shared_ptr<VirtualPorts> currentVirtualPorts() const;
    // The system's ports, whatever is selected.
    Backend& getSystemPorts() const { return *systemPorts; }

    // Every message sent or delivered through ports opened here.
    MidiTraffic& traffic() const { return *record; }

private:
    const std::shared_ptr<Backend> systemPorts;
    // Shared with the open ports, which may outlive this object.
    const std::shared_ptr<MidiTraffic> record;
    mutable std::mutex selectionLock;
    std::shared_ptr<Backend> selected; // nullptr: the system ports

    MidiPorts (const MidiPorts&) = delete;
    MidiPorts& operator= (const MidiPorts&) = delete;
};

// The back-end on the operating system's ports through JUCE 7 (getAvailableDevices, openDevice).
std::shared_ptr<Backend> makeSystemPorts();
} // namespace korvel::ports
