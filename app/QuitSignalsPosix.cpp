/*
 * One static thread waits in sigwait on the three quit signals. block keeps those signals blocked,
 * so they queue for that thread instead of reaching a handler. The first signal posts quit to the
 * message thread, and later signals are swallowed. stopWatching sets the stopping flag, sends the
 * thread a SIGHUP to wake it and joins it.
 */
#include "QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <utility>

namespace korvel
{
namespace QuitSignals
{
namespace
{
struct Watcher
{
    std::thread thread;
    std::atomic<bool> stopping { false };
};

Watcher& watcher()
{
    static Watcher w;
    return w;
}

sigset_t quitSignals()
{
    sigset_t set;
    sigemptyset (&set);
    sigaddset (&set, SIGTERM);
    sigaddset (&set, SIGHUP);
    sigaddset (&set, SIGINT);
    return set;
}
} // namespace

bool block()
{
    const auto set = quitSignals();
    return pthread_sigmask (SIG_BLOCK, &set, nullptr) == 0;
}

void startWatching (std::function<void()> quit)
{
    auto& w = watcher();
    // A second start while the thread runs is ignored, and the first quit stays in place.
    if (w.thread.joinable())
        return;
    w.stopping = false;
    w.thread = std::thread ([quit = std::move (quit), &w] {
        const auto set = quitSignals();
        bool quitting = false;
        for (;;)
        {
            int signal = 0;
            // If sigwait fails, the thread simply waits again.
            if (sigwait (&set, &signal) != 0)
                continue;
            if (w.stopping)
                return;
            // exchange lets quit be posted once per run of the thread.
            if (! std::exchange (quitting, true))
                juce::MessageManager::callAsync (quit);
        }
    });
}

void stopWatching()
{
    auto& w = watcher();
    if (! w.thread.joinable())
        return;
    w.stopping = true;
    // Blocked there too, so this only wakes its sigwait.
    pthread_kill (w.thread.native_handle(), SIGHUP);
    w.thread.join();
}
} // namespace QuitSignals
} // namespace korvel
