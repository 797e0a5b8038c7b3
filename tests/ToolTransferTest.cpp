#include "support/FirmwareTestSupport.h"

#include "firmware/FirmwareTexts.h"
#include "firmware/ToolTransfer.h"
#include "sim/SimDornaBootloader.h"

#include <sys/stat.h>

using namespace korvel;
using korvel::sim::SimDorna;
using korvel::sim::SimDornaBootloader;

namespace
{
// A Dorna sitting in its bootloader, reached through the stand-in tool.
class ToolTransfer : public korvel::test::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        dorna = std::make_unique<SimDorna> (ports);
        boot = std::make_unique<SimDornaBootloader> (*dorna);
        ASSERT_TRUE (boot->isUsable()) << SimDornaBootloader::standInProgram().getFullPathName();
        session = makeSession (2054, false, boot->toolPath());
        boot->enterBootloader();
        // Set so that each test can see whether writeFirmware clears it: a finished write leaves
        // the flag off, while a refusal or a cancel leaves it on.
        session->resetOnClose = true;
        image = writeImage ("dorna_v1.07.bin", 6000);
    }

    void TearDown() override
    {
        session.reset();
        boot.reset();
        dorna.reset();
        FirmwareTest::TearDown();
    }

    // Picks log lines by substring, so "4096" also matches any line whose address or size contains
    // those digits.
    juce::StringArray commandsNamed (const juce::String& word) const
    {
        juce::StringArray found;
        for (const auto& line : boot->commandLog())
            if (line.contains (word))
                found.add (line);
        return found;
    }

    // True when the first 4096 bytes of the flash file are all 0xFF. A flash file shorter than
    // that counts as not erased.
    bool startErased() const
    {
        const auto flash = loadBinFile (boot->flashFile().getFullPathName());
        return flash.size() >= 4096 && std::all_of (flash.begin(), flash.begin() + 4096, [] (uint8_t b) { return b == 0xFF; });
    }

    // Every test writes through the same session with the same last two arguments, so only the
    // file changes.
    juce::Result write (const juce::File& file) { return writeFirmware (*session, file.getFullPathName(), false, 1); }

    std::unique_ptr<SimDorna> dorna;
    std::unique_ptr<SimDornaBootloader> boot;
    std::unique_ptr<UpgradeSession> session;
    juce::File image;
};
} // namespace

TEST_F (ToolTransfer, WritesReadsBackAndResets)
{
    const auto result = write (image);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (boot->flashDigest (6000), digestForBytes (korvel::test::patternImage (6000)));
    EXPECT_FALSE (session->resetOnClose);
    EXPECT_FALSE (boot->isInBootloader());

    const auto log = boot->commandLog();
    // A good write is exactly five commands: erase, write, a get-property probe, read-back, reset.
    // The erase covers 10096 bytes for this 6000-byte image.
    ASSERT_EQ (log.size(), 5) << log.joinIntoString ("\n");
    EXPECT_EQ (log[0], "-u -t 5000 -- flash-erase-region 0x60010000 10096");
    // The tool is given a copy named with a trailing underscore in the cache folder, not the
    // image's own path.
    EXPECT_EQ (log[1], "-u -- write-memory 0x60010000 " + caches().getChildFile ("local/dorna_v1.07_.bin").getFullPathName());
    EXPECT_EQ (log[2], "-u -- get-property 1");
    EXPECT_EQ (log[3], "-u -- read-memory 0x60010000 6000 " + readBackFileFor (image, caches()).getFullPathName());
    EXPECT_EQ (log[4], "-u -- reset");
    // The tool's copy and the read-back are gone; the image itself stays.
    EXPECT_EQ (caches().getChildFile ("local").getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_TRUE (image.existsAsFile());
}

TEST_F (ToolTransfer, ImagesOfAWrongSizeAreRefusedBeforeAnythingIsErased)
{
    // Both sizes are refused with StrWrongSize. The empty log checked below shows that no command
    // ran for either size, the FIFO, or the missing file.
    for (size_t size : { (size_t) 511, (size_t) 1048577 })
    {
        const auto file = writeImage ("dorna_v9.00.bin", size);
        EXPECT_EQ (write (file).getErrorMessage(), Texts::StrWrongSize) << size;
    }
    EXPECT_EQ (write (folder.getChildFile ("none.bin")).getErrorMessage(), Texts::StrNoFirmwareFile);
    EXPECT_EQ (writeFirmware (*session, {}, false, 1).getErrorMessage(), Texts::StrNoFirmwareFile);
    // A FIFO in place of the image is refused at once, not waited on.
    const auto fifo = folder.getChildFile ("dorna_v9.01.bin");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // Waiting on a FIFO would block until a writer appeared, so it is refused with a message that
    // names it.
    EXPECT_TRUE (write (fifo).getErrorMessage().contains ("FIFO"));
    EXPECT_TRUE (boot->commandLog().isEmpty());
    EXPECT_TRUE (session->resetOnClose);
}

// Every failure after the erase has begun leaves the start of the image erased, so the half-written
// image never runs; the device waits in its bootloader for another try.
TEST_F (ToolTransfer, FailuresLeaveTheDeviceNeutral)
{
    // Each fault is switched on for one write and off again. The faults cover the erase, a missing
    // status after each kind of command, a read-back that differs, and a read-back file that never
    // appears.
    const struct { const char* fault; const char* message; } cases[] = {
        { "erase-fails", Texts::StrEraseFailed },
        { "no-status:flash-erase-region", Texts::StrEraseFailed },
        { "no-status:write-memory", Texts::StrWriteFailed },
        { "no-status:read-memory", Texts::StrCheckFailed },
        { "wrong-readback", Texts::StrWrongData },
        { "no-readback-file", Texts::StrCheckFileMissing },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        boot->setFault (c.fault);
        session->resetOnClose = true;
        const auto result = write (image);
        boot->setFault (c.fault, false);
        EXPECT_EQ (result.getErrorMessage(), c.message);
        const auto log = boot->commandLog();
        // Whatever failed, the last command is a 4096-byte erase at the start, and no reset
        // follows, so the device stays in its bootloader.
        EXPECT_EQ (log[log.size() - 1], "-u -t 5000 -- flash-erase-region 0x60010000 4096");
        EXPECT_TRUE (commandsNamed ("reset").isEmpty());
        EXPECT_FALSE (session->resetOnClose);
        EXPECT_TRUE (boot->isInBootloader());
        // Deleting the log lets the next case read only its own commands.
        boot->stateFolder().getChildFile ("commands.log").deleteFile();
    }
}

TEST_F (ToolTransfer, AStaleReadBackIsNeverTakenForTheCheck)
{
    // A read-back of exactly this image from an earlier run lies where the tool would write it.
    ASSERT_TRUE (saveBinFile (readBackFileFor (image, caches()).getFullPathName(), korvel::test::patternImage (6000)));
    boot->setFault ("no-readback-file");
    EXPECT_EQ (write (image).getErrorMessage(), Texts::StrCheckFileMissing);
}

TEST_F (ToolTransfer, AMismatchIsTriedOnceMoreInTheOtherLayout)
{
    session->knobs.retryOtherLayout = true;
    boot->setFault ("wrong-readback");
    EXPECT_EQ (write (image).getErrorMessage(), Texts::StrWrongData);
    const auto writes = commandsNamed ("write-memory");
    // Exactly two writes with the option on: the first under the usual name, the second under the
    // M1 name. A single start erase follows, and the start is left erased.
    ASSERT_EQ (writes.size(), 2);
    EXPECT_TRUE (writes[0].endsWith ("dorna_v1.07_.bin"));
    EXPECT_TRUE (writes[1].endsWith ("dorna_v1.07_M1.bin"));
    EXPECT_EQ (commandsNamed ("4096").size(), 1);
    EXPECT_TRUE (startErased());

    session->knobs.retryOtherLayout = false;
    boot->stateFolder().getChildFile ("commands.log").deleteFile();
    write (image);
    // With the option off the same fault gives a single write.
    EXPECT_EQ (commandsNamed ("write-memory").size(), 1);
}

TEST_F (ToolTransfer, AFailedResetStillCountsAsWritten)
{
    boot->setFault ("reset-fails");
    // A reset that fails is reported, yet the flash holds the new image and resetOnClose is
    // cleared, so the wizard does not try again.
    EXPECT_EQ (write (image).getErrorMessage(), Texts::StrResetFailed);
    EXPECT_EQ (boot->flashDigest (6000), digestForBytes (korvel::test::patternImage (6000)));
    EXPECT_FALSE (session->resetOnClose);
}

TEST_F (ToolTransfer, EscapeBeforeTheEraseChangesNothing)
{
    const auto before = boot->flashDigest (6000);
    session->escapePressed = true;
    EXPECT_EQ (write (image).getErrorMessage(), Texts::StrCancelled);
    EXPECT_TRUE (boot->commandLog().isEmpty());
    EXPECT_EQ (boot->flashDigest (6000), before);
    // Still in its bootloader with the old image: reset when the wizard closes.
    EXPECT_TRUE (session->resetOnClose);
}
