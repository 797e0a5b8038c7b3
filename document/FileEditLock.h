#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>

namespace korvel
{
// An advisory lock that Korvel's programs hold on a file while they read, change and replace it
// (korvel-cli set and import, the editor's SAVE FILE), so that two of them take turns: the second
// works on the first one's result, or is told that the file is busy. It locks the file as it is
// when the lock is granted; a file that another holder replaced meanwhile is locked anew. A file
// that does not exist yet needs no lock: there is nothing of it to lose.
class FileEditLock
{
public:
    // Waits up to `patience` for another holder to finish; no wait at all with zero.
    FileEditLock (const juce::File& file, std::chrono::milliseconds patience);
    ~FileEditLock();

    FileEditLock (const FileEditLock&) = delete;
    FileEditLock& operator= (const FileEditLock&) = delete;

    // Ok while the file is ours to change; otherwise why not, e.g. that it is busy.
    const juce::Result& result() const noexcept { return outcome; }

private:
    juce::Result outcome = juce::Result::ok();
    struct Held; // what the system holds the lock by
    std::unique_ptr<Held> held;

    // While the deadline is ahead: waits a moment for the holder and says to try again.
    static bool waitedFor (std::chrono::steady_clock::time_point deadline);
    static juce::String busy (const juce::File&);
};
} // namespace korvel
