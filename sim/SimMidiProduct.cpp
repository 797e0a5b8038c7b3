/*
 * Simulates a MIDI product that shows one port at a time: its application port, or its firmware
 * port in bootloader mode. The port callbacks only queue messages through receive. A worker thread
 * handles them under the lock, collects answers in outbox and sends them with the lock released.
 * Mode changes are requested through wantedMode and carried out by the worker via switchTo after
 * earlier answers are delivered. In bootloader mode, bytes arrive as nibble pairs and are
 * assembled into checked packets, and write packets fill a 2 MiB flash that must be erased first.
 */
#include "SimMidiProduct.h"

#include "Inbox.h"

#include <cstring>

#include "firmware/ImageFiles.h"
#include "firmware/MidiProtocol.h"

namespace korvel::sim
{
namespace
{
constexpr size_t flashBytes = 0x200000;
constexpr int packetBytes = korvel::UpgradeWire::packetBytes;
constexpr int blockBytes = korvel::UpgradeWire::blockBytes;

// Sum of the first n bytes modulo 256: 0xF0 and 0x20 give 0x10.
uint8_t sum8 (const std::vector<uint8_t>& b, size_t n)
{
    unsigned s = 0;
    for (size_t i = 0; i < n; ++i)
        s += b[i];
    return (uint8_t) s;
}

bool isPrefix (const juce::MidiMessage& m)
{
    const auto* d = m.getRawData();
    return m.getRawDataSize() == 3 && d[0] == 0xEF && d[1] == 0x7F && d[2] == 0x7F;
}
} // namespace

SimMidiProduct::SimMidiProduct (std::shared_ptr<ports::VirtualPorts> p, Options o)
    : options (std::move (o)), ports (std::move (p)), memory (flashBytes, 0x00), faults (16, false)
{
    wantedMode = options.startInBootloader ? Mode::boot : Mode::app;
    switchTo (wantedMode);
    worker = std::thread ([this] { run(); });
}

SimMidiProduct::~SimMidiProduct()
{
    {
        std::lock_guard<std::mutex> l (lock);
        // Set under the lock so receive drops anything arriving while the worker stops.
        quitting = true;
    }
    wake.notify_all();
    worker.join();
    // The ports are released only after the worker has stopped, and outside the lock, as switchTo
    // requires.
    appPort.reset();
    bootPort.reset();
}

void SimMidiProduct::registerProduct (korvel::ProductState& catalogue, const Options& o)
{
    catalogue.addProduct ({ o.pid, o.appName, o.appName.toLowerCase() + "*", {} });
}

void SimMidiProduct::switchTo (Mode m)
{
    // Publishing and unpublishing wait for running receivers, which take the lock: never under it.
    if (m == Mode::boot)
    {
        // The old port goes before the new one is published, so the host never sees both.
        appPort.reset();
        bootPort = ports->publish (options.firmwarePortName, [this] (const juce::MidiMessage& msg) { receive (true, msg); });
    }
    else
    {
        bootPort.reset();
        appPort = ports->publish (options.appName, [this] (const juce::MidiMessage& msg) { receive (false, msg); });
    }
    // A later wish (enterBootloader, a reset) stays pending: the worker switches again.
    std::lock_guard<std::mutex> l (lock);
    mode = m;
    // A partly assembled packet or an earlier prefix does not carry over into the new mode.
    packet.clear();
    sawPrefix = false;
}

void SimMidiProduct::enterBootloader()
{
    {
        std::lock_guard<std::mutex> l (lock);
        wantedMode = Mode::boot;
    }
    wake.notify_all();
    // Returns once the worker has switched and its answers are delivered, or after the default
    // timeout.
    waitUntilIdle();
}

bool SimMidiProduct::isInBootloader() const
{
    std::lock_guard<std::mutex> l (lock);
    return mode == Mode::boot;
}

void SimMidiProduct::setFault (Fault f, bool on, int block)
{
    std::lock_guard<std::mutex> l (lock);
    faults[(size_t) f] = on;
    // Switching a fault off leaves faultBlock as it was.
    if (on)
        faultBlock = block;
}

bool SimMidiProduct::fault (Fault f) const { return faults[(size_t) f]; }

void SimMidiProduct::receive (bool boot, const juce::MidiMessage& m)
{
    {
        std::lock_guard<std::mutex> l (lock);
        if (quitting)
            return;
        inbox.push_back ({ boot, m });
    }
    wake.notify_all();
}

// Note On on 0x9F with the given note; velocity 0 means success and 0x7F failure. Called under the
// lock; run sends the outbox.
void SimMidiProduct::answer (uint8_t note, bool ok) { outbox.push_back (juce::MidiMessage (0x9F, note, ok ? 0x00 : 0x7F)); }

void SimMidiProduct::handle (const Incoming& in)
{
    const auto& m = in.message;
    if (! in.bootPort)
    {
        // Normal mode: only the upgrade request after the prefix matters.
        if (isPrefix (m))
        {
            sawPrefix = true;
            return;
        }
        const auto request = korvel::makeFirmwareUpgradeRequest (options.pid);
        // The request counts only when a prefix came before it and it matches
        // makeFirmwareUpgradeRequest byte for byte; any other message leaves sawPrefix as it was.
        if (sawPrefix && m.getRawDataSize() == request.getRawDataSize()
            && std::memcmp (m.getRawData(), request.getRawData(), (size_t) request.getRawDataSize()) == 0)
        {
            log.add ("request");
            // With ignoresRequest, the request is still logged but the mode stays.
            if (! fault (Fault::ignoresRequest))
                wantedMode = Mode::boot;
            sawPrefix = false;
        }
        return;
    }

    if (isPrefix (m))
    {
        // A prefix in the middle of a packet discards the partial packet and counts as a
        // violation.
        if (! packet.empty())
        {
            log.add ("packet");
            ++violationCount;
        }
        packet.clear();
        return;
    }
    const auto* d = m.getRawData();
    // Each Note On carries one byte as two nibbles, so 9F 0A 05 delivers 0xA5; anything else on
    // the firmware port is ignored.
    if (m.getRawDataSize() == 3 && d[0] == 0x9F && d[1] < 16 && d[2] < 16)
        handleByte ((uint8_t) ((d[1] << 4) | d[2]));
}

void SimMidiProduct::handleByte (uint8_t byte)
{
    packet.push_back (byte);
    if ((int) packet.size() < packetBytes)
        return;
    if ((int) packet.size() == packetBytes)
    {
        // The header must be ten 0x55 bytes followed by four fixed bytes; a bad header drops the
        // packet.
        const bool header = std::all_of (packet.begin(), packet.begin() + 10, [] (uint8_t b) { return b == 0x55; }) && packet[10] == 0x1D
                            && packet[11] == 0x03 && packet[12] == 0x00 && packet[13] == 0x49;
        if (! header)
        {
            log.add ("packet");
            ++violationCount;
            packet.clear();
            return;
        }
        if (packet[14] == korvel::UpgradeWire::cmdWrite)
            return; // the block's data follows
    }
    // Write packets are complete at blockBytes, all others at packetBytes.
    if ((int) packet.size() < (packet[14] == korvel::UpgradeWire::cmdWrite ? blockBytes : packetBytes))
        return;
    handlePacket();
    packet.clear();
}

void SimMidiProduct::handlePacket()
{
    const auto command = packet[14];
    if (command == korvel::UpgradeWire::cmdWrite)
    {
        // Blocks are numbered by arrival since the last erase, so they must come in order from 0.
        const int index = blockCount;
        const bool goodSum = packet.back() == sum8 (packet, packet.size() - 1);
        // Only the low 8 bits of the number are compared: block 300 must carry 44.
        const bool goodNumber = packet[15] == (uint8_t) (index & 0xFF);
        if (! goodSum || ! goodNumber || ! erased)
        {
            log.add (! goodSum ? "bad checksum" : ! goodNumber ? "block number" : "block before erase");
            ++violationCount;
            answer (0x01, false);
            return;
        }
        // The silent fault neither answers nor advances blockCount, so the next block is checked
        // against the same number.
        if (fault (Fault::silentProgram) && index == faultBlock)
            return;
        if (fault (Fault::programError) && index == faultBlock)
        {
            answer (0x01, false);
            return;
        }
        const auto offset = (size_t) index * korvel::UpgradeWire::blockDataBytes;
        // Block data lies after the packetBytes header; blocks past the end of the flash are not
        // stored but are still counted and answered.
        if (offset + korvel::UpgradeWire::blockDataBytes <= memory.size())
            std::copy (packet.begin() + packetBytes, packet.begin() + packetBytes + korvel::UpgradeWire::blockDataBytes, memory.begin() + (std::ptrdiff_t) offset);
        log.add ("block " + juce::String (index));
        ++blockCount;
        answer (0x01, true);
        return;
    }

    // Other commands carry, in their last byte, a checksum over the first packetBytes - 1 bytes.
    if (packet.back() != sum8 (packet, packetBytes - 1))
    {
        log.add ("bad checksum");
        ++violationCount;
        answer (command, false);
        return;
    }
    switch (command)
    {
        case korvel::UpgradeWire::cmdConnect:
            log.add ("connect");
            if (! fault (Fault::silentConnect))
                answer (0x7F, true);
            break;
        case korvel::UpgradeWire::cmdErase:
            log.add ("erase " + juce::String::toHexString ((int) packet[15]));
            if (fault (Fault::eraseError))
            {
                answer (0x00, false);
                break;
            }
            // Erasing restarts block numbering at 0 and allows writes.
            std::fill (memory.begin(), memory.end(), 0xFF);
            erased = true;
            blockCount = 0;
            if (! fault (Fault::silentErase))
                answer (0x00, true);
            break;
        case korvel::UpgradeWire::cmdReset:
            log.add ("reset");
            if (fault (Fault::resetError))
            {
                answer (0x02, false);
                break;
            }
            if (! fault (Fault::silentReset))
                answer (0x02, true);
            // After a reset, further writes need a new erase.
            erased = false;
            if (! fault (Fault::staysAfterReset))
                wantedMode = Mode::app;
            break;
        default:
            // Unknown commands are logged and get no answer.
            log.add ("command " + juce::String::toHexString ((int) command));
            break;
    }
}

void SimMidiProduct::run()
{
    std::unique_lock<std::mutex> l (lock);
    while (! quitting)
    {
        handleInbox (inbox, [this] (const Incoming& in) { handle (in); });
        // Taking the outbox lets the answers be sent after unlocking.
        auto out = std::exchange (outbox, {});
        const auto next = wantedMode;
        const bool switching = next != mode;
        if (! out.empty() || switching)
        {
            // busy keeps waitUntilIdle waiting while the worker runs unlocked.
            ++busy;
            // Answers go out on the port of the mode they were made in, before any switch.
            auto* port = mode == Mode::boot ? bootPort.get() : appPort.get();
            l.unlock();
            if (port != nullptr)
                for (const auto& m : out)
                    port->sendToHost (m);
            if (switching)
            {
                // The answer reaches the host before the port goes.
                ports->waitUntilDelivered();
                juce::Thread::sleep (20);
                // switchTo takes the lock itself, so it runs while the lock is released.
                switchTo (next);
            }
            l.lock();
            --busy;
        }
        wake.notify_all();
        wake.wait (l, [this] { return quitting || ! inbox.empty() || ! outbox.empty() || wantedMode != mode; });
    }
}

bool SimMidiProduct::waitUntilIdle (int timeoutMs)
{
    bool idle = false;
    {
        std::unique_lock<std::mutex> l (lock);
        idle = wake.wait_for (l, std::chrono::milliseconds (timeoutMs), [this] {
            return inbox.empty() && outbox.empty() && busy == 0 && wantedMode == mode;
        });
    }
    // Delivery is awaited even after a timeout; the result only reports whether the worker went
    // idle in time.
    ports->waitUntilDelivered();
    return idle;
}

juce::StringArray SimMidiProduct::getLog() const
{
    std::lock_guard<std::mutex> l (lock);
    return log;
}

int SimMidiProduct::blocksWritten() const
{
    std::lock_guard<std::mutex> l (lock);
    return blockCount;
}

int SimMidiProduct::violations() const
{
    std::lock_guard<std::mutex> l (lock);
    return violationCount;
}

std::vector<uint8_t> SimMidiProduct::flash (size_t length) const
{
    std::lock_guard<std::mutex> l (lock);
    // Copies at most the flash's size and pads the rest with 0xFF, so bytes asked for past
    // 0x200000 come back as 0xFF.
    std::vector<uint8_t> bytes (memory.begin(), memory.begin() + (std::ptrdiff_t) std::min (length, memory.size()));
    bytes.resize (length, 0xFF);
    return bytes;
}

int SimMidiProduct::flashDigest (size_t length) const { return korvel::digestForBytes (flash (length)); }
} // namespace korvel::sim
