/*
 * Tests MidiPorts, which lists and opens MIDI ports by name, against a virtual port set chosen per
 * object. The device side publishes named ports through VirtualPorts, each with a receiver for
 * what the host sends, and sends to the host with sendToHost. The host side opens Output and Input
 * handles by exact name. The tests cover selection, listing order, delivery order and thread, the
 * promise that no callback runs after stop or destruction, vanished ports, handle lifetimes and
 * concurrent use. Collector records what an input receives under a mutex, and threadState reads
 * the kernel's per-thread state so a test can tell when a closing thread is asleep waiting.
 */
#include "ports/MidiPortsVirtual.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

using korvel::ports::Input;
using korvel::ports::Output;
using korvel::ports::VirtualPorts;

namespace
{
// What a host input receives, and on which thread.
struct Collector : juce::MidiInputCallback
{
    // Runs on the delivery thread. onMessageThread stays true once any call ran on the message
    // thread, and inCallback spans the optional hook so a test can see a call in progress.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            onMessageThread = true;
        inCallback = true;
        {
            // The delivery thread writes while the test thread reads through messages(), so both
            // take the lock.
            std::lock_guard<std::mutex> l (lock);
            received.push_back (m);
        }
        if (onMessage)
            onMessage();
        inCallback = false;
    }

    // Returns a copy made under the lock, so the caller can inspect it while deliveries continue.
    std::vector<juce::MidiMessage> messages()
    {
        std::lock_guard<std::mutex> l (lock);
        return received;
    }

    std::mutex lock;
    std::vector<juce::MidiMessage> received;
    std::atomic<bool> onMessageThread { false };
    std::atomic<bool> inCallback { false };
    // Optional hook, run inside the callback after the message is stored.
    std::function<void()> onMessage;
};

// The state letter of one of this process's threads, as the kernel shows it ('S': asleep, waiting).
char threadState (pid_t tid)
{
    // The Linux per-thread stat file; if it cannot be read, the line stays empty and the result is
    // '?'.
    std::ifstream stat ("/proc/self/task/" + std::to_string (tid) + "/stat");
    std::string line;
    std::getline (stat, line);
    const auto name = line.rfind (')'); // the thread's name, in brackets, may hold anything
    // The state letter sits two characters after the last ')', e.g. "12 (a) b) S 1" gives 'S'.
    return name != std::string::npos && name + 2 < line.size() ? line[name + 2] : '?';
}

class MidiPorts : public ::testing::Test
{
protected:
    // Each test selects a fresh, empty virtual set for its own object.
    void SetUp() override { vp = ports.useVirtualPorts(); }

    // A device's port counting what it receives, with the host's output and started input open on it.
    void connectToOnePort()
    {
        // The port counts what the host sends to it; the host's input delivers into the fixture's
        // Collector c.
        port = vp->publish ("Dorna Port 4", [this] (const juce::MidiMessage&) { ++received; });
        out = ports.openOutput ("Dorna Port 4");
        in = ports.openInput ("Dorna Port 4", &c);
        in->start();
    }

    korvel::ports::MidiPorts ports;
    std::shared_ptr<VirtualPorts> vp;
    std::atomic<int> received { 0 };
    Collector c;
    std::unique_ptr<VirtualPorts::Port> port;
    std::unique_ptr<Output> out;
    std::unique_ptr<Input> in;
};
} // namespace

TEST (MidiPortsSystem, IsTheDefaultAndFailsQuietlyWithoutAMidiSystem)
{
    korvel::ports::MidiPorts ports;
    // A default object selects the system's ports, so it reports no virtual set.
    EXPECT_EQ (ports.currentVirtualPorts(), nullptr);
    // This machine has no MIDI system: nothing listed, nothing opens, nothing crashes.
    EXPECT_TRUE (ports.getOutputNames().isEmpty());
    EXPECT_TRUE (ports.getInputNames().isEmpty());
    Collector c;
    EXPECT_EQ (ports.openOutput ("Dorna Port 4"), nullptr);
    EXPECT_EQ (ports.openInput ("Dorna Port 4", &c), nullptr);
}

TEST_F (MidiPorts, SelectionSwitchesTheListsTheObjectShows)
{
    auto port = vp->publish ("Dorna Port 1", nullptr);
    // Publishing through the selected set makes the port visible in this object's lists.
    EXPECT_EQ (ports.currentVirtualPorts(), vp);
    EXPECT_EQ (ports.getOutputNames(), juce::StringArray ("Dorna Port 1"));
    // Another object keeps its own selection: the system's ports.
    const korvel::ports::MidiPorts other;
    EXPECT_EQ (other.currentVirtualPorts(), nullptr);
    EXPECT_TRUE (other.getOutputNames().isEmpty());
    // Switching to system ports hides the set, and setBackend brings the same set back.
    ports.useSystemPorts();
    EXPECT_TRUE (ports.getOutputNames().isEmpty());
    ports.setBackend (vp);
    EXPECT_EQ (ports.getInputNames(), juce::StringArray ("Dorna Port 1"));
    // A fresh set replaces the old one.
    ports.useVirtualPorts();
    EXPECT_TRUE (ports.getInputNames().isEmpty());
}

TEST_F (MidiPorts, ListsFollowDirectionsPublishingOrderAndDuplicates)
{
    auto a = vp->publish ("A", nullptr);
    auto outOnly = vp->publish ("Out only", nullptr, VirtualPorts::Direction::hostOutput);
    auto inOnly = vp->publish ("In only", nullptr, VirtualPorts::Direction::hostInput);
    auto a2 = vp->publish ("A", nullptr);

    // A two-way port appears in both lists, order follows publishing, and a duplicate name is
    // listed twice.
    EXPECT_EQ (ports.getOutputNames(), juce::StringArray ("A", "Out only", "A"));
    EXPECT_EQ (ports.getInputNames(), juce::StringArray ("A", "In only", "A"));

    Collector c;
    // A one-way port opens only in its direction.
    EXPECT_EQ (ports.openOutput ("In only"), nullptr);
    EXPECT_EQ (ports.openInput ("Out only", &c), nullptr);
    EXPECT_EQ (ports.openOutput ("a"), nullptr) << "names are exact";
    EXPECT_EQ (ports.openInput ("A", nullptr), nullptr) << "an input needs a callback";

    outOnly.reset(); // destroying the handle unpublishes
    EXPECT_EQ (ports.getOutputNames(), juce::StringArray ("A", "A"));
}

TEST_F (MidiPorts, WhatTheHostSendsReachesTheReceiverInOrder)
{
    std::vector<juce::MidiMessage> got;
    // The receiver fills got without any waiting, so sendMessageNow hands each message over before
    // it returns.
    auto port = vp->publish ("Dorna Port 4", [&] (const juce::MidiMessage& m) { got.push_back (m); });
    auto out = ports.openOutput ("Dorna Port 4");
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (out->getName(), "Dorna Port 4");

    // A sysex message must arrive whole, as 9 unchanged bytes.
    const juce::uint8 sysex[] = { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x21, 0x01, 0x74, 0xF7 };
    out->sendMessageNow (juce::MidiMessage (0xEF, 0x7F, 0x7F));
    out->sendMessageNow (juce::MidiMessage (sysex, (int) sizeof (sysex)));
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage (0x90, 1, 2), 0);
    block.addEvent (juce::MidiMessage (0x90, 3, 4), 1);
    // The block's events arrive as separate messages in their sample order, giving four in all.
    out->sendBlockOfMessagesNow (block);

    ASSERT_EQ (got.size(), 4u);
    EXPECT_EQ (got[0].getRawData()[0], 0xEF);
    EXPECT_EQ (got[1].getRawDataSize(), 9);
    EXPECT_EQ (std::memcmp (got[1].getRawData(), sysex, sizeof (sysex)), 0);
    EXPECT_EQ (got[2].getNoteNumber(), 1);
    EXPECT_EQ (got[3].getNoteNumber(), 3);
}

TEST_F (MidiPorts, InputDeliversOnlyWhileStartedAndNeverOnTheMessageThread)
{
    auto port = vp->publish ("Dorna Port 4", nullptr);
    Collector c;
    auto in = ports.openInput ("Dorna Port 4", &c);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (in->getName(), "Dorna Port 4");

    port->sendToHost (juce::MidiMessage (0x9A, 0x21, 1)); // before start: not delivered
    // Waiting for delivery to finish means an empty list shows the message was dropped, not still
    // pending.
    vp->waitUntilDelivered();
    EXPECT_TRUE (c.messages().empty());

    in->start();
    // Fifty messages arrive in send order, each velocity equal to its index.
    for (int i = 0; i < 50; ++i)
        port->sendToHost (juce::MidiMessage (0x9A, 0x22, i));
    vp->waitUntilDelivered();
    auto got = c.messages();
    ASSERT_EQ (got.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (got[(size_t) i].getVelocity(), i);
    EXPECT_FALSE (c.onMessageThread);

    // After stop, later messages are not delivered, so the count stays at 50.
    in->stop();
    port->sendToHost (juce::MidiMessage (0x9A, 0x23, 1));
    vp->waitUntilDelivered();
    EXPECT_EQ (c.messages().size(), 50u);

    // Every open input on the port hears it; another port's does not.
    auto other = vp->publish ("Other", nullptr);
    Collector c2, c3;
    auto in2 = ports.openInput ("Dorna Port 4", &c2);
    auto in3 = ports.openInput ("Other", &c3);
    // A stopped input can be started again.
    in->start();
    in2->start();
    in3->start();
    // One message reaches both inputs opened on the port, bringing c to 51.
    port->sendToHost (juce::MidiMessage (0xF8));
    vp->waitUntilDelivered();
    EXPECT_EQ (c.messages().size(), 51u);
    EXPECT_EQ (c2.messages().size(), 1u);
    EXPECT_TRUE (c3.messages().empty());
}

TEST_F (MidiPorts, NoCallbackOutlivesStopOrDestruction)
{
    auto port = vp->publish ("Dorna Port 4", nullptr);
    // The same check runs once closing with stop() and once by destroying the input.
    for (const bool destroy : { false, true })
    {
        // The first call is still running when the host closes: it ends only once the closing thread
        // is asleep, waiting for it inside stop() (nothing else in there sleeps).
        Collector c;
        // The closing thread's id; 0 until that thread has started.
        std::atomic<pid_t> closer { 0 };
        bool first = true;
        // Only the first call blocks; the other four messages are still queued when the input
        // closes.
        c.onMessage = [&] {
            if (std::exchange (first, false))
                while (closer == 0 || threadState (closer) != 'S')
                    std::this_thread::yield();
        };
        auto in = ports.openInput ("Dorna Port 4", &c);
        in->start();
        for (int i = 0; i < 5; ++i)
            port->sendToHost (juce::MidiMessage (0x9A, 0x22, i));
        // Waits until the first callback is running before closing.
        ASSERT_TRUE (korvel::test::pumpUntil ([&] { return c.inCallback.load(); }));

        // Starts true so that a closing thread which never reached its check fails the test.
        bool ranAfterStop = true;
        std::thread closing ([&] {
            closer = (pid_t) syscall (SYS_gettid);
            if (destroy)
                in.reset();
            else
                in->stop();
            // Read as soon as close returns; if the callback were still running, this would be
            // true.
            ranAfterStop = c.inCallback;
        });
        closing.join();
        EXPECT_FALSE (ranAfterStop) << "stop returned while the callback ran";
        const auto seen = c.messages().size();
        vp->waitUntilDelivered();
        EXPECT_EQ (c.messages().size(), seen) << "a message arrived after the input was closed";
        // Of five messages sent, only the one in progress was delivered.
        EXPECT_EQ (seen, 1u) << "only the call in progress completes";
    }
}

TEST_F (MidiPorts, ACallbackMayCloseItsOwnInput)
{
    auto port = vp->publish ("Dorna Port 4", nullptr);
    Collector c;
    std::unique_ptr<Input> in = ports.openInput ("Dorna Port 4", &c);
    // Stopping from inside the callback keeps the second message from being delivered.
    c.onMessage = [&] { in->stop(); };
    in->start();
    port->sendToHost (juce::MidiMessage (0xF8));
    port->sendToHost (juce::MidiMessage (0xF8));
    vp->waitUntilDelivered();
    EXPECT_EQ (c.messages().size(), 1u);

    // Destroying the Input from inside its own callback works the same: one more message, and the
    // pointer ends null.
    c.onMessage = [&] { in.reset(); };
    // Restarts the input that the previous callback stopped.
    in->start();
    port->sendToHost (juce::MidiMessage (0xF8));
    port->sendToHost (juce::MidiMessage (0xF8));
    vp->waitUntilDelivered();
    EXPECT_EQ (c.messages().size(), 2u);
    EXPECT_EQ (in, nullptr);
}

TEST_F (MidiPorts, AVanishedPortLosesTrafficAndDoesNotComeBackUnderTheSameName)
{
    connectToOnePort();
    // The set counts the open host handles on its ports.
    EXPECT_EQ (vp->numOpenOutputs(), 1);
    EXPECT_EQ (vp->numOpenInputs(), 1);

    // Unpublishing at once makes both handles unavailable, empties the lists and drops the open
    // counts to zero.
    port->unpublish();
    EXPECT_FALSE (port->isPublished());
    EXPECT_FALSE (out->isAvailable());
    EXPECT_FALSE (in->isAvailable());
    EXPECT_TRUE (ports.getOutputNames().isEmpty());
    EXPECT_TRUE (ports.getInputNames().isEmpty());
    EXPECT_EQ (vp->numOpenOutputs(), 0);
    EXPECT_EQ (vp->numOpenInputs(), 0);
    EXPECT_EQ (ports.openOutput ("Dorna Port 4"), nullptr);

    // Traffic is dropped in both directions, so the receiver and the Collector stay empty.
    out->sendMessageNow (juce::MidiMessage (0xF8)); // lost, no crash
    port->sendToHost (juce::MidiMessage (0xF8));
    EXPECT_EQ (received, 0);

    // Plugged in again: a new port; what was open on the old one stays dead.
    auto again = vp->publish ("Dorna Port 4", [&] (const juce::MidiMessage&) { ++received; });
    out->sendMessageNow (juce::MidiMessage (0xF8));
    again->sendToHost (juce::MidiMessage (0xF8));
    vp->waitUntilDelivered();
    EXPECT_EQ (received, 0);
    EXPECT_TRUE (c.messages().empty());
    // A freshly opened handle does reach the new port.
    EXPECT_TRUE (ports.openOutput ("Dorna Port 4")->isAvailable());
}

TEST_F (MidiPorts, AReceiverMayUnpublishItsOwnPort)
{
    std::unique_ptr<VirtualPorts::Port> port;
    int received = 0;
    // The receiver unpublishes its own port during delivery, so the second send finds no port and
    // the count stays 1.
    port = vp->publish ("Dorna Port 4", [&] (const juce::MidiMessage&) {
        ++received;
        port->unpublish();
    });
    auto out = ports.openOutput ("Dorna Port 4");
    out->sendMessageNow (juce::MidiMessage (0xF8));
    out->sendMessageNow (juce::MidiMessage (0xF8));
    EXPECT_EQ (received, 1);
    EXPECT_TRUE (ports.getOutputNames().isEmpty());
}

TEST_F (MidiPorts, PortsOutliveTheObjectThatOpenedThem)
{
    // This constructor selects the given set for the new object.
    auto opener = std::make_unique<korvel::ports::MidiPorts> (vp);
    port = vp->publish ("Dorna Port 4", [this] (const juce::MidiMessage&) { ++received; });
    out = opener->openOutput ("Dorna Port 4");
    in = opener->openInput ("Dorna Port 4", &c);
    ASSERT_NE (out, nullptr);
    ASSERT_NE (in, nullptr);
    in->start();
    // Destroying the object that opened the handles leaves them working.
    opener.reset();

    out->sendMessageNow (juce::MidiMessage (0xF8));
    port->sendToHost (juce::MidiMessage (0xF8));
    // Host input delivery is asynchronous, so the test pumps until it arrives; the device side
    // counted synchronously.
    EXPECT_TRUE (korvel::test::pumpUntil ([&] { return ! c.messages().empty(); }));
    EXPECT_EQ (received, 1);
}

TEST_F (MidiPorts, PortsOutliveTheSelectionThatMadeThem)
{
    connectToOnePort();
    // The object stops selecting the set and the test drops its own reference, yet the handles
    // still carry traffic both ways.
    ports.useSystemPorts();
    vp.reset();

    out->sendMessageNow (juce::MidiMessage (0xF8));
    port->sendToHost (juce::MidiMessage (0xF8));
    EXPECT_TRUE (korvel::test::pumpUntil ([&] { return ! c.messages().empty(); }));
    EXPECT_EQ (received, 1);
    EXPECT_EQ (c.messages().size(), 1u);
}

// Publishing, opening, sending and closing from several threads at once; meant for the thread
// sanitizer as much as for the plain run (it must simply finish without a crash or a hang).
TEST_F (MidiPorts, ConcurrentUseFinishes)
{
    // Shadows the fixture's counter; every thread here uses this local one.
    std::atomic<int> received { 0 };
    std::atomic<bool> done { false };
    std::vector<std::thread> threads;

    // Each pass publishes, sends five messages, then destroys the handle at the end of the loop
    // body.
    threads.emplace_back ([&] { // a device plugging in and out, talking meanwhile
        for (int i = 0; i < 200; ++i)
        {
            auto p = vp->publish ("Dorna Port 4", [&] (const juce::MidiMessage&) { ++received; });
            for (int k = 0; k < 5; ++k)
                p->sendToHost (juce::MidiMessage (0x9A, 0x22, 1));
        }
        done = true;
    });
    // Two host threads keep opening both directions; either open may fail while the port is
    // absent.
    for (int t = 0; t < 2; ++t)
        threads.emplace_back ([&] { // hosts reconnecting all the time
            Collector c;
            while (! done)
            {
                auto in = ports.openInput ("Dorna Port 4", &c);
                auto out = ports.openOutput ("Dorna Port 4");
                if (in != nullptr)
                    in->start();
                if (out != nullptr)
                    out->sendMessageNow (juce::MidiMessage (0xF8));
                // Lists the ports too, so that listing races with publishing and opening.
                ports.getOutputNames();
            }
        });
    for (auto& t : threads)
        t.join();
    vp->waitUntilDelivered();
    // Once every thread has finished and its handles are gone, no port is listed and no handle
    // counts as open.
    EXPECT_TRUE (ports.getOutputNames().isEmpty());
    EXPECT_EQ (vp->numOpenInputs() + vp->numOpenOutputs(), 0);
}
