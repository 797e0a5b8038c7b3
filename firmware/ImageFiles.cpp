/*
 * Reads image files whole, refusing anything but a regular file, writes byte vectors over a file's
 * old content, and makes the bootloader tool's copies. copyDestination names the copy. writeCopy
 * loads the source through loadImage, optionally reshapes it with toM1Layout, and saves it with
 * saveBinFile. Relative paths are refused by loadBinFile, saveBinFile and writeCopy.
 */
#include "ImageFiles.h"

#include "document/Files.h"
#include "model/SineFold.h"

namespace korvel
{
namespace
{
constexpr size_t m1Block = 1016;

juce::File copyDestination (const juce::String& source, const juce::String& suffix, const juce::String& subfolder,
                            const juce::File& cachesFolder)
{
    // For source "/a/fw.bin", suffix "_m1" and subfolder "S", the copy is
    // cachesFolder/S/fw_m1.bin, because getFileExtension keeps its dot.
    const juce::File src (source);
    return cachesFolder.getChildFile (subfolder).getChildFile (src.getFileNameWithoutExtension() + suffix + src.getFileExtension());
}

juce::String writeCopy (const juce::File& dest, const juce::String& source, Bytes (*layout) (const Bytes&))
{
    Bytes bytes;
    // A relative source, an unreadable or non-regular source, and a failed save all end the same
    // way. When layout is given, it reshapes the loaded bytes before they are saved.
    if (! juce::File::isAbsolutePath (source) || loadImage (juce::File (source), bytes).failed()
        || ! saveBinFile (dest.getFullPathName(), layout != nullptr ? layout (bytes) : bytes))
    {
        // Any of these failures deletes dest, including a copy left there earlier.
        dest.deleteFile();
        return {};
    }
    return dest.getFullPathName();
}
} // namespace

juce::Result checkImageFile (const juce::File& file)
{
    const auto kind = files::kindOf (file, true);
    if (kind == files::Kind::regular)
        return juce::Result::ok();
    if (kind == files::Kind::missing)
        return juce::Result::fail (file.getFullPathName() + " does not exist");
    return juce::Result::fail (file.getFullPathName() + " is not a regular file (it is " + files::describe (kind) + ")");
}

juce::Result loadImage (const juce::File& file, Bytes& bytes)
{
    bytes.clear();
    // Checked first, so that a FIFO is not even opened; readWhole checks again once the file is open.
    if (const auto check = checkImageFile (file); check.failed())
        return check;
    const auto contents = files::readWhole (file, maxImageFileBytes);
    if (contents.result.failed())
        return contents.result;
    const auto* data = static_cast<const uint8_t*> (contents.data.getData());
    bytes.assign (data, data + contents.data.getSize());
    return juce::Result::ok();
}

Bytes loadBinFile (const juce::String& path)
{
    Bytes bytes;
    // A relative path gives an empty result with no reason, and loadImage's failure reason is
    // dropped as well.
    if (juce::File::isAbsolutePath (path))
        loadImage (juce::File (path), bytes);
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
    // JUCE's FileOutputStream opens an existing file at its end, so the position is reset and the
    // rest truncated to replace the content instead of appending.
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;
    // An empty vector writes nothing and still counts as written, leaving a zero-length file.
    const bool written = bytes.empty() || out.write (bytes.data(), bytes.size());
    out.flush();
    return written && out.getStatus().wasOk();
}

juce::String saveFwToStdPath (const juce::String& source, const juce::String& suffix, const juce::String& subfolder,
                              const juce::File& cachesFolder)
{
    return writeCopy (copyDestination (source, suffix, subfolder, cachesFolder), source, nullptr);
}

Bytes toM1Layout (const Bytes& image)
{
    const size_t blocks = image.size() / m1Block;
    Bytes out;
    // The capacity is exact. For 2500 bytes, blocks = 2 and out is 1016 + 1016 zeros + 1016 + 1016
    // zeros + 468 = 4532. For 500 bytes, out is 500 + 2032 zeros.
    out.reserve (image.size() + juce::jmax<size_t> (blocks, 2) * m1Block);
    for (size_t b = 0; b < blocks; ++b)
    {
        out.insert (out.end(), image.begin() + (std::ptrdiff_t) (b * m1Block), image.begin() + (std::ptrdiff_t) ((b + 1) * m1Block));
        out.insert (out.end(), m1Block, 0);
    }
    // The tail shorter than a block gets no zeros after it; it is empty when the image is whole
    // blocks.
    out.insert (out.end(), image.begin() + (std::ptrdiff_t) (blocks * m1Block), image.end());
    if (blocks == 0)
        out.insert (out.end(), 2 * m1Block, 0);
    return out;
}

juce::String saveFwIntoM1Fmt (const juce::String& source, const juce::String& suffix, const juce::String& subfolder,
                              const juce::File& cachesFolder)
{
    return writeCopy (copyDestination (source, suffix, subfolder, cachesFolder), source, toM1Layout);
}

int digestForBytes (const Bytes& bytes) { return sineFoldDigest (bytes); }
} // namespace korvel
