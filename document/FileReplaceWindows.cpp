#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>

namespace korvel::files
{
// Windows' own replacement (ReplaceFileW, through JUCE) keeps the old file's attributes and
// security, so there is nothing to carry over by hand.
struct ReplacedFile::Before
{
    bool existed = false;
};

ReplacedFile::ReplacedFile (const juce::File& t) : target (t), before (std::make_unique<Before>())
{
    before->existed = target.existsAsFile();
}

ReplacedFile::~ReplacedFile() = default;

bool ReplacedFile::isReadOnly() const
{
    return before->existed && ! target.hasWriteAccess();
}

juce::File ReplacedFile::createTemporary (int& error) const
{
    // JUCE would make the missing folders on the way: a file goes only where its folder is.
    if (! target.getParentDirectory().isDirectory())
    {
        error = ENOENT;
        return {};
    }
    juce::Random random;
    random.setSeedRandomly();
    auto temp = temporaryNameBeside (target, random);
    for (int attempt = 0; attempt < 100 && temp.exists(); ++attempt)
        temp = temporaryNameBeside (target, random);
    if (temp.exists() || temp.create().failed())
        return {};
    return temp;
}

juce::Result ReplacedFile::takeOverAttributes (const juce::File&) const
{
    return juce::Result::ok();
}

juce::Result ReplacedFile::putInPlace (const juce::File& temp) const
{
    if (! temp.replaceFileIn (target))
        return juce::Result::fail ("Could not replace " + quotedPath (target));
    return juce::Result::ok();
}

juce::String ReplacedFile::notice() const
{
    return {};
}
} // namespace korvel::files
