#pragma once

#include "FirmwareTestSupport.h"
#include "LoopbackHttpServer.h"

#include "firmware/FirmwareTexts.h"
#include "firmware/UpgradeSteps.h"
#include "sim/ScriptedUpgradeUi.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"

namespace KorvelTest
{
// The upgrade steps answered by a scripted window, on the test's virtual ports.
class UpgradeTest : public FirmwareTest
{
protected:
    void TearDown() override
    {
        steps.reset();
        FirmwareTest::TearDown();
    }

    arvix::UpgradeSteps& makeSteps (int pid, bool download, const juce::String& toolPath)
    {
        steps.reset();
        ui.clear();
        steps = std::make_unique<arvix::UpgradeSteps> (pid, download, ui,
                                                      arvix::UpgradeSteps::Options { toolPath, arvix::UpgradeSteps::UiThreading::direct });
        return *steps;
    }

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
    std::unique_ptr<arvix::UpgradeSteps> steps;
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
        boot.reset();
        dorna.reset();
        UpgradeTest::TearDown();
    }

    void startDorna (const juce::String& baseName = "Dorna")
    {
        steps.reset();
        boot.reset();
        dorna.reset();
        NsDorna::sim::SimDornaOptions o;
        o.baseName = baseName;
        dorna = std::make_unique<NsDorna::sim::SimDorna> (ports, o);
        boot = std::make_unique<NsDorna::sim::SimDornaBootloader> (*dorna);
        ASSERT_TRUE (boot->isUsable()) << NsDorna::sim::SimDornaBootloader::standInProgram().getFullPathName();
    }

    arvix::UpgradeSteps& makeSteps (bool download, int pid = 2054, juce::String toolPath = {})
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
