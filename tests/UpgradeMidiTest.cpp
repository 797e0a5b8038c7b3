/*
 * Runs the upgrade runner against simulated products that take their firmware over MIDI rather
 * than through a bootloader tool, all sharing the fixture's ports. MidiUpgrade adds the product's
 * catalogue row in prepare, builds the runner for that product's pid and sets automatic mode as
 * asked. The tests then run steps and check the simulator's flash digest and its log of requests
 * and resets.
 */
#include "support/UpgradeFixture.h"

#include "sim/SimMidiProduct.h"

using namespace korvel;
using korvel::sim::SimMidiProduct;
using korvel::test::patternImage;

namespace
{
// A product of the maker that takes its firmware over MIDI, identified by its catalogue row.
class MidiUpgrade : public korvel::test::UpgradeTest
{
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        // The product is created on the fixture's MIDI ports after the base setup has made them.
        product = std::make_unique<SimMidiProduct> (ports);
    }

    void TearDown() override
    {
        // The runner goes first, since closing it can still send to products; then the products
        // go, then the base fixture.
        steps.reset();
        product.reset();
        second.reset();
        UpgradeTest::TearDown();
    }

    void prepare (UpgradeSession& s) override { SimMidiProduct::registerProduct (s.catalogue); }

    UpgradeRunner& makeSteps (bool automatic)
    {
        // The runner is built with the pid and false, then automatic mode is toggled only when it
        // differs from what was asked.
        UpgradeTest::makeSteps (pid, false, {});
        if (automatic != session->catalogue.automaticMode)
            steps->toggleAuto();
        return *steps;
    }

    const int pid = korvel::sim::SimMidiProductOptions().pid;
    std::unique_ptr<SimMidiProduct> product, second;
};
} // namespace

TEST_F (MidiUpgrade, UpgradesThroughItsBootloader)
{
    ui.fileToPick = writeImage ("pell_v1.02.bin", 3000);
    makeSteps (true);
    EXPECT_FALSE (session->catalogue.usesBootloaderTool);
    // In automatic mode, run (1) carries the upgrade through to the end.
    run (1);
    ASSERT_TRUE (ui.hasFinished()) << ui.getEvents().joinIntoString ("\n");
    EXPECT_TRUE (ui.getFinalResult().wasOk()) << ui.getFinalResult().getErrorMessage();
    EXPECT_EQ (product->flashDigest (3000), digestForBytes (patternImage (3000)));
    EXPECT_EQ (product->violations(), 0);
    // The first thing the product saw was the upgrade request.
    EXPECT_EQ (product->getLog()[0], "request");
    // Lets the simulator finish before checking that it left its bootloader.
    product->waitUntilIdle();
    EXPECT_FALSE (product->isInBootloader());
}

TEST_F (MidiUpgrade, StepByStepByHand)
{
    ui.fileToPick = writeImage ("pell_v1.02.bin", 700);
    makeSteps (false);
    for (int step = 1; step <= 4; ++step)
    {
        run (step);
        EXPECT_EQ (steps->getCurrentStep(), step - 1) << step << "\n" << ui.getEvents().joinIntoString ("\n");
        EXPECT_TRUE (steps->isStepButtonEnabled (step));
        // From step 3 on, the first button is disabled.
        EXPECT_FALSE (steps->isStepButtonEnabled (0) && step >= 3);
    }
    run (5);
    EXPECT_TRUE (ui.getFinalResult().wasOk());
    EXPECT_EQ (product->flashDigest (700), digestForBytes (patternImage (700)));
}

TEST_F (MidiUpgrade, TheChosenOfTwoFirmwareModePortsIsWritten)
{
    product.reset();
    SimMidiProduct::Options a, b;
    // Both units start in firmware mode; only the second has a name and firmware port name of its
    // own.
    a.startInBootloader = b.startInBootloader = true;
    b.appName = "Arvix Pell B";
    b.firmwarePortName = "Arvix firmware upgrade 2";
    product = std::make_unique<SimMidiProduct> (ports, a);
    second = std::make_unique<SimMidiProduct> (ports, b);

    ui.fileToPick = writeImage ("pell_v1.02.bin", 700);
    ui.deviceIndex = 1; // both show as "Arvix firmware upgrade manager"; the second is chosen
    makeSteps (false);
    run (3);
    // One device list was offered, showing both entries under the same name.
    ASSERT_EQ (ui.getDeviceLists().size(), 1u);
    EXPECT_EQ (ui.getDeviceLists()[0].shown, (juce::StringArray { "Arvix firmware upgrade manager", "Arvix firmware upgrade manager" }));
    run (4);
    run (5);
    EXPECT_TRUE (ui.getFinalResult().wasOk()) << ui.getEvents().joinIntoString ("\n");
    EXPECT_EQ (second->flashDigest (700), digestForBytes (patternImage (700)));
    // The first unit received nothing.
    EXPECT_TRUE (product->getLog().isEmpty());
}

// A unit already in its firmware-upgrade mode when the request would go out is not this one.
TEST_F (MidiUpgrade, AnotherUnitInFirmwareModeStopsTheRequest)
{
    makeSteps (false);
    run (1);
    ASSERT_EQ (steps->getCurrentStep(), 0);
    SimMidiProduct::Options b;
    b.appName = "Arvix Pell B";
    b.startInBootloader = true;
    // A second unit appears, already in firmware mode, between step 1 and step 2.
    second = std::make_unique<SimMidiProduct> (ports, b);
    run (2);
    EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrConnectOnlyOne));
    EXPECT_TRUE (product->getLog().isEmpty());
    // The refusal leaves the current step at 0 and sends no request.
    EXPECT_EQ (steps->getCurrentStep(), 0);
}

TEST_F (MidiUpgrade, AnAmdComputerIsRefusedFirst)
{
    makeSteps (true);
    // The CPU override makes the computer look AMD-based; the refusal comes at step 1, before any
    // message reaches the product.
    session->knobs.cpuModelOverride = "AMD Ryzen 7 5800X";
    run (1);
    EXPECT_EQ (boxTexts(), juce::StringArray (juce::String (Texts::StrUpgradeTitle) + ": " + Texts::StrAmd));
    EXPECT_TRUE (product->getLog().isEmpty());
}

TEST_F (MidiUpgrade, ClosingSendsFirmwareModeUnitsHome)
{
    product->enterBootloader();
    makeSteps (false);
    steps.reset();
    product->waitUntilIdle();
    EXPECT_FALSE (product->isInBootloader());
    // Closing sent only a reset, and the unit then left its bootloader.
    EXPECT_EQ (product->getLog(), juce::StringArray ("reset"));
}
