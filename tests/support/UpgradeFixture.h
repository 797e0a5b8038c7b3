#pragma once

#include "FirmwareTestSupport.h"
#include "LoopbackHttpServer.h"

#include "arvix/firmware/FirmwareTexts.h"
#include "arvix/firmware/UpgradeSteps.h"
#include "sim/ScriptedUpgradeUi.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"

// The upgrade steps against the simulated Dorna and the stand-in tool, answered by a scripted window.
namespace KorvelTest
{
class DornaUpgradeTest : public FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        startDorna();
    }

    void TearDown() override
    {
        steps.reset();
        boot.reset();
        dorna.reset();
        FirmwareTest::TearDown();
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
        steps.reset();
        ui.clear();
        if (toolPath.isEmpty())
            toolPath = boot->toolPath();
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

    int toolCommands (const juce::String& word) const
    {
        int n = 0;
        for (const auto& l : boot->commandLog())
            n += l.contains (word) ? 1 : 0;
        return n;
    }

    std::unique_ptr<NsDorna::sim::SimDorna> dorna;
    std::unique_ptr<NsDorna::sim::SimDornaBootloader> boot;
    NsDorna::sim::ScriptedUpgradeUi ui;
    std::unique_ptr<arvix::UpgradeSteps> steps;
};
} // namespace KorvelTest
