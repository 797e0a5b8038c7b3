#include "ToolTransfer.h"
#include "CacheFolder.h"
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "ImageFiles.h"
#include "ToolRunner.h"

namespace arvix
{
namespace
{
const juce::String localFolder ("local/");

struct Attempt
{
    juce::Result result = juce::Result::ok();
    bool mismatch = false;    // the read-back differed from the image
    bool neutralised = false; // the 4096-byte erase already ran
    bool untouched = false;   // nothing was sent to the device in this pass
};

void neutralise() { blhostRun ("erase", "4096"); }

// One pass: tool copy, erase, write, read back, compare.
Attempt writeOnce (const juce::File& image, int imageDigest, bool m1Layout, bool firstPass)
{
    Attempt a;
    const auto size = image.getSize();
    const auto readBack = readBackFileFor (image);
    const auto copy = m1Layout ? saveFwIntoM1Fmt (image.getFullPathName(), "_M1", localFolder)
                               : saveFwToStdPath (image.getFullPathName(), "_", localFolder);
    if (copy.isEmpty())
    {
        a.result = juce::Result::fail (Texts::StrCannotCreate);
        a.untouched = true;
        return a;
    }
    if (firstPass && bEsc)
    {
        juce::File (copy).deleteFile();
        a.result = juce::Result::fail (Texts::StrCancelled);
        a.untouched = true;
        return a;
    }

    if (blhostRun ("erase", juce::String (size + 4096)) < 1)
    {
        neutralise();
        juce::File (copy).deleteFile();
        a.result = juce::Result::fail (Texts::StrEraseFailed);
        a.neutralised = true;
        return a;
    }

    const auto written = blhostRun ("write", copy);
    if (written == -1)
    {
        juce::File (copy).deleteFile();
        a.result = juce::Result::fail (Texts::StrWriteFailed);
        return a;
    }

    blhostRun ("keep", "524288");
    juce::File (copy).deleteFile();
    juce::Thread::sleep (scaledMs (235));

    // A file left by an earlier run must not pass for this read-back.
    readBack.deleteFile();
    if (blhostRun ("read", readBack.getFullPathName(), juce::String (size)) < 1)
        a.result = juce::Result::fail (Texts::StrCheckFailed);
    else if (readBack.existsAsFile())
    {
        if (digestForBytes (loadBinFile (readBack.getFullPathName())) != imageDigest)
        {
            a.result = juce::Result::fail (Texts::StrWrongData);
            a.mismatch = true;
        }
        juce::Thread::sleep (scaledMs (470));
    }
    else
        a.result = juce::Result::fail (Texts::StrCheckFileMissing);
    readBack.deleteFile();
    return a;
}
} // namespace

juce::File readBackFileFor (const juce::File& image)
{
    return cachesFolder().getChildFile (localFolder).getChildFile (image.getFileNameWithoutExtension() + ".dat");
}

juce::Result writeFirmware (const juce::String& imagePath, bool m1Layout, int retriesLeft)
{
    const juce::File image (juce::File::isAbsolutePath (imagePath) ? imagePath : juce::String());
    if (imagePath.isEmpty() || ! image.existsAsFile())
        return juce::Result::fail (Texts::StrNoFirmwareFile);
    const auto size = image.getSize();
    if (size < minToolImageBytes || size > maxToolImageBytes)
        return juce::Result::fail (Texts::StrWrongSize);
    const auto imageDigest = digestForBytes (loadBinFile (image.getFullPathName()));

    for (int pass = 0;; ++pass)
    {
        const auto a = writeOnce (image, imageDigest, m1Layout, pass == 0);
        if (a.result.wasOk())
        {
            const bool reset = blhostRun ("reset", "524288") >= 1;
            bToReset = false;
            return reset ? juce::Result::ok() : juce::Result::fail (Texts::StrResetFailed);
        }
        if (a.mismatch && g_layoutRetryQ && pass < retriesLeft)
        {
            m1Layout = ! m1Layout;
            juce::Thread::sleep (scaledMs (235));
            continue;
        }
        // Untouched on the first pass: the device still holds its old image and is reset when the
        // wizard closes. Anything else leaves it erased at the start, waiting in its bootloader.
        if (a.untouched && pass == 0)
            return a.result;
        if (! a.neutralised)
            neutralise();
        bToReset = false;
        return a.result;
    }
}
} // namespace arvix
