/*
 * Simulates a device on VirtualPorts. It publishes its ports, and their receivers put each message
 * the host sends into an inbox; the worker in run() inspects the messages, updates slot memory and
 * schedules delayed replies, which it later sends back through the ports. Receivers, worker,
 * setters and getters share one mutex and the wake condition variable; port sends and unpublishing
 * happen outside it, because a receiver may be running on the calling thread. A generation
 * counter, bumped on each unplug, makes replies queued before it be dropped. Setters script faults
 * such as silence, negative answers and vanishing on a given part.
 */
#include "SimDorna.h"

#include "model/HostPlatform.h"

#include "Inbox.h"

#include <cstring>

namespace korvel::sim
{
using Clock = std::chrono::steady_clock;
using Kind = Inspected::Kind;

namespace
{
// Unrelated traffic a surface sends now and then; none of it is a reply the host may act on.
juce::MidiMessage strayMessage (int index)
{
    static const juce::uint8 identity[] = { 0x7E, 0x7F, 0x06, 0x02 };
    // Index 9 wraps back to the first case.
    switch (index % 9)
    {
        case 0: return juce::MidiMessage (0xF8);             // clock
        case 1: return juce::MidiMessage (0xB0, 0x07, 0x64); // control change, channel 1
        case 2: return juce::MidiMessage (0x90, 0x3C, 0x64); // note on, channel 1
        case 3: return juce::MidiMessage (0x8A, 0x21, 0x7F); // note off, channel 11, a reply's note
        case 4: return juce::MidiMessage (0x9A, 0x24, 0x7F); // note on, channel 11, notes without a status
        case 5: return juce::MidiMessage (0x9A, 0x25, 0x00);
        case 6: return juce::MidiMessage (0x9A, 0x26, 0x7F);
        case 7: return juce::MidiMessage (0xFE);             // active sensing
        default: return juce::MidiMessage::createSysExMessage (identity, (int) sizeof (identity));
    }
}

// A part number of zero or below never matches, so setting a vanish part to that turns the check
// off.
bool isPart (const juce::MidiMessage& m, int command, int part)
{
    const auto* d = m.getRawData();
    return part > 0 && m.getRawDataSize() > 8 && d[0] == 0xF0 && d[5] == command && d[7] == part;
}
} // namespace

// Out of range gives an empty string; otherwise exactly textBytes bytes are read from the slot's
// text block.
juce::String SimDorna::SlotMemory::textAt (int index) const
{
    if (! juce::isPositiveAndBelow (index, Wire::numTexts))
        return {};
    const auto* p = static_cast<const char*> (textBlock.getData()) + index * Wire::textBytes;
    return juce::String::fromUTF8 (p, Wire::textBytes);
}

SimDorna::SimDorna (std::shared_ptr<ports::VirtualPorts> p, Options o) : options (std::move (o)), ports (std::move (p))
{
    jassert (ports != nullptr);
    worker = std::thread ([this] { run(); });
    plugIn();
}

// Unplugging first waits out running receivers; receive() also ignores messages once quitting is
// set.
SimDorna::~SimDorna()
{
    unplug();
    {
        std::lock_guard<std::mutex> l (lock);
        quitting = true;
    }
    wake.notify_all();
    worker.join();
}

// Reuses the virtual ports already in use, or switches midiPorts over to them.
std::unique_ptr<SimDorna> SimDorna::startOnVirtualPorts (ports::MidiPorts& midiPorts, Options options)
{
    auto vp = midiPorts.currentVirtualPorts();
    if (vp == nullptr)
        vp = midiPorts.useVirtualPorts();
    return std::make_unique<SimDorna> (std::move (vp), std::move (options));
}

PortNaming systemPortNaming() { return korvel::runningPlatform() == korvel::HostPlatform::windowsOS ? PortNaming::windows : PortNaming::numbered; }

// With base name X, numbered naming gives "X Port 2"; Windows naming gives "X" for port 1 and
// "MIDIOUT2 (X)" for port 2.
juce::String SimDorna::portNameFor (const Options& o, int number)
{
    if (o.naming == PortNaming::numbered)
        return o.baseName + " Port " + juce::String (number);
    return number == 1 ? o.baseName : "MIDIOUT" + juce::String (number) + " (" + o.baseName + ")";
}

juce::String SimDorna::configPortNameFor (const Options& o)
{
    return portNameFor (o, configPort());
}

juce::String SimDorna::inputPortName (int number) const
{
    if (options.naming == PortNaming::windows && number > 1)
        return "MIDIIN" + juce::String (number) + " (" + options.baseName + ")";
    return portName (number);
}

juce::StringArray SimDorna::portNames() const
{
    juce::StringArray names;
    for (int n = 1; n <= numPorts; ++n)
        names.add (portName (n));
    return names;
}

// Does nothing if already plugged in. Where input and output names differ, the port is published
// for sending only and a twin with a silent receiver is published as the host input at index
// numPorts + n - 2; with three ports, twins of ports 2 and 3 go to indexes 3 and 4.
void SimDorna::plugIn()
{
    std::lock_guard<std::mutex> l (lock);
    if (published[0] != nullptr)
        return;
    using Direction = ports::VirtualPorts::Direction;
    for (int n = 1; n <= numPorts; ++n)
    {
        const bool twins = portName (n) != inputPortName (n);
        published[(size_t) n - 1] = ports->publish (portName (n), [this, n] (const juce::MidiMessage& m) { receive (n, m); },
                                                    twins ? Direction::hostOutput : Direction::both);
        if (twins)
            published[(size_t) (numPorts + n - 2)] = ports->publish (inputPortName (n), [] (const juce::MidiMessage&) {}, Direction::hostInput);
    }
    nextStray = Clock::now() + std::chrono::milliseconds (strayIntervalMs);
}

// The caller holds the lock and unpublishes the returned ports after releasing it; pending replies
// are dropped and the generation bumped so replies already queued are discarded too.
SimDorna::PortSet SimDorna::takePorts()
{
    PortSet gone;
    gone.swap (published);
    ++generation;
    replies.clear();
    return gone;
}

void SimDorna::unpublishAll (PortSet& gone)
{
    // Outside the lock: a receiver may be running (it may be this very call's caller).
    for (auto& p : gone)
        if (p != nullptr)
            p->unpublish();
    wake.notify_all();
}

void SimDorna::unplug()
{
    PortSet gone;
    {
        std::lock_guard<std::mutex> l (lock);
        gone = takePorts();
    }
    unpublishAll (gone);
}

bool SimDorna::isPluggedIn() const
{
    std::lock_guard<std::mutex> l (lock);
    return published[0] != nullptr;
}

// Runs on the host's sending thread. When the vanish part arrives, unpublishAll runs on this
// thread inside this port's receive lock, which the recursive lock allows.
void SimDorna::receive (int port, const juce::MidiMessage& message)
{
    PortSet gone;
    {
        std::lock_guard<std::mutex> l (lock);
        if (quitting)
            return;
        inbox.push_back ({ port, generation, message });
        // Gone in the same step, so the part is never answered.
        if (port == configPort()
            && (isPart (message, Wire::cmdDataPart, vanishDataPart) || isPart (message, Wire::cmdTextPart, vanishTextPart)))
            gone = takePorts();
    }
    wake.notify_all();
    unpublishAll (gone);
}

// Null while unplugged, so callers use it as the plugged-in test.
const std::shared_ptr<ports::VirtualPorts::Port>& SimDorna::replyPort() const { return published[(size_t) configPort() - 1]; }

// Under Windows naming, ports above 1 answer through their twin host-input port.
std::shared_ptr<ports::VirtualPorts::Port> SimDorna::hostInputOf (int number) const
{
    if (options.naming == PortNaming::windows && number > 1)
        return published[(size_t) (numPorts + number - 2)];
    return published[(size_t) number - 1];
}

// upper_bound places the reply after others due at the same time, so equal delays keep arrival
// order; port 0 means the configuration port.
void SimDorna::answer (const Incoming& in, int note, bool positive)
{
    if (silent)
        return;
    Reply r { Clock::now() + std::chrono::milliseconds (replyDelayMs), in.generation,
              juce::MidiMessage (Wire::replyStatus, note, positive ? options.positiveVelocity : Wire::negativeVelocity) };
    auto pos = std::upper_bound (replies.begin(), replies.end(), r.due, [] (auto due, const Reply& x) { return due < x.due; });
    replies.insert (pos, std::move (r));
}

// Every message is logged, including foreign and malformed ones.
void SimDorna::handle (const Incoming& in)
{
    const auto what = inspect (in.message, options.pid);
    log.push_back ({ in.port, what, in.message });
    if (! what.wellFormed)
        malformed.add ("port " + juce::String (in.port) + ": " + what.problem);
    // Any port takes the upgrade request; the answer (pitch bend on channel 13, 2D 01: it switches into
    // its bootloader) comes back on the same port.
    if (what.kind == Kind::upgradeRequest && what.wellFormed && ! silent)
    {
        ++upgradeRequests;
        // Answered where it was asked.
        Reply r { Clock::now() + std::chrono::milliseconds (replyDelayMs), in.generation, juce::MidiMessage (0xEC, 0x2D, 0x01), in.port };
        replies.insert (std::upper_bound (replies.begin(), replies.end(), r.due, [] (auto due, const Reply& x) { return due < x.due; }), std::move (r));
        return;
    }
    // Only the configuration port speaks the mapping protocol.
    if (in.port != configPort())
        return;

    // Faulty messages addressed to it are answered negatively; foreign ones not at all.
    if (! what.wellFormed && ! what.forThisDevice)
        return;
    const bool ok = what.wellFormed;
    // Only mapping messages name a slot; the others carry -1.
    auto* slot = ok && juce::isPositiveAndBelow (what.slot, (int) slots.size()) ? &slots[(size_t) what.slot] : nullptr;
    switch (what.kind)
    {
        case Kind::announcement:
            if (ok)
                announcements.push_back (what.value);
            break;

        case Kind::digestQuery:
            answer (in, Wire::noteDigest, ok && slot->digest >= 0 && slot->digest == what.digest && slot->mode == what.mode);
            break;

        case Kind::digestStore:
            if (ok && ! refuseDigestStore)
            {
                slot->mode = what.mode;
                slot->digest = what.digest;
            }
            answer (in, Wire::noteTexts, ok && ! refuseDigestStore);
            break;

        // Part 3 is written at offset 2 × recordsPerDataPart × recordBytes; the nine header bytes
        // and the final byte are left out. The digest is cleared to -1, so a digest query answers
        // negatively until a digest is stored.
        case Kind::dataPart:
            if (ok)
            {
                const auto offset = (size_t) (what.part - 1) * Wire::recordsPerDataPart * Wire::recordBytes;
                slot->mappingBlock.copyFrom (in.message.getRawData() + 9, (int) offset, in.message.getRawDataSize() - 10);
                slot->mode = what.mode;
                slot->digest = -1;
            }
            // A part equal to negativeDataPart is still stored but answered negatively.
            answer (in, Wire::noteData, ok && what.part != negativeDataPart);
            break;

        case Kind::textPart:
            if (ok)
            {
                const auto offset = (size_t) (what.part - 1) * Wire::textsPerTextPart * Wire::textBytes;
                slot->textBlock.copyFrom (in.message.getRawData() + 9, (int) offset, in.message.getRawDataSize() - 10);
                slot->mode = what.mode;
                slot->digest = -1;
            }
            answer (in, Wire::noteTexts, ok && what.part != negativeTextPart);
            break;

        case Kind::upgradeRequest:
        case Kind::filler:
        case Kind::other:
            break;
    }
}

// Each pass handles the inbox, sends due replies and a stray message if one is due, then sleeps
// until the earliest reply or stray time. Replies from an older generation, or due while
// unplugged, are dropped.
void SimDorna::run()
{
    std::unique_lock<std::mutex> l (lock);
    while (! quitting)
    {
        handleInbox (inbox, [this] (const Incoming& in) { handle (in); });

        const auto now = Clock::now();
        const bool plugged = replyPort() != nullptr;
        std::vector<std::pair<std::shared_ptr<ports::VirtualPorts::Port>, juce::MidiMessage>> out;
        int replyCount = 0;
        while (! replies.empty() && replies.front().due <= now)
        {
            if (replies.front().generation == generation && plugged)
            {
                out.emplace_back (hostInputOf (replies.front().port != 0 ? replies.front().port : configPort()),
                                  std::move (replies.front().message));
                ++replyCount;
            }
            replies.pop_front();
        }
        const bool stray = strayIntervalMs > 0 && plugged && now >= nextStray;
        if (stray)
        {
            out.emplace_back (hostInputOf (configPort()), strayMessage (strayIndex++));
            nextStray = now + std::chrono::milliseconds (strayIntervalMs);
        }

        if (! out.empty())
        {
            // busy keeps waitUntilIdle from returning while messages are being sent with the lock
            // released.
            ++busy;
            l.unlock();
            for (const auto& [port, m] : out)
                if (port != nullptr)
                    port->sendToHost (m);
            // Let go unlocked: this may be the last owner, and unpublishing waits for a running receiver.
            out.clear();
            l.lock();
            --busy;
            repliesSent += replyCount;
            straysSent += stray ? 1 : 0;
        }
        wake.notify_all();

        // New input that arrived while unlocked is handled before sleeping.
        if (quitting || ! inbox.empty())
            continue;
        auto deadline = Clock::time_point::max();
        if (! replies.empty())
            deadline = replies.front().due;
        if (strayIntervalMs > 0 && replyPort() != nullptr)
            deadline = std::min (deadline, nextStray);
        if (deadline == Clock::time_point::max())
            wake.wait (l);
        else
            wake.wait_until (l, deadline);
    }
}

// Returns false on timeout, but still waits for the virtual ports to deliver what was sent.
bool SimDorna::waitUntilIdle (int timeoutMs)
{
    bool idle = false;
    {
        std::unique_lock<std::mutex> l (lock);
        idle = wake.wait_for (l, std::chrono::milliseconds (timeoutMs),
                              [this] { return inbox.empty() && replies.empty() && busy == 0; });
    }
    ports->waitUntilDelivered();
    return idle;
}

// Notifying lets the worker recompute its deadline from the new settings.
template <typename Fn>
static void configure (std::mutex& m, std::condition_variable& cv, Fn&& fn)
{
    {
        std::lock_guard<std::mutex> l (m);
        fn();
    }
    cv.notify_all();
}

void SimDorna::setSilent (bool s) { configure (lock, wake, [&] { silent = s; }); }
void SimDorna::setNegativeDataPart (int p) { configure (lock, wake, [&] { negativeDataPart = p; }); }
void SimDorna::setNegativeTextPart (int p) { configure (lock, wake, [&] { negativeTextPart = p; }); }
void SimDorna::setReplyDelayMs (int ms) { configure (lock, wake, [&] { replyDelayMs = juce::jmax (0, ms); }); }
void SimDorna::setRefuseDigestStore (bool r) { configure (lock, wake, [&] { refuseDigestStore = r; }); }
void SimDorna::setVanishOnDataPart (int p) { configure (lock, wake, [&] { vanishDataPart = p; }); }
void SimDorna::setVanishOnTextPart (int p) { configure (lock, wake, [&] { vanishTextPart = p; }); }

// 0 turns strays off; any change restarts the interval from now.
void SimDorna::setStrayIntervalMs (int ms)
{
    configure (lock, wake, [&] {
        strayIntervalMs = juce::jmax (0, ms);
        nextStray = Clock::now() + std::chrono::milliseconds (strayIntervalMs);
    });
}

// The digest is masked to seven bits, so 200 is held as 72; an out-of-range slot is ignored.
void SimDorna::holdDigest (int slot, int mode, int digest)
{
    configure (lock, wake, [&] {
        if (juce::isPositiveAndBelow (slot, (int) slots.size()))
        {
            slots[(size_t) slot].mode = mode;
            slots[(size_t) slot].digest = digest & 0x7F;
        }
    });
}

SimDorna::SlotMemory SimDorna::getSlot (int slot) const
{
    std::lock_guard<std::mutex> l (lock);
    return juce::isPositiveAndBelow (slot, (int) slots.size()) ? slots[(size_t) slot] : SlotMemory {};
}

std::vector<int> SimDorna::getAnnouncements() const
{
    std::lock_guard<std::mutex> l (lock);
    return announcements;
}

int SimDorna::getMalformedCount() const
{
    std::lock_guard<std::mutex> l (lock);
    return malformed.size();
}

juce::StringArray SimDorna::getMalformedProblems() const
{
    std::lock_guard<std::mutex> l (lock);
    return malformed;
}

std::vector<SimDorna::Received> SimDorna::getLog() const
{
    std::lock_guard<std::mutex> l (lock);
    return log;
}

int SimDorna::count (Kind kind) const
{
    std::lock_guard<std::mutex> l (lock);
    // Counts only messages that arrived on the configuration port.
    return (int) std::count_if (log.begin(), log.end(), [this, kind] (const Received& r) { return r.port == configPort() && r.what.kind == kind; });
}

int SimDorna::getRepliesSent() const
{
    std::lock_guard<std::mutex> l (lock);
    return repliesSent;
}

int SimDorna::getUpgradeRequests() const
{
    std::lock_guard<std::mutex> l (lock);
    return upgradeRequests;
}

int SimDorna::getStraysSent() const
{
    std::lock_guard<std::mutex> l (lock);
    return straysSent;
}

// Slot memory, settings and the upgrade request count are kept.
void SimDorna::clearLog()
{
    std::lock_guard<std::mutex> l (lock);
    log.clear();
    malformed.clear();
    announcements.clear();
    repliesSent = 0;
    straysSent = 0;
}
} // namespace korvel::sim
