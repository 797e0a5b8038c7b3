// "Try without a device": a simulated Dorna in the running editor, which the link finds and sends to,
// shown in the window title, and given up as soon as a real Dorna appears.
#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

#include "ports/MidiPorts.h"
#include "app/SimulatedDornaOffer.h"
#include "sim/SimulatedDornaSwitch.h"

using namespace korvel;

namespace
{
class SimulatedDornaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = std::make_unique<test::ScratchCore>();
        simulation = std::make_unique<sim::SimulatedDornaSwitch> (core->midiPorts, [this] {
            ++looks;
            return systemPorts;
        });
        offer = std::make_unique<SimulatedDornaOffer> (*simulation);
        page = std::make_unique<MainComp> (core->document(), core->link(), 2054, offer.get());
        page->setSize (850, 720);
        test::settle (*page);
    }
    void TearDown() override
    {
        page.reset();
        offer.reset();
        simulation.reset();
        core.reset();
    }

    // The link's ticks until what it shows settles.
    void tick()
    {
        EXPECT_TRUE (test::tickAndSettle (core->link()));
        test::settle (*page);
    }

    juce::StringArray systemPorts; // what the system's MIDI inputs are, as the switch sees them
    int looks = 0;                 // times the switch looked at them
    std::unique_ptr<test::ScratchCore> core;
    std::unique_ptr<sim::SimulatedDornaSwitch> simulation;
    std::unique_ptr<SimulatedDornaOffer> offer;
    std::unique_ptr<MainComp> page;
};
} // namespace

TEST_F (SimulatedDornaTest, TheHelpOffersItAndTheLinkSendsToIt)
{
    tick();
    EXPECT_EQ (page->getStatusText(), "No Dorna connected");
    EXPECT_TRUE (page->getHelpLink().isVisible());
    EXPECT_TRUE (HelpPanel::helpText().contains ("korvel-cli ports"));

    page->showHelp();
    auto& panel = page->getHelpWindow()->getPanel();
    EXPECT_EQ (panel.getTryButton().getButtonText(), "Try without a device");
    panel.getTryButton().triggerClick();
    ASSERT_TRUE (test::pumpUntil ([&] { return simulation->isRunning(); }));
    test::settle (*page);
    EXPECT_EQ (panel.getTryButton().getButtonText(), "Stop the simulated Dorna");
    EXPECT_TRUE (page->currentTitle().contains ("(simulated)"));

    // The link finds it and sends a slot to it.
    core->document().getTree().getChild (0).setProperty (Tags::current, 2, nullptr);
    for (int i = 0; i < 5 && core->link().getSlotState (0).phase != DeviceLink::SlotPhase::sent; ++i)
        tick();
    EXPECT_EQ (core->link().getSlotState (0).phase, DeviceLink::SlotPhase::sent);
    simulation->getDorna()->waitUntilIdle();
    EXPECT_EQ (simulation->getDorna()->getSlot (0).mode, 2);
    EXPECT_FALSE (page->getHelpLink().isVisible()) << "a device is there";

    // Stopped on request: back to the system's ports, where there is none.
    panel.getTryButton().triggerClick();
    EXPECT_TRUE (test::pumpUntil ([&] { return ! simulation->isRunning(); }));
    tick();
    EXPECT_TRUE (page->getStatusText().startsWith ("No Dorna connected")) << page->getStatusText();
    EXPECT_FALSE (page->currentTitle().contains ("(simulated)"));
}

TEST_F (SimulatedDornaTest, ARealDornaEndsIt)
{
    simulation->start();
    const auto looksBefore = looks;
    ASSERT_TRUE (test::pumpUntil ([&] { return looks > looksBefore; }, 3 * sim::SimulatedDornaSwitch::lookForRealDornaMs))
        << "it looks for a real Dorna";
    EXPECT_TRUE (simulation->isRunning()) << "no real Dorna yet";

    systemPorts = { "Midi Through Port-0", "Dorna Port 1", "Dorna Port 2" };
    EXPECT_TRUE (test::pumpUntil ([&] { return ! simulation->isRunning(); }, 3 * sim::SimulatedDornaSwitch::lookForRealDornaMs));
    EXPECT_EQ (core->link().getPorts().currentVirtualPorts(), nullptr) << "the link is back on the system's ports";
}

// The same with real clicks: the status line's Help, then the panel's button; the MIDI monitor shows
// what goes to the simulated Dorna.
TEST (SimulatedDornaGui, HelpThenTryWithoutADeviceShowsRealTraffic)
{
    KORVEL_NEED_XDOTOOL();
    const auto click = [] (juce::Component& c) { return test::clickHandled (c); };

    test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    auto* page = test::shownPage (window);
    ASSERT_NE (page, nullptr);
    shell.core.link().timerTick();
    ASSERT_TRUE (test::pumpUntil ([&] { return page->getHelpLink().isShowing(); }));

    ASSERT_TRUE (click (page->getHelpLink()));
    ASSERT_TRUE (test::pumpUntil ([&] { return page->getHelpWindow() != nullptr && test::isOnScreen (*page->getHelpWindow()); }));
    ASSERT_TRUE (click (page->getHelpWindow()->getPanel().getTryButton()));
    ASSERT_TRUE (test::pumpUntil ([&] { return shell.simulation.isRunning(); }));
    EXPECT_TRUE (test::pumpUntil ([&] { return window.getName().contains ("(simulated)"); })) << window.getName();

    page->showMidiMonitor();
    shell.core.document().getTree().getChild (0).setProperty (Tags::current, 2, nullptr);
    auto& link = shell.core.link();
    EXPECT_TRUE (test::pumpUntil ([&] {
        EXPECT_TRUE (test::tickAndSettle (link));
        return link.getSlotState (0).phase == DeviceLink::SlotPhase::sent;
    }, 10000));
    auto& monitor = page->getMidiMonitor()->getView();
    monitor.refresh();
    EXPECT_GT (monitor.getNumShown(), 10) << "the transfer shows in the monitor";
    EXPECT_FALSE (page->getHelpLink().isVisible());
}
