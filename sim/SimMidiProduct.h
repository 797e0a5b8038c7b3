#pragma once

#include "device/ProductState.h"
#include "ports/MidiPortsVirtual.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A simulated product of the maker that takes its firmware over MIDI. In its normal mode it shows one
// port (both directions) named appName; asked to upgrade (prefix, then the nine-byte request with its
// product id) it leaves it for its bootloader, which shows the port "Arvix firmware upgrade" and
// answers connect, erase, program blocks and reset as note messages on channel 16. After a reset it
// comes back in its normal mode. Answers go out from a thread of its own; faults can be switched on.
namespace korvel::sim
{
struct SimMidiProductOptions
{
    juce::String appName { "Arvix Pell" };
    int pid = 2090;
    juce::String firmwarePortName { "Arvix firmware upgrade" };
    bool startInBootloader = false;
};

class SimMidiProduct
{
public:
    using Options = SimMidiProductOptions;

    enum class Fault
    {
        silentConnect,    // the connect packet is never answered
        eraseError,       // the erase is answered with an error
        silentErase,      // the erase is never answered (the data is still erased)
        programError,     // the block at faultBlock is answered with an error
        silentProgram,    // the block at faultBlock is never answered
        resetError,       // the reset is answered with an error and the bootloader stays
        silentReset,      // the reset is not answered (the device still restarts)
        staysAfterReset,  // the bootloader answers the reset but never leaves
        ignoresRequest    // the upgrade request does nothing
    };

    SimMidiProduct (std::shared_ptr<ports::VirtualPorts> ports, Options options = {});
    ~SimMidiProduct();

    // Adds the product's row (its name, "<appName lower-cased>*" and no image-name rule) to a catalogue,
    // so its port is identified there as options.pid.
    static void registerProduct (korvel::ProductState& catalogue, const Options& options = {});

    void setFault (Fault fault, bool on = true, int faultBlock = 0);
    void enterBootloader(); // as if asked to upgrade
    bool isInBootloader() const;
    juce::String appPortName() const { return options.appName; }
    juce::String firmwarePortName() const { return options.firmwarePortName; }

    // What it did: "request", "connect", "erase <param>", "block <n>", "reset", and every fault seen
    // ("bad checksum", "block before erase", "block number", "packet").
    juce::StringArray getLog() const;
    int blocksWritten() const;
    int violations() const; // blocks written before an accepted erase, bad checksums, broken packets
    // The first length bytes of the flash (erased bytes read 0xFF) and their digest.
    std::vector<uint8_t> flash (size_t length) const;
    int flashDigest (size_t length) const;

    // Blocks until everything received so far is handled and answered. False on timeout.
    bool waitUntilIdle (int timeoutMs = 2000);

private:
    enum class Mode { app, boot };
    struct Incoming
    {
        bool bootPort;
        juce::MidiMessage message;
    };

    void receive (bool bootPort, const juce::MidiMessage& m);
    void run();
    void handle (const Incoming& in);          // under lock
    void handleByte (uint8_t byte);            // under lock
    void handlePacket();                       // under lock
    void answer (uint8_t note, bool ok);       // under lock
    bool fault (Fault f) const;
    void switchTo (Mode mode);                 // not under lock

    const Options options;
    const std::shared_ptr<ports::VirtualPorts> ports;
    std::unique_ptr<ports::VirtualPorts::Port> appPort, bootPort;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Incoming> inbox;
    std::vector<juce::MidiMessage> outbox;
    bool quitting = false;
    int busy = 0;
    Mode mode = Mode::app;
    Mode wantedMode = Mode::app;

    std::vector<uint8_t> packet;
    bool sawPrefix = false;
    std::vector<uint8_t> memory;
    bool erased = false;
    int blockCount = 0;
    int violationCount = 0;
    juce::StringArray log;
    std::vector<bool> faults;
    int faultBlock = 0;

    std::thread worker;
};
} // namespace korvel::sim
