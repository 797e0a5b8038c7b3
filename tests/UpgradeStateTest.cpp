#include "support/FirmwareTestSupport.h"

#include "device/ProductState.h"
#include "firmware/UpgradeSteps.h"
#include "sim/ScriptedUpgradeUi.h"

#include <juce_events/juce_events.h>

using namespace arvix;

namespace
{
class UpgradeState : public KorvelTest::FirmwareTest
{
protected:
    UpgradeSteps& open (int pid, bool download)
    {
        steps = std::make_unique<UpgradeSteps> (pid, download, ui, UpgradeSteps::Options { "/none/blhost", UpgradeSteps::UiThreading::direct });
        return *steps;
    }

    std::vector<bool> enabled() const
    {
        std::vector<bool> e;
        for (int i = 0; i < 5; ++i)
            e.push_back (steps->isStepButtonEnabled (i));
        return e;
    }

    NsDorna::sim::ScriptedUpgradeUi ui;
    std::unique_ptr<UpgradeSteps> steps;
};
} // namespace

TEST_F (UpgradeState, OpeningSetsTheWizardsFlags)
{
    bTest_fwug = true;
    bEsc = true;
    bForAnyArvix = false;
    _num_UpgradeSuccess = 5;
    open (2054, false);
    EXPECT_TRUE (blhostQ);
    EXPECT_TRUE (bAuto);
    EXPECT_FALSE (bTest_fwug);
    EXPECT_FALSE (bEsc);
    EXPECT_TRUE (bForAnyArvix);
    EXPECT_EQ (_num_UpgradeSuccess.load(), 0);
    EXPECT_FALSE (g_downloadQ);
    EXPECT_EQ (g_blhost, "/none/blhost");
    EXPECT_EQ (g_forTargetDeviceQ, 0);
    EXPECT_EQ (steps->getHeading(), "Upgrade Progress");

    bAuto = false;
    open (2090, true);
    EXPECT_FALSE (blhostQ);
    EXPECT_FALSE (bAuto); // only bootloader-tool products switch it on
    EXPECT_TRUE (g_downloadQ);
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
    EXPECT_EQ (_num_UpgradeSuccess.load(), 1); // step 4 reached in automatic mode

    steps->setPartialProgress2 (4, 250, 1000);
    EXPECT_DOUBLE_EQ (steps->getProgress(), 0.85);

    protectUiQ = true;
    EXPECT_EQ (enabled(), std::vector<bool> (5, false));
    protectUiQ = false;
}

TEST_F (UpgradeState, TitleCarriesTheModeMarks)
{
    open (2054, true);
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
    _num_UpgradeSuccess = 3;
    EXPECT_EQ (steps->getTitle(), "Firmware Upgrade[3/20]");
    steps->escape(); // Escape also leaves serial mode
    EXPECT_FALSE (bSerial);
    EXPECT_TRUE (bEsc);
    steps->toggleSerial();
    EXPECT_FALSE (bEsc);

    const bool autoBefore = bAuto;
    steps->toggleAuto();
    EXPECT_NE (bAuto, autoBefore);
    const bool anyBefore = bForAnyArvix;
    steps->toggleAnyArvix();
    EXPECT_NE (bForAnyArvix, anyBefore);
}
