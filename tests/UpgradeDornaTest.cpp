/*
 * Drives the firmware upgrade runner end to end against a simulated device, its bootloader and
 * tool (boot), and, in DornaWithServer, a loopback HTTP server that serves a firmware catalogue
 * and images. Each test prepares the device and the files, builds the runner with makeSteps, calls
 * run, and then inspects what the scripted window recorded (events and message boxes), the tool's
 * command log and the simulated flash. MissingDorna leaves a runner waiting in step 1, so that
 * Escape and shutdown can be timed. Several tests start over within one fixture by calling
 * startDorna again.
 */
#include "support/MessagePump.h"
#include "support/Environment.h"
#include "support/UpgradeFixture.h"


using namespace korvel;
using korvel::test::DornaUpgradeTest;
using korvel::test::LoopbackHttpServer;
using korvel::test::patternImage;

namespace
{
// Text of the box shown after a successful upgrade: the title and the message, joined by a colon
// and a space.
const juce::String upgraded = juce::String (Texts::StrSucceededTitle) + ": " + Texts::StrUpgraded;

// One firmware element per version, all for pid 2054, each naming an image path that serve
// publishes.
juce::String catalogue (std::initializer_list<const char*> versions)
{
    juce::String xml ("<firmwares>");
    for (auto v : versions)
        xml << "<firmware pid=\"2054\" name=\"Dorna\" version=\"" << v << "\" fw=\"dorna/dorna_v" << v << ".bin\"/>";
    return xml + "</firmwares>";
}

// The Dorna's catalogue on a loopback server, with an image for every version.
class DornaWithServer : public DornaUpgradeTest
{
protected:
    void serve (std::initializer_list<const char*> versions)
    {
        server.serveText ("/firmware.xml", catalogue (versions));
        // Seeds count up from 1 in the order given, so the first version listed gets patternImage
        // (5000, 1). Tests tell which image was flashed by that digest.
        uint8_t seed = 1;
        for (auto v : versions)
        {
            const auto image = patternImage (5000, seed++);
            server.serveBytes ("/dorna/dorna_v" + juce::String (v) + ".bin", { image.data(), image.size() });
        }
        // Points the upgrade's firmware URL at this server.
        korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    }

    korvel::test::LoopbackHttpServer server;
};
} // namespace

TEST_F (DornaUpgradeTest, OneStartRunsAllFiveSteps)
{
    const auto image = writeImage ("dorna_v1.07.bin", 6000);
    ui.fileToPick = image;
    makeSteps (false);
    // Automatic mode is on from the start, which lets this single run go through every step.
    EXPECT_TRUE (session->catalogue.automaticMode);
    run();

    ASSERT_TRUE (ui.hasFinished());
    EXPECT_TRUE (ui.getFinalResult().wasOk()) << ui.getFinalResult().getErrorMessage();
    EXPECT_EQ (boxTexts(), juce::StringArray (upgraded));
    EXPECT_EQ (ui.getEvents()[0], "step 1 Start");
    EXPECT_TRUE (ui.getEvents().contains ("step 5 Upgrade"));
    // The first 6000 bytes of flash match the pattern of the picked file.
    EXPECT_EQ (boot->flashDigest (6000), digestForBytes (patternImage (6000)));
    EXPECT_EQ (dorna->getUpgradeRequests(), 1);
    EXPECT_TRUE (dorna->isPluggedIn());
    // A completed upgrade leaves no device to restart on close and returns the current step to -1.
    EXPECT_FALSE (session->resetOnClose);
    EXPECT_EQ (steps->getCurrentStep(), -1);
    EXPECT_EQ (session->successfulUpgrades.load(), 1);
    // A file the user picked is never deleted.
    EXPECT_TRUE (image.existsAsFile());
}

TEST_F (DornaWithServer, DownloadsTheNewImageAndRemovesOnlyThatFile)
{
    serve ({ "1.07", "1.06" });
    makeSteps (true);
    run();
    ASSERT_TRUE (ui.getFinalResult().wasOk()) << ui.getFinalResult().getErrorMessage();
    EXPECT_TRUE (ui.getEvents().contains ("firmware Dorna V1.07 (automatic)")) << ui.getEvents().joinIntoString ("\n");
    // 1.07 was listed first and got seed 1, so this digest shows the newer version was flashed
    // rather than the 1.06 image.
    EXPECT_EQ (boot->flashDigest (5000), digestForBytes (patternImage (5000, 1)));
    // The downloaded image is deleted from the cache after the upgrade, unlike a picked file.
    EXPECT_FALSE (caches().getChildFile ("dorna_v1.07.bin").exists());
}

// An up-to-date device is never written without the user asking for it.
TEST_F (DornaWithServer, UpToDateDeviceIsNotWrittenAgain)
{
    startDorna ("Dorna V1.07");
    serve ({ "1.06", "1.07" });
    makeSteps (true);
    // A stale file path must not lead to a write when the catalogue's newest version equals the
    // device's.
    session->setFirmwareFilePath (writeImage ("dorna_v1.05.bin", 6000).getFullPathName()); // left from an earlier run
    run();
    EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrUpToDate));
    EXPECT_FALSE (ui.hasFinished());
    EXPECT_EQ (toolCommands ("write-memory"), 0);
    // The run stops with the current step at 2 and nothing written.
    EXPECT_EQ (steps->getCurrentStep(), 2);

    // One entry of the same version: offered, not taken by itself.
    startDorna ("Dorna V1.07");
    serve ({ "1.07" });
    // The scripted window declines the offered firmware and records this as "firmware cancelled".
    ui.acceptFirmware = false;
    makeSteps (true);
    run();
    EXPECT_TRUE (ui.getEvents().contains ("firmware cancelled"));
    EXPECT_EQ (toolCommands ("write-memory"), 0);

    // Accepting the same offer writes it exactly once.
    ui.acceptFirmware = true;
    makeSteps (true);
    run();
    EXPECT_TRUE (ui.getFinalResult().wasOk());
    EXPECT_EQ (toolCommands ("write-memory"), 1);
}

// In automatic mode a failed catalogue or image download is said, with its reason, before the file
// chooser is offered; a cancelled chooser leaves no download notice in the title, and nothing is written.
TEST_F (DornaWithServer, AFailedDownloadIsSaidBeforeTheFileChooser)
{
    juce::StreamingSocket closed;
    // Binding to port 0 yields a free local port; closing it right away leaves a URL where nothing
    // listens.
    closed.createListener (0, "127.0.0.1");
    const auto nobody = "http://127.0.0.1:" + juce::String (closed.getBoundPort()) + "/";
    closed.close();

    const struct { const char* what; const char* message; const char* reason; } cases[] = {
        { "server unreachable", Texts::StrServerUnavailable, "no connection to 127.0.0.1" },
        { "catalogue unreadable", Texts::StrServerError, "cannot be read: it is not well-formed XML" },
        { "image missing", Texts::StrDownloadFailed, "HTTP status 404 for " },
        { "image too large", Texts::StrDownloadFailed, "more than the 2097151 allowed" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startDorna();
        const juce::String what (c.what);
        serve ({ "1.08" });
        if (what == "server unreachable")
            korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", nobody.toRawUTF8());
        else if (what == "catalogue unreadable")
            server.serveText ("/firmware.xml", "<firmwares><firmware pid=\"2054\"");
        else if (what == "image missing")
            server.serveText ("/dorna/dorna_v1.08.bin", "gone", 404);
        else
        {
            LoopbackHttpServer::Response big;
            // 0x200000 is 2097152 bytes, one more than the 2097151 named in the expected reason.
            big.body.setSize (0x200000, true);
            server.serve ("/dorna/dorna_v1.08.bin", big);
        }

        // An empty File makes the scripted chooser cancel, which it records as "file cancelled".
        ui.fileToPick = juce::File();
        makeSteps (true);
        run();
        // The box shows the message, an empty line and the reason.
        const auto events = ui.getEvents();
        int said = -1;
        // Finds the first box whose text starts with the title, the message and two spaces; the
        // reason comes later in the same event.
        for (int i = 0; i < events.size() && said < 0; ++i)
            if (events[i].startsWith ("box " + juce::String (Texts::StrUpgradeTitle) + ": " + c.message + "  "))
                said = i;
        const auto chooser = events.indexOf ("file cancelled");
        ASSERT_GE (said, 0) << events.joinIntoString ("\n");
        EXPECT_TRUE (events[said].contains (c.reason)) << events[said];
        // The chooser must come directly after the message, never before it.
        EXPECT_EQ (chooser, said + 1) << events.joinIntoString ("\n");
        EXPECT_EQ (steps->getTitle(), "Firmware Upgrade");
        EXPECT_EQ (toolCommands ("write-memory"), 0);
    }

    // The file chosen after the message is written.
    startDorna();
    serve ({ "1.08" });
    server.serveText ("/dorna/dorna_v1.08.bin", "gone", 404);
    ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
    makeSteps (true);
    run();
    EXPECT_TRUE (ui.getFinalResult().wasOk()) << ui.getEvents().joinIntoString ("\n");
    EXPECT_EQ (boot->flashDigest (6000), digestForBytes (patternImage (6000)));
}

TEST_F (DornaUpgradeTest, RefusalsComeBeforeAnythingReachesTheDevice)
{
    const auto missingTool = folder.getChildFile ("no/blhost").getFullPathName();
    // The first case has no tool at the given path, and the box lists that path. The second has a
    // working tool but a CPU model that the runner refuses.
    const struct { const char* cpu; bool tool; juce::String message; } cases[] = {
        // Which tool is needed and where it was looked for.
        { "", false, juce::String (Texts::StrNoTool) + "\n\n" + Texts::StrToolNeeded + "\n\nLooked for it at:\n- " + missingTool + "\n\n"
                         + Texts::StrToolHowToLocate },
        { "Apple M2 Pro", true, Texts::StrM2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
        makeSteps (false, 2054, c.tool ? boot->toolPath() : missingTool);
        session->knobs.cpuModelOverride = c.cpu;
        run();
        EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + c.message));
        EXPECT_EQ (dorna->getUpgradeRequests(), 0);
        // An empty tool log shows the tool was never run, so nothing reached the device.
        EXPECT_TRUE (boot->commandLog().isEmpty());
        EXPECT_EQ (steps->getCurrentStep(), -1);
    }
}

TEST_F (DornaUpgradeTest, ABootloaderAnsweringBeforeTheRequestStopsTheUpgrade)
{
    // Another device sits in a bootloader the tool reaches.
    boot->stateFolder().getChildFile ("bootloader").create();
    ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
    makeSteps (false);
    run();
    EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrConnectOnlyOne));
    EXPECT_EQ (dorna->getUpgradeRequests(), 0);
    // Neither a write nor an erase was issued.
    EXPECT_EQ (toolCommands ("write-memory") + toolCommands ("erase"), 0);
    EXPECT_FALSE (session->resetOnClose);
}

TEST_F (DornaUpgradeTest, ADornaAlreadyInItsBootloaderIsRestartedFirst)
{
    // The device starts in its bootloader; the runner restarts it first and still completes the
    // upgrade.
    boot->enterBootloader();
    ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
    makeSteps (false);
    run();
    EXPECT_TRUE (ui.getFinalResult().wasOk()) << boxTexts().joinIntoString ("\n");
    EXPECT_EQ (boot->flashDigest (6000), digestForBytes (patternImage (6000)));

    // One that does not come back after the restart: the wait ends and says what to do.
    boot->setFault ("no-return");
    boot->enterBootloader();
    makeSteps (false);
    run();
    EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrNoReturn));
    EXPECT_FALSE (ui.hasFinished());
}

// Every fault of the tool or the device ends with its message and a device that is either restarted or
// waiting, erased at the start, in its bootloader.
TEST_F (DornaUpgradeTest, FaultSwitchesEndClearly)
{
    const juce::String failed = juce::String (Texts::StrFailedTitle) + ": ";
    const juce::String powerCycle = juce::String (Texts::StrSucceededTitle) + ": " + Texts::StrUpgradedPowerCycle;
    // erased marks the faults that strike after the erase, where the device must be found in its
    // bootloader with its flash erased.
    const struct { const char* fault; juce::String box; bool erased; } cases[] = {
        { "erase-fails", failed + Texts::StrEraseFailed, false }, // refused: the old image stays
        { "no-status:write-memory", failed + Texts::StrWriteFailed, true },
        { "wrong-readback", failed + Texts::StrWrongData, true },
        { "no-status", failed + Texts::StrCannotEnterPoll, false }, // nothing answers: nothing written
        { "reset-fails", powerCycle, false },
        { "no-return", powerCycle, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        startDorna();
        boot->setFault (c.fault);
        ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
        makeSteps (false);
        run();
        const auto boxes = boxTexts();
        ASSERT_FALSE (boxes.isEmpty());
        // For no-status the refusal is the first box, under the upgrade title rather than the
        // failed title; every other fault is judged by its last box.
        if (juce::String (c.fault) == "no-status")
            EXPECT_EQ (boxes[0], juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrCannotEnterPoll);
        else
            EXPECT_EQ (boxes[boxes.size() - 1], c.box);
        EXPECT_FALSE (boxes.contains (upgraded));
        if (c.erased)
        {
            EXPECT_TRUE (boot->isInBootloader());
            const auto flash = loadBinFile (boot->flashFile().getFullPathName());
            ASSERT_GE (flash.size(), 4096u);
            // Erased flash reads 0xFF, which is checked over the first 4096 bytes.
            EXPECT_TRUE (std::all_of (flash.begin(), flash.begin() + 4096, [] (uint8_t b) { return b == 0xFF; }));
        }
    }
}

TEST_F (DornaUpgradeTest, APickedImageOfAnotherModelIsRefused)
{
    ui.fileToPick = writeImage ("other_v1.07.bin", 6000);
    makeSteps (false);
    run();
    EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrNotMatching));
    EXPECT_EQ (toolCommands ("erase"), 0);
    EXPECT_FALSE (ui.hasFinished());
}

namespace
{
// Step 1 waiting, at the device's own pace, for a Dorna that is not there.
class MissingDorna : public DornaUpgradeTest
{
protected:
    void startWaiting()
    {
        // A scale of 1.0 keeps the step's waits at full length, so step 1 is still waiting when
        // the test acts.
        waitScale = 1.0;
        dorna->unplug();
        makeSteps (false);
        ASSERT_TRUE (steps->runStep (1));
        // Pumps messages until the title shows either waiting text, which means the runner has
        // reached its wait.
        ASSERT_TRUE (korvel::test::pumpUntil ([this] {
            const auto title = steps->getTitle();
            return title.contains (Texts::StrWaitingTarget) || title.contains (Texts::StrWaitingMidiTarget);
        })) << steps->getTitle();
        ASSERT_TRUE (steps->isRunning());
    }
};
} // namespace

TEST_F (MissingDorna, EscapeEndsTheWaitAndIsForgottenByTheNextRun)
{
    startWaiting();
    EXPECT_FALSE (steps->canClose());
    const auto pressed = juce::Time::getMillisecondCounter();
    steps->escape();
    steps->waitUntilIdle();
    // Escape must end the wait within 2.5 seconds.
    EXPECT_LT (juce::Time::getMillisecondCounter() - pressed, 2500u);
    EXPECT_TRUE (steps->canClose());
    EXPECT_FALSE (ui.hasFinished());

    // A run started after an Escape is not cancelled by it.
    session->knobs.waitScale = 0.1;
    dorna->plugIn();
    ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
    // escapePressed is left set, as it would be after an Escape; the new run must still finish.
    session->escapePressed = true;
    run();
    EXPECT_TRUE (ui.getFinalResult().wasOk()) << boxTexts().joinIntoString ("\n");
}

TEST_F (DornaUpgradeTest, ClosingRestartsADeviceLeftInItsBootloader)
{
    makeSteps (false);
    // With automatic mode switched off, each run call performs only the step it names: run (1)
    // leaves the current step at 0, and run (2) leaves it at 1.
    steps->toggleAuto();
    run (1);
    EXPECT_EQ (steps->getCurrentStep(), 0) << ui.getEvents().joinIntoString ("\n");
    run (2);
    EXPECT_EQ (steps->getCurrentStep(), 1);
    EXPECT_TRUE (boot->isInBootloader());
    // Step 2 leaves the device in its bootloader, so resetOnClose is set.
    EXPECT_TRUE (session->resetOnClose);

    // Destroying the runner issues the tool's reset as its last command and clears the flag.
    steps.reset();
    EXPECT_EQ (boot->commandLog()[boot->commandLog().size() - 1], "-u -- reset");
    EXPECT_FALSE (boot->isInBootloader());
    EXPECT_FALSE (session->resetOnClose);
}

TEST_F (MissingDorna, ShuttingDownEndsTheWait)
{
    startWaiting();
    const auto started = juce::Time::getMillisecondCounter();
    steps.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2500u);
}

TEST_F (DornaUpgradeTest, ClosingDuringAWriteWaitsForItsEnd)
{
    ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
    makeSteps (false);
    ASSERT_TRUE (steps->runStep (1));
    // Waits up to 10 s until the erase has been issued, which places the close in the middle of a
    // write.
    ASSERT_TRUE (korvel::test::pumpUntil ([this] { return toolCommands ("flash-erase-region") > 0; }, 10000));
    ASSERT_EQ (toolCommands ("flash-erase-region"), 1);

    // Destruction waits for the write to complete: the full image is in flash and one reset
    // follows.
    steps.reset();
    EXPECT_EQ (boot->flashDigest (6000), digestForBytes (patternImage (6000)));
    EXPECT_EQ (toolCommands ("reset"), 1);
    EXPECT_FALSE (boot->isInBootloader());
}

// Serial mode starts over for the next unit after each success, until Escape.
TEST_F (DornaUpgradeTest, SerialModeUpgradesUnitAfterUnit)
{
    ui.fileToPick = writeImage ("dorna_v1.07.bin", 6000);
    makeSteps (false);
    steps->toggleSerial();
    int upgrades = 0;
    // Escape is pressed from within the second success event, so the loop stops after two units.
    ui.onEvent = [&] (const juce::String& line) {
        if (line == "upgrade ok" && ++upgrades == 2)
            steps->escape();
    };
    run();
    EXPECT_EQ (upgrades, 2);
    EXPECT_EQ (session->successfulUpgrades.load(), 2);
    // No success box between units; Escape left serial mode before the second one's.
    EXPECT_EQ (boxTexts(), juce::StringArray (upgraded));
    EXPECT_EQ (toolCommands ("write-memory"), 2);
}
