#include "FileEditLock.h"

namespace korvel
{
// A file open elsewhere cannot be replaced on Windows, so Korvel's programs take turns through a
// lock named after the file instead of a lock on the file itself.
struct FileEditLock::Held
{
    explicit Held (const juce::File& file)
        : lock ("korvel-edit-" + juce::String::toHexString (file.getFullPathName().toLowerCase().hashCode64()))
    {
    }
    ~Held()
    {
        if (entered)
            lock.exit();
    }
    juce::InterProcessLock lock;
    bool entered = false;
};

FileEditLock::FileEditLock (const juce::File& file, std::chrono::milliseconds patience)
{
    if (! file.existsAsFile())
        return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto named = std::make_unique<Held> (file);
    while (! named->lock.enter (0))
    {
        if (! waitedFor (deadline))
        {
            outcome = juce::Result::fail (busy (file));
            return;
        }
    }
    named->entered = true;
    held = std::move (named);
}

FileEditLock::~FileEditLock() = default;
} // namespace korvel
