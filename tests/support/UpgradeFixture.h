#pragma once

#include "FirmwareTestSupport.h"
#include "LoopbackHttpServer.h"

#include "firmware/FirmwareTexts.h"
#include "firmware/UpgradeRunner.h"
#include "sim/ScriptedUpgradeUi.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"

namespace KorvelTest
{
// An upgrade session and its steps answered by a scripted window, on the test's virtual ports.
class UpgradeTest : public FirmwareTest
{
protected:
    void TearDown() override
    {
        steps.reset();
        session.reset();
        FirmwareTest::TearDown();
    }

    arvix::UpgradeRunner& makeSteps (int pid, bool download, const juce::String& toolPath)
    {
        steps.reset();
        session.reset();
        ui.clear();
        session = makeSession (pid, download, toolPath);
        prepare (*session);
        steps = std::make_unique<arvix::UpgradeRunner> (*session, ui, arvix::UpgradeRunner::UiThreading::direct);
        return *steps;
    }

    // Called on every new session before its steps exist (a catalogue row, a knob).
    virtual void prepare (arvix::UpgradeSession&) {}

    void run (int step = 1)
    {
        ASSERT_TRUE (steps->runStep (step));
        steps->waitUntilIdle();
    }

    juce::StringArray boxTexts() const
    {
        juce::StringArray texts;
        for (const auto& b : ui.getBoxes())
            texts.add (b.title + ": " + b.text);
        return texts;
    }

    NsDorna::sim::ScriptedUpgradeUi ui;
    std::unique_ptr<arvix::UpgradeSession> session;
    std::unique_ptr<arvix::UpgradeRunner> steps;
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

    void startDorna (const juce::String& baseName = "Dorna")
    {
        steps.reset();
        session.reset();
        boot.reset();
        dorna.reset();
        NsDorna::sim::SimDornaOptions o;
        o.baseName = baseName;
        dorna = std::make_unique<NsDorna::sim::SimDorna> (ports, o);
        boot = std::make_unique<NsDorna::sim::SimDornaBootloader> (*dorna);
        ASSERT_TRUE (boot->isUsable()) << NsDorna::sim::SimDornaBootloader::standInProgram().getFullPathName();
    }

    arvix::UpgradeRunner& makeSteps (bool download, int pid = 2054, juce::String toolPath = {})
    {
        return UpgradeTest::makeSteps (pid, download, toolPath.isEmpty() ? boot->toolPath() : toolPath);
    }

    int toolCommands (const juce::String& word) const
    {
        int n = 0;
        for (const auto& l : boot->commandLog())
            n += l.contains (word) ? 1 : 0;
        return n;
    }

    std::unique_ptr<NsDorna::sim::SimDorna> dorna;
    std::unique_ptr<NsDorna::sim::SimDornaBootloader> boot;
};
} // namespace KorvelTest
