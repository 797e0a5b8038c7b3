#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace korvel
{
// One thread that runs jobs one after the other, off the message thread. A job posted while another
// waits replaces it: callers post only the newest state, or one job at a time.
class SerialWorker : private juce::Thread
{
public:
    using Job = std::function<void()>;

    explicit SerialWorker (const juce::String& name);
    // Finishes the job under way (jobs check threadShouldExit() to end early); a waiting job is dropped.
    ~SerialWorker() override;

    void post (Job job);
    // The job under way (if any) has finished and nothing waits.
    bool isIdle() const;
    // For a job: the worker is being destroyed.
    bool shouldExit() const { return threadShouldExit(); }
    // Blocks until isIdle(); for closing and tests.
    void waitUntilIdle();

private:
    void run() override;

    mutable std::mutex lock;
    std::condition_variable wake, idle;
    Job waiting;
    bool busy = false;
};
} // namespace korvel
