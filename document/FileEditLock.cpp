#include "FileEditLock.h"

#include "SystemFiles.h"

#include <thread>

namespace korvel
{
juce::String FileEditLock::busy (const juce::File& file)
{
    return "the file " + files::quotedPath (file) + " is busy: another Korvel program is changing it; try again";
}

bool FileEditLock::waitedFor (std::chrono::steady_clock::time_point deadline)
{
    if (std::chrono::steady_clock::now() >= deadline)
        return false;
    // Long enough not to spin, short beside the ~0.1 s one edit of a mapping file takes.
    std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return true;
}
} // namespace korvel
