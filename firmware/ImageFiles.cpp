#include "ImageFiles.h"

#include "CacheFolder.h"
#include "model/SineFold.h"

#include <cmath>
#include <cstdlib>

namespace arvix
{
namespace
{
constexpr size_t m1Block = 1016;

juce::File copyDestination (const juce::String& source, const juce::String& suffix, const juce::String& subfolder)
{
    const juce::File src (source);
    return cachesFolder().getChildFile (subfolder).getChildFile (src.getFileNameWithoutExtension() + suffix + src.getFileExtension());
}
} // namespace

Bytes loadBinFile (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return {};
    juce::FileInputStream in ((juce::File (path)));
    if (! in.openedOk())
        return {};
    Bytes bytes ((size_t) juce::jmax ((juce::int64) 0, in.getTotalLength()));
    const auto got = bytes.empty() ? 0 : in.read (bytes.data(), (int) bytes.size());
    bytes.resize ((size_t) juce::jmax (0, got));
    return bytes;
}

bool saveBinFile (const juce::String& path, const Bytes& bytes)
{
    if (! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    if (! file.existsAsFile() && ! file.create().wasOk())
        return false;

    juce::FileOutputStream out (file, juce::jmax ((int) bytes.size(), 16));
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;
    const bool written = bytes.empty() || out.write (bytes.data(), bytes.size());
    out.flush();
    return written && out.getStatus().wasOk();
}

juce::String saveFwToStdPath (const juce::String& source, const juce::String& suffix, const juce::String& subfolder)
{
    const auto dest = copyDestination (source, suffix, subfolder);
    if (! dest.getParentDirectory().createDirectory().wasOk() || ! juce::File (source).copyFileTo (dest))
    {
        dest.deleteFile();
        return {};
    }
    return dest.getFullPathName();
}

Bytes toM1Layout (const Bytes& image)
{
    const size_t blocks = image.size() / m1Block;
    Bytes out;
    out.reserve (image.size() + juce::jmax<size_t> (blocks, 2) * m1Block);
    for (size_t b = 0; b < blocks; ++b)
    {
        out.insert (out.end(), image.begin() + (std::ptrdiff_t) (b * m1Block), image.begin() + (std::ptrdiff_t) ((b + 1) * m1Block));
        out.insert (out.end(), m1Block, 0);
    }
    out.insert (out.end(), image.begin() + (std::ptrdiff_t) (blocks * m1Block), image.end());
    if (blocks == 0)
        out.insert (out.end(), 2 * m1Block, 0);
    return out;
}

juce::String saveFwIntoM1Fmt (const juce::String& source, const juce::String& suffix, const juce::String& subfolder)
{
    const auto dest = copyDestination (source, suffix, subfolder);
    if (! saveBinFile (dest.getFullPathName(), toM1Layout (loadBinFile (source))))
    {
        dest.deleteFile();
        return {};
    }
    return dest.getFullPathName();
}

int digestForBytes (const Bytes& bytes) { return sineFoldDigest (bytes); }
} // namespace arvix
