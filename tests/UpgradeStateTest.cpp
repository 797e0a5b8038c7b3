#include "support/FirmwareTestSupport.h"

#include "firmware/UpgradeRunner.h"
#include "sim/ScriptedUpgradeUi.h"

#include <juce_events/juce_events.h>

using namespace arvix;

namespace
{
class UpgradeState : public KorvelTest::FirmwareTest
{
protected:
    UpgradeRunner& open (int pid, bool download)
    {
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

    std::vector<bool> enabled() const
    {
        std::vector<bool> e;
        for (int i = 0; i < 5; ++i)
            e.push_back (steps->isStepButtonEnabled (i));
        return e;
    }

    NsDorna::sim::ScriptedUpgradeUi ui;
    std::unique_ptr<UpgradeSession> session;
    std::unique_ptr<UpgradeRunner> steps;
};
} // namespace

TEST_F (UpgradeState, OpeningSetsTheWizardsFlags)
{
    open (2054, false);
    const auto& s = *session;
    EXPECT_TRUE (s.catalogue.blhostQ);
    EXPECT_TRUE (s.catalogue.bAuto);
    EXPECT_FALSE (s.catalogue.bTest_fwug);
    EXPECT_FALSE (s.bEsc);
    EXPECT_TRUE (s.bForAnyArvix);
    EXPECT_EQ (s._num_UpgradeSuccess.load(), 0);
    EXPECT_FALSE (s.g_downloadQ);
    EXPECT_EQ (s.tool.getToolPath(), "/none/blhost");
    EXPECT_EQ (s.catalogue.g_forTargetDeviceQ.load(), 0);
    EXPECT_EQ (steps->getHeading(), "Upgrade Progress");

    open (2090, true);
    EXPECT_FALSE (session->catalogue.blhostQ);
    EXPECT_FALSE (session->catalogue.bAuto); // only bootloader-tool products switch it on
    EXPECT_TRUE (session->g_downloadQ);
}

// Two upgrades at once share nothing: modes, flags, tool and catalogue rows are each session's own.
TEST_F (UpgradeState, SessionsAreIndependent)
{
    auto a = makeSession (2054, true, "/a/blhost");
    auto b = makeSession (2090, false, "/b/blhost");
    a->bEsc = true;
    a->catalogue.bTest_fwug = true;
    a->catalogue.addProduct ({ 2091, "Arvix Test", "arvix test*", {} });
    a->setFirmwareFilePath ("/a/dorna_v1.07.bin");
    a->status.set (a->status.connectBit);

    EXPECT_FALSE (b->bEsc);
    EXPECT_FALSE (b->catalogue.bTest_fwug);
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
    EXPECT_EQ (session->_num_UpgradeSuccess.load(), 1); // step 4 reached in automatic mode

    steps->setPartialProgress2 (4, 250, 1000);
    EXPECT_DOUBLE_EQ (steps->getProgress(), 0.85);

    session->protectUiQ = true;
    EXPECT_EQ (enabled(), std::vector<bool> (5, false));
    session->protectUiQ = false;
}

// Step 5's writing is told to the window in whole percents, each once (the scripted window says one in
// every tenth).
TEST_F (UpgradeState, TransferProgressIsToldInWholePercents)
{
    open (2054, true);
    juce::StringArray told;
    ui.onEvent = [&] (const juce::String& line) { told.add (line); };
    for (juce::int64 done : { 0, 1, 501, 502, 600, 1100, 5003, 5003 })
        steps->setPartialProgress2 (4, done, 5003);
    EXPECT_EQ (told, (juce::StringArray { "written 0%", "written 10%", "written 21%", "written 100%" }));
    steps->setPartialProgress2 (3, 1, 2); // another step's part is not the writing
    EXPECT_EQ (told.size(), 4);
}

TEST_F (UpgradeState, TitleCarriesTheModeMarks)
{
    open (2054, true);
    auto& s = *session;
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade");
    steps->SetTitle ("Dorna");
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade: Dorna");
    steps->SetTitle ({});

    EXPECT_TRUE (steps->toggleDownload());
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade [M]");
    EXPECT_FALSE (steps->getDownloadQ());
    steps->toggleDownload();
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade");
    EXPECT_TRUE (steps->getDownloadQ());

    steps->toggleTest();
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade.");
    steps->toggleTest();

    steps->toggleSerial();
    s._num_UpgradeSuccess = 3;
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade[3/20]");
    steps->escape(); // Escape also leaves serial mode
    EXPECT_FALSE (s.bSerial);
    EXPECT_TRUE (s.bEsc);
    steps->toggleSerial();
    EXPECT_FALSE (s.bEsc);

    const bool autoBefore = s.catalogue.bAuto;
    steps->toggleAuto();
    EXPECT_NE (s.catalogue.bAuto.load(), autoBefore);
    const bool anyBefore = s.bForAnyArvix;
    steps->toggleAnyArvix();
    EXPECT_NE (s.bForAnyArvix.load(), anyBefore);
}
