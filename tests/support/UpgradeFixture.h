/*
 * Gives upgrade tests their fixture: UpgradeTest builds an upgrade session and an UpgradeRunner
 * whose questions a scripted window answers, and DornaUpgradeTest adds a simulated Dorna with its
 * bootloader and gives the runner that bootloader's tool. The runner is made on the session, so
 * every rebuild and tear-down releases the runner before the session, and both before the base
 * fixture's own tear-down.
 */
#pragma once

#include "FirmwareTestSupport.h"
#include "LoopbackHttpServer.h"

#include "firmware/FirmwareTexts.h"
#include "firmware/UpgradeRunner.h"
#include "sim/ScriptedUpgradeUi.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"

namespace korvel::test
{
// An upgrade session and its steps answered by a scripted window, on the test's virtual ports.
class UpgradeTest : public FirmwareTest
{
protected:
    void TearDown() override
    {
        // The runner was made on *session, so it is dropped first; both go before FirmwareTest
        // tears down.
        steps.reset();
        session.reset();
        FirmwareTest::TearDown();
    }

    // Drops any earlier runner and session and clears what the scripted window recorded, then
    // builds a fresh session, lets prepare adjust it, and only after that makes the runner on it,
    // answering on the calling thread.
    korvel::UpgradeRunner& makeSteps (int pid, bool download, const juce::String& toolPath)
    {
        steps.reset();
        session.reset();
        ui.clear();
        session = makeSession (pid, download, toolPath);
        prepare (*session);
        steps = std::make_unique<korvel::UpgradeRunner> (*session, ui, korvel::UpgradeRunner::UiThreading::direct);
        return *steps;
    }

    // Called on every new session before its steps exist (a catalogue row, a knob).
    virtual void prepare (korvel::UpgradeSession&) {}

    // ASSERT_TRUE returns from here when runStep gives false, so waitUntilIdle only runs for a
    // step that began; the caller's checks then see the step's result.
    void run (int step = 1)
    {
        ASSERT_TRUE (steps->runStep (step));
        steps->waitUntilIdle();
    }

    // Every box the scripted window showed, each as "title: text", in the order getBoxes gives
    // them.
    juce::StringArray boxTexts() const
    {
        juce::StringArray texts;
        for (const auto& b : ui.getBoxes())
            texts.add (b.title + ": " + b.text);
        return texts;
    }

    korvel::sim::ScriptedUpgradeUi ui;
    std::unique_ptr<korvel::UpgradeSession> session;
    std::unique_ptr<korvel::UpgradeRunner> steps;
};

// ... against the simulated Dorna and the stand-in tool.
class DornaUpgradeTest : public UpgradeTest
{
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        startDorna();
    }

    void TearDown() override
    {
        steps.reset();
        session.reset();
        boot.reset();
        dorna.reset();
        UpgradeTest::TearDown();
    }

    // Starts over on a new simulated Dorna named baseName: the runner and session go first, then
    // the bootloader, which is made on the Dorna, then the Dorna itself. A bootloader that is not
    // usable fails the test with the path of standInProgram().
    void startDorna (const juce::String& baseName = "Dorna")
    {
        steps.reset();
        session.reset();
        boot.reset();
        dorna.reset();
        korvel::sim::SimDornaOptions o;
        o.baseName = baseName;
        dorna = std::make_unique<korvel::sim::SimDorna> (ports, o);
        boot = std::make_unique<korvel::sim::SimDornaBootloader> (*dorna);
        ASSERT_TRUE (boot->isUsable()) << korvel::sim::SimDornaBootloader::standInProgram().getFullPathName();
    }

    // An empty toolPath means the bootloader's own tool.
    korvel::UpgradeRunner& makeSteps (bool download, int pid = 2054, juce::String toolPath = {})
    {
        return UpgradeTest::makeSteps (pid, download, toolPath.isEmpty() ? boot->toolPath() : toolPath);
    }

    // Counts the lines of the bootloader's command log that contain word; a line counts once
    // however often the word appears in it.
    int toolCommands (const juce::String& word) const
    {
        int n = 0;
        for (const auto& l : boot->commandLog())
            n += l.contains (word) ? 1 : 0;
        return n;
    }

    std::unique_ptr<korvel::sim::SimDorna> dorna;
    std::unique_ptr<korvel::sim::SimDornaBootloader> boot;
};
} // namespace korvel::test
