/*
 * Runs posted jobs on one thread, started in the constructor. post fills the single waiting slot
 * and wakes run, which takes the job under the lock, marks busy and runs it with the lock
 * released. The idle condition wakes waitUntilIdle after each job and once more when the loop
 * ends.
 */
#include "SerialWorker.h"

namespace korvel
{
SerialWorker::SerialWorker (const juce::String& name) : juce::Thread (name) { startThread(); }

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard<std::mutex> l (lock);
        waiting = nullptr;
        signalThreadShouldExit();
    }
    wake.notify_all();
    stopThread (-1);
}

void SerialWorker::post (Job job)
{
    {
        const std::lock_guard<std::mutex> l (lock);
        waiting = std::move (job);
    }
    wake.notify_all();
}

bool SerialWorker::isIdle() const
{
    const std::lock_guard<std::mutex> l (lock);
    return ! busy && waiting == nullptr;
}

void SerialWorker::waitUntilIdle()
{
    std::unique_lock<std::mutex> l (lock);
    idle.wait (l, [this] { return (! busy && waiting == nullptr) || threadShouldExit(); });
}

void SerialWorker::run()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> l (lock);
            wake.wait (l, [this] { return waiting != nullptr || threadShouldExit(); });
            if (threadShouldExit())
                break;
            job = std::move (waiting);
            waiting = nullptr;
            busy = true;
        }
        job();
        {
            const std::lock_guard<std::mutex> l (lock);
            busy = false;
        }
        idle.notify_all();
    }
    // Wakes any waitUntilIdle still blocked, since its test also ends once the thread is told to
    // exit.
    idle.notify_all();
}
} // namespace korvel
