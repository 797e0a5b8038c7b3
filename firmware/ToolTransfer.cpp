/*
 * Writes a firmware image through the bootloader tool and checks it. writeFirmware validates the
 * file, digests its bytes, then runs one Pass after another until a pass succeeds, a retry is
 * refused, or a failure ends it. Each Pass copies the image into the caches' local folder in one
 * of two layouts, erases, writes, reads the device back into a .dat file and compares digests,
 * reporting each phase as a quarter of the progress. An Attempt tells the loop what a failed pass
 * left on the device, so it knows whether to erase the first 4096 bytes and whether the closing
 * reset is still needed.
 */
#include "ToolTransfer.h"
#include "FirmwareTexts.h"
#include "ImageFiles.h"
#include "MidiFirmwareHandler.h"
#include "UpgradeSession.h"

namespace korvel
{
namespace
{
const juce::String localFolder ("local/");

// What a pass left behind; the loop in writeFirmware reads these flags to choose between retrying,
// neutralising and leaving the device as it was.
struct Attempt
{
    juce::Result result = juce::Result::ok();
    bool mismatch = false;    // the read-back differed from the image
    bool neutralised = false; // the 4096-byte erase already ran
    bool untouched = false;   // nothing was sent to the device in this pass
};

// One pass of the transfer: tool copy, erase, write, read back, compare.
class Pass
{
public:
    Pass (UpgradeSession& s, TransferProgress* p) : session (s), progress (p) {}

    Attempt run (const juce::File& image, int imageDigest, bool m1Layout, bool firstPass)
    {
        Attempt a;
        const auto size = image.getSize();
        const auto caches = session.cachesFolder();
        const auto readBack = readBackFileFor (image, caches);
        // The copy is the file the tool writes; every exit from run after this point deletes it.
        const auto copy = m1Layout ? saveFwIntoM1Fmt (image.getFullPathName(), "_M1", localFolder, caches)
                                   : saveFwToStdPath (image.getFullPathName(), "_", localFolder, caches);
        if (copy.isEmpty())
        {
            a.result = juce::Result::fail (Texts::StrCannotCreate);
            a.untouched = true;
            return a;
        }
        // Escape counts only before the first pass's erase; retry passes ignore it.
        if (firstPass && session.escapePressed)
        {
            juce::File (copy).deleteFile();
            a.result = juce::Result::fail (Texts::StrCancelled);
            a.untouched = true;
            return a;
        }

        report (Texts::StrErasing, 0);
        // Erases 4096 bytes more than the image, so a 1000-byte image erases 5096.
        if (session.tool.blhostRun ("erase", juce::String (size + 4096)) < 1)
        {
            neutralise();
            juce::File (copy).deleteFile();
            a.result = juce::Result::fail (Texts::StrEraseFailed);
            a.neutralised = true;
            return a;
        }

        report (Texts::StrInstalling, 1);
        const auto written = session.tool.blhostRun ("write", copy);
        // Only a missing status ends the pass here; a reported failure status (0) goes on, and the
        // read-back decides.
        if (written == -1)
        {
            juce::File (copy).deleteFile();
            a.result = juce::Result::fail (Texts::StrWriteFailed);
            return a;
        }

        session.tool.blhostRun ("keep", "524288");
        juce::File (copy).deleteFile();
        session.pause (235);

        report (Texts::StrVerifying, 2);
        // A file left by an earlier run must not pass for this read-back.
        readBack.deleteFile();
        if (session.tool.blhostRun ("read", readBack.getFullPathName(), juce::String (size)) < 1)
            a.result = juce::Result::fail (Texts::StrCheckFailed);
        else if (readBack.existsAsFile())
        {
            // The read-back holds size bytes, so its digest equals imageDigest when the device
            // returned the image unchanged.
            if (digestForBytes (loadBinFile (readBack.getFullPathName())) != imageDigest)
            {
                a.result = juce::Result::fail (Texts::StrWrongData);
                a.mismatch = true;
            }
            session.pause (470);
        }
        else
            a.result = juce::Result::fail (Texts::StrCheckFileMissing);
        readBack.deleteFile();
        return a;
    }

    void neutralise() { session.tool.blhostRun ("erase", "4096"); }

    void report (const char* heading, int quarter)
    {
        if (progress != nullptr)
        {
            progress->setHeading (heading);
            progress->setStepProgress (4, quarter, 4);
        }
    }

private:
    UpgradeSession& session;
    TransferProgress* progress;
};
} // namespace

juce::File readBackFileFor (const juce::File& image, const juce::File& cachesFolder)
{
    return cachesFolder.getChildFile (localFolder).getChildFile (image.getFileNameWithoutExtension() + ".dat");
}

juce::Result writeFirmware (UpgradeSession& session, const juce::String& imagePath, bool m1Layout, int retriesLeft,
                            TransferProgress* progress)
{
    const juce::File image (juce::File::isAbsolutePath (imagePath) ? imagePath : juce::String());
    if (imagePath.isEmpty() || ! image.exists())
        return juce::Result::fail (Texts::StrNoFirmwareFile);
    Bytes bytes;
    if (const auto loaded = loadImage (image, bytes); loaded.failed())
        return loaded;
    const auto size = (juce::int64) bytes.size();
    if (size < minToolImageBytes || size > maxToolImageBytes)
        return juce::Result::fail (Texts::StrWrongSize);
    const auto imageDigest = digestForBytes (bytes);

    Pass pass (session, progress);
    // At most retriesLeft + 1 passes run. With retriesLeft 1, a mismatch on attempt 0 retries in
    // the other layout, and a mismatch on attempt 1 ends the loop.
    for (int attempt = 0;; ++attempt)
    {
        const auto a = pass.run (image, imageDigest, m1Layout, attempt == 0);
        if (a.result.wasOk())
        {
            pass.report (Texts::StrResetting, 3);
            const bool reset = session.tool.blhostRun ("reset", "524288") >= 1;
            // Cleared whether or not the reset reported success, so closing does not reset again.
            session.resetOnClose = false;
            pass.report (Texts::StrResetting, 4);
            return reset ? juce::Result::ok() : juce::Result::fail (Texts::StrResetFailed);
        }
        if (a.mismatch && session.knobs.retryOtherLayout && attempt < retriesLeft)
        {
            m1Layout = ! m1Layout;
            session.pause (235);
            continue;
        }
        // Untouched on the first pass: the device still holds its old image and is reset when the
        // wizard closes. Anything else leaves it erased at the start, waiting in its bootloader.
        if (a.untouched && attempt == 0)
            return a.result;
        // An untouched later pass still follows a pass that wrote, so it is neutralised too.
        if (! a.neutralised)
            pass.neutralise();
        session.resetOnClose = false;
        return a.result;
    }
}
} // namespace korvel
