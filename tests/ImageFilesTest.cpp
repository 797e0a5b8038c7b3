/*
 * Tests the firmware image file helpers: whole-file saving and loading, the M1 layout that puts a
 * block of zeros after each full data block, the plain copy into the caches folder, the refusal of
 * anything but a regular file, and the image digest. Every test works inside the fixture's scratch
 * `folder` and its `caches()` folder. Inputs are built with patternImage, so any copy can be
 * compared byte for byte with a freshly made pattern.
 */
#include "support/FirmwareTestSupport.h"

#include "link/Digest.h"

#include <sys/stat.h>

using namespace korvel;
using korvel::test::patternImage;

using ImageFiles = korvel::test::FirmwareTest;

TEST_F (ImageFiles, SaveAndLoadWholeFiles)
{
    // The parent folders "new/sub" do not exist yet, so the first save has to create them.
    const auto path = folder.getChildFile ("new/sub/image.bin").getFullPathName();
    const auto bytes = patternImage (3000);
    ASSERT_TRUE (saveBinFile (path, bytes));
    EXPECT_EQ (loadBinFile (path), bytes);
    // A shorter content replaces the file whole.
    ASSERT_TRUE (saveBinFile (path, patternImage (10)));
    EXPECT_EQ (loadBinFile (path).size(), 10u);

    EXPECT_TRUE (loadBinFile (folder.getChildFile ("missing.bin").getFullPathName()).empty());
    // A relative path is refused outright: the save reports false instead of writing relative to
    // the working directory.
    EXPECT_FALSE (saveBinFile ("relative.bin", bytes));
    // A parent that is a file cannot become a folder.
    folder.getChildFile ("plain").replaceWithText ("x");
    EXPECT_FALSE (saveBinFile (folder.getChildFile ("plain/x.bin").getFullPathName(), bytes));
}

TEST_F (ImageFiles, AlternativeLayoutInterleavesZeroBlocks)
{
    // Each full 1016-byte block becomes 1016 data bytes followed by 1016 zeros. 2540 = 2×1016 +
    // 508 gives 2×2032 + 508 = 4572, and 1016 gives exactly 2032. A 100-byte image still comes out
    // 2132 long; only its first 100 bytes are checked, by the tail check after the loop.
    const struct { size_t in, out; } sizes[] = { { 2540, 4572 }, { 1016, 2032 }, { 100, 2132 } };
    for (const auto& s : sizes)
    {
        const auto image = patternImage (s.in);
        const auto m1 = toM1Layout (image);
        ASSERT_EQ (m1.size(), s.out) << s.in;
        // Data, zeros, data, zeros, rest.
        size_t pos = 0, taken = 0;
        // Runs once per remaining full block. For 2540 bytes it runs with taken 0 and 1016, which
        // leaves the 508-byte rest to be compared at pos 4064.
        while (image.size() - taken >= 1016)
        {
            EXPECT_TRUE (std::equal (image.begin() + (long) taken, image.begin() + (long) taken + 1016, m1.begin() + (long) pos));
            EXPECT_TRUE (std::all_of (m1.begin() + (long) pos + 1016, m1.begin() + (long) pos + 2032, [] (uint8_t b) { return b == 0; }));
            pos += 2032;
            taken += 1016;
        }
        EXPECT_TRUE (std::equal (image.begin() + (long) taken, image.end(), m1.begin() + (long) pos));
    }

    const auto source = folder.getChildFile ("dorna_v1.07.bin");
    saveBinFile (source.getFullPathName(), patternImage (2540));
    // The output name is the source's stem plus the suffix plus ".bin", placed under
    // caches()/"local/". Its size, 4572, matches the 2540-byte case above.
    const auto written = saveFwIntoM1Fmt (source.getFullPathName(), "_M1", "local/", caches());
    EXPECT_EQ (written, caches().getChildFile ("local/dorna_v1.07_M1.bin").getFullPathName());
    EXPECT_EQ (juce::File (written).getSize(), 4572);
}

TEST_F (ImageFiles, StandardCopyKeepsTheBytes)
{
    const auto source = folder.getChildFile ("dorna_v1.07.bin");
    saveBinFile (source.getFullPathName(), patternImage (777));
    // This is the same naming rule with suffix "_", but the bytes are copied unchanged rather than
    // re-laid.
    const auto written = saveFwToStdPath (source.getFullPathName(), "_", "local/", caches());
    EXPECT_EQ (written, caches().getChildFile ("local/dorna_v1.07_.bin").getFullPathName());
    EXPECT_EQ (loadBinFile (written), patternImage (777));
    // A missing source yields an empty path and leaves no half-made file behind.
    EXPECT_EQ (saveFwToStdPath (folder.getChildFile ("missing.bin").getFullPathName(), "_", "local/", caches()), "");
    EXPECT_FALSE (caches().getChildFile ("local/missing_.bin").exists());
}

// Only a regular file is an image: a FIFO, a folder or a device is refused with what it is, at once
// (a FIFO with no writer would block an open() for ever), by every reader of images.
TEST_F (ImageFiles, OnlyRegularFilesAreRead)
{
    const auto fifo = folder.getChildFile ("fifo.bin");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // The folder carries a firmware-like name, so only its kind, not its name, can be the reason
    // it is refused.
    const auto dir = folder.getChildFile ("dorna_v1.07.bin");
    dir.createDirectory();
    const auto regular = writeImage ("real.bin", 600);
    const auto link = folder.getChildFile ("link.bin");
    // The second argument lets the link replace an existing file of that name.
    regular.createSymbolicLink (link, true);

    const struct { juce::File file; const char* kind; } refused[] = {
        { fifo, "a FIFO" }, { dir, "a folder" }, { juce::File ("/dev/null"), "a device" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.kind);
        // Starts non-empty to show that a refused load clears the output instead of leaving stale
        // bytes.
        Bytes bytes { 1, 2, 3 };
        const auto loaded = loadImage (c.file, bytes);
        EXPECT_TRUE (loaded.getErrorMessage().contains (c.kind)) << loaded.getErrorMessage();
        EXPECT_TRUE (bytes.empty());
        EXPECT_TRUE (loadBinFile (c.file.getFullPathName()).empty());
        EXPECT_EQ (saveFwToStdPath (c.file.getFullPathName(), "_", "local/", caches()), "");
        EXPECT_EQ (saveFwIntoM1Fmt (c.file.getFullPathName(), "_M1", "local/", caches()), "");
    }
    // A link to a regular file is followed.
    Bytes bytes;
    EXPECT_TRUE (loadImage (link, bytes).wasOk());
    EXPECT_EQ (bytes, patternImage (600));
}

TEST (ImageDigest, IsTheDeviceLinksSineFold)
{
    // The sizes include the empty image and one beyond 65536. The seed is the size cast to
    // uint8_t, so the patterns differ as well as the lengths.
    for (size_t n : { (size_t) 0, (size_t) 1, (size_t) 4096, (size_t) 70000 })
    {
        const auto bytes = patternImage (n, (uint8_t) n);
        EXPECT_EQ (digestForBytes (bytes), korvel::digestForData (bytes)) << n;
    }
    // Same length, different seed: the digest must depend on the content, not only on the size.
    EXPECT_NE (digestForBytes (patternImage (4096, 1)), digestForBytes (patternImage (4096, 2)));
}
