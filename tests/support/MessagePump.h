#pragma once

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#if JUCE_WINDOWS
 #include <windows.h>

namespace juce
{
// JUCE's own step of its Windows message loop (juce_win32_Messaging.cpp), which its header does not name.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
#endif

namespace korvel::test
{
// The message loop for tests and benchmarks, which wait on their own thread for what the loop brings.
// The build allows no modal loops, and JUCE's one public loop, runDispatchLoop(), returns only once and
// for good. So a thread of its own runs that loop, and it and the test's thread take turns being
// JUCE's message thread (setCurrentThreadAsMessageThread()): the test runs while the loop is held
// inside one of its messages, and the loop runs while the test waits, never both at once. The test
// and every callback therefore run on "the message thread", one at a time, as in the application.
// A timer holds the loop every millisecond, so that the test looks at what it waits for in between.
// Started by the first wait. At JUCE's shutdown (DeletedAtShutdown) the loop is left where it is,
// held for good: what is still queued then is never dispatched, as after an application's quit.
class MessageLoop : private juce::DeletedAtShutdown
{
public:
    // The loop of this process. JUCE's message manager is one per process, and so is its loop.
    static MessageLoop& get()
    {
        auto*& loop = instance();
        if (loop == nullptr)
            loop = new MessageLoop();
        return *loop;
    }

    // Lets the loop run until it next pauses (about a millisecond, or less when a message pauses it).
    // Only from the test's side: a wait inside a message would be a loop inside the loop.
#if JUCE_WINDOWS
    // On Windows what is posted to JUCE's message window reaches only the thread that made it (the
    // test's own): so the test's thread itself dispatches what has come, then waits a millisecond for more.
    void step()
    {
        if (beforeStep)
            beforeStep();
        const auto until = juce::Time::getMillisecondCounterHiRes() + 1.0;
        while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounterHiRes() < until)
        {
        }
        MsgWaitForMultipleObjects (0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
#else
    void step()
    {
        jassert (std::this_thread::get_id() != dispatcherId);
        if (beforeStep)
            beforeStep();
        if (! pacer.isTimerRunning())
            pacer.startTimer (1);
        {
            std::unique_lock<std::mutex> l (turns->lock);
            turns->loopsTurn = true;
            if (dispatcherId == std::thread::id())
            {
                std::thread dispatcher ([t = turns] { run (t); });
                dispatcherId = dispatcher.get_id();
                dispatcher.detach();
            }
            turns->taken.notify_all();
            turns->taken.wait (l, [t = turns.get()] { return ! t->loopsTurn; });
        }
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }
#endif

    // Called on the test's side before every step (empty: nothing).
    void setStepHook (std::function<void()> hook) { beforeStep = std::move (hook); }

    ~MessageLoop() override
    {
        pacer.stopTimer();
        instance() = nullptr;
    }

private:
    // Whose turn it is; shared with the loop's thread, which outlives this object (held for good).
    struct Turns
    {
        std::mutex lock;
        std::condition_variable taken;
        bool loopsTurn = false;
    };

    MessageLoop() = default;

    static MessageLoop*& instance()
    {
        static MessageLoop* loop = nullptr;
        return loop;
    }

    static void run (std::shared_ptr<Turns> t)
    {
        {
            std::unique_lock<std::mutex> l (t->lock);
            t->taken.wait (l, [&t] { return t->loopsTurn; });
        }
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        juce::MessageManager::getInstance()->runDispatchLoop(); // never returns: nobody stops it
    }

    // Inside a message on the loop's thread: the test takes its turn, and the loop goes on after it.
    // Only what is on this thread's stack is used once the test has its turn: at shutdown the turn
    // never comes back, and this object is gone.
    static void pause (std::shared_ptr<Turns> t)
    {
        {
            std::unique_lock<std::mutex> l (t->lock);
            t->loopsTurn = false;
            t->taken.notify_all();
            t->taken.wait (l, [&t] { return t->loopsTurn; });
        }
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    struct Pacer : juce::Timer
    {
        explicit Pacer (std::shared_ptr<Turns> t) : turns (std::move (t)) {}
        void timerCallback() override { pause (turns); }
        std::shared_ptr<Turns> turns;
    };

    std::shared_ptr<Turns> turns = std::make_shared<Turns>();
    std::thread::id dispatcherId;
    std::function<void()> beforeStep;
    Pacer pacer { turns };
};

// How many times longer the waits for a condition may be: KORVEL_TEST_TIME_SCALE, set by builds that
// run many times slower than Release (ThreadSanitizer).
inline int timeScale()
{
    return juce::jlimit (1, 100, juce::SystemStats::getEnvironmentVariable ("KORVEL_TEST_TIME_SCALE", "1").getIntValue());
}

// Runs the message loop until `done` holds or `timeoutMs` (times timeScale) passed; true when it holds.
// `done` is asked on the test's side, between steps of the loop, so it may press keys or wait itself.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto until = juce::Time::getMillisecondCounterHiRes() + (double) timeoutMs * timeScale();
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > until)
            return false;
        MessageLoop::get().step();
    }
    return true;
}

// Runs the message loop until everything posted before this call has been handled: a message posted
// now has come through (the queue keeps its order). What is posted meanwhile may still be waiting.
inline bool pumpPosted (int timeoutMs = 5000)
{
    auto through = std::make_shared<bool> (false);
    if (! juce::MessageManager::callAsync ([through] { *through = true; }))
        return false;
    return pumpUntil ([through] { return *through; }, timeoutMs);
}
} // namespace korvel::test
