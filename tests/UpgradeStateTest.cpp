/*
 * Tests the upgrade session's state and the state the runner derives from it, with no device
 * involved. It covers the initial flags for each product, the independence of two sessions, which
 * step buttons are enabled and the progress value at each step, the percentages told while
 * writing, and the marks the title gains in each mode. UpgradeState builds a session with
 * makeSession and a runner over it that talks to a scripted window with direct UI threading.
 */
#include "support/FirmwareTestSupport.h"

#include "firmware/UpgradeRunner.h"
#include "sim/ScriptedUpgradeUi.h"

#include <juce_events/juce_events.h>

using namespace korvel;

namespace
{
class UpgradeState : public korvel::test::FirmwareTest
{
protected:
    UpgradeRunner& open (int pid, bool download)
    {
        // The old runner is destroyed before its session is replaced, the same order TearDown
        // keeps.
        steps.reset();
        session = makeSession (pid, download);
        steps = std::make_unique<UpgradeRunner> (*session, ui, UpgradeRunner::UiThreading::direct);
        return *steps;
    }

    void TearDown() override
    {
        steps.reset();
        session.reset();
        FirmwareTest::TearDown();
    }

    // Enabled state of the five step buttons, indexes 0 to 4.
    std::vector<bool> enabled() const
    {
        std::vector<bool> e;
        for (int i = 0; i < 5; ++i)
            e.push_back (steps->isStepButtonEnabled (i));
        return e;
    }

    korvel::sim::ScriptedUpgradeUi ui;
    std::unique_ptr<UpgradeSession> session;
    std::unique_ptr<UpgradeRunner> steps;
};
} // namespace

TEST_F (UpgradeState, OpeningSetsTheWizardsFlags)
{
    open (2054, false);
    const auto& s = *session;
    EXPECT_TRUE (s.catalogue.usesBootloaderTool);
    EXPECT_TRUE (s.catalogue.automaticMode);
    EXPECT_FALSE (s.catalogue.testMode);
    EXPECT_FALSE (s.escapePressed);
    EXPECT_TRUE (s.acceptsAnyMakerProduct);
    EXPECT_EQ (s.successfulUpgrades.load(), 0);
    EXPECT_FALSE (s.downloadsFirmware);
    EXPECT_EQ (s.tool.getToolPath(), "/none/blhost");
    EXPECT_EQ (s.catalogue.catalogueSwitch.load(), 0);
    EXPECT_EQ (steps->getHeading(), "Upgrade Progress");

    open (2090, true);
    EXPECT_FALSE (session->catalogue.usesBootloaderTool);
    EXPECT_FALSE (session->catalogue.automaticMode); // only bootloader-tool products switch it on
    EXPECT_TRUE (session->downloadsFirmware);
}

// Two upgrades at once share nothing: modes, flags, tool and catalogue rows are each session's own.
TEST_F (UpgradeState, SessionsAreIndependent)
{
    auto a = makeSession (2054, true, "/a/blhost");
    auto b = makeSession (2090, false, "/b/blhost");
    a->escapePressed = true;
    a->catalogue.testMode = true;
    // The extra row exists only in a's catalogue; b's lookup of the same name below gives a
    // different pid.
    a->catalogue.addProduct ({ 2091, "Arvix Test", "arvix test*", {} });
    a->setFirmwareFilePath ("/a/dorna_v1.07.bin");
    a->status.set (a->status.connectBit);

    EXPECT_FALSE (b->escapePressed);
    EXPECT_FALSE (b->catalogue.testMode);
    EXPECT_TRUE (b->catalogue.extraProducts.empty());
    EXPECT_EQ (b->getFirmwareFilePath(), "");
    EXPECT_FALSE (b->status.connectBit);
    EXPECT_EQ (a->tool.getToolPath(), "/a/blhost");
    EXPECT_EQ (b->tool.getToolPath(), "/b/blhost");
    EXPECT_EQ ((int) Product::pidFromDeviceName ("Arvix Test 1", a->catalogue), 2091);
    EXPECT_EQ ((int) Product::pidFromDeviceName ("Arvix Test 1", b->catalogue), 2000);
}

TEST_F (UpgradeState, ButtonsFollowTheProgress)
{
    open (2054, true);
    // Progress is (step + 1) / 5, and step -1 gives 0. Each step enables buttons 0 through step +
    // 1, capped at 4. Example: step 2 gives 0.6 and enables buttons 0 to 3.
    const struct { int step; std::vector<bool> enabled; double progress; } cases[] = {
        { -1, { true, false, false, false, false }, 0.0 },
        { 0, { true, true, false, false, false }, 0.2 },
        { 2, { true, true, true, true, false }, 0.6 },
        { 3, { true, true, true, true, true }, 0.8 },
        { 4, { true, true, true, true, true }, 1.0 },
        { -1, { true, false, false, false, false }, 0.0 },
    };
    for (const auto& c : cases)
    {
        steps->updateProgress (c.step);
        EXPECT_EQ (enabled(), c.enabled) << c.step;
        EXPECT_DOUBLE_EQ (steps->getProgress(), c.progress);
    }
    EXPECT_EQ (session->successfulUpgrades.load(), 1); // step 4 reached in automatic mode

    // Step 4 spans 0.8 to 1.0, so 250 of 1000 adds 0.25 × 0.2 = 0.05, giving 0.85.
    steps->setStepProgress (4, 250, 1000);
    EXPECT_DOUBLE_EQ (steps->getProgress(), 0.85);

    // While uiProtected is set, every button is disabled, whatever the step.
    session->uiProtected = true;
    EXPECT_EQ (enabled(), std::vector<bool> (5, false));
    session->uiProtected = false;
}

// Step 5's writing is told to the window in whole percents, each once (the scripted window says one in
// every tenth).
TEST_F (UpgradeState, TransferProgressIsToldInWholePercents)
{
    open (2054, true);
    juce::StringArray told;
    ui.onEvent = [&] (const juce::String& line) { told.add (line); };
    // Percentages are truncated: 501/5003 is 10.01%, told as 10, and 1100/5003 is 21.98%, told as
    // 21. The values 1 and 502 give the same whole percent as the value before them, and the
    // repeated 5003 is told once.
    for (juce::int64 done : { 0, 1, 501, 502, 600, 1100, 5003, 5003 })
        steps->setStepProgress (4, done, 5003);
    EXPECT_EQ (told, (juce::StringArray { "written 0%", "written 10%", "written 21%", "written 100%" }));
    steps->setStepProgress (3, 1, 2); // another step's part is not the writing
    EXPECT_EQ (told.size(), 4);
}

TEST_F (UpgradeState, TitleCarriesTheModeMarks)
{
    open (2054, true);
    auto& s = *session;
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade");
    steps->setWizardTitle ("Dorna");
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade: Dorna");
    steps->setWizardTitle ({});

    // Turning downloads off adds [M] to the title; turning them back on removes it.
    EXPECT_TRUE (steps->toggleDownload());
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade [M]");
    EXPECT_FALSE (steps->getDownloadsFirmware());
    steps->toggleDownload();
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade");
    EXPECT_TRUE (steps->getDownloadsFirmware());

    steps->toggleTest();
    // Test mode appends a bare period.
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade.");
    steps->toggleTest();

    steps->toggleSerial();
    s.successfulUpgrades = 3;
    // Serial mode appends the success count and 20 in brackets, with no space before them.
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade[3/20]");
    steps->escape(); // Escape also leaves serial mode
    EXPECT_FALSE (s.serialMode);
    EXPECT_TRUE (s.escapePressed);
    steps->toggleSerial();
    // Entering serial mode again clears the Escape flag.
    EXPECT_FALSE (s.escapePressed);

    // Only the change is checked, since the starting automatic mode depends on the product.
    const bool autoBefore = s.catalogue.automaticMode;
    steps->toggleAuto();
    EXPECT_NE (s.catalogue.automaticMode.load(), autoBefore);
    const bool anyBefore = s.acceptsAnyMakerProduct;
    steps->toggleAnyArvix();
    EXPECT_NE (s.acceptsAnyMakerProduct.load(), anyBefore);
}
