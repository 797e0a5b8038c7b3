#pragma once

#include "ScratchFolder.h"
#include "Environment.h"
#include "firmware/ImageFiles.h"
#include "firmware/UpgradeSession.h"
#include "ports/MidiPortsVirtual.h"

#include <gtest/gtest.h>

#include <cstdlib>

// What the firmware tests share: a private caches folder, fresh virtual ports, sessions with short
// device waits, and image files to write. Nothing of the upgrade is process-wide, so every test makes
// the sessions it needs.
namespace korvel::test
{
inline korvel::Bytes patternImage (size_t size, uint8_t seed = 7)
{
    korvel::Bytes b (size);
    for (size_t i = 0; i < size; ++i)
        b[i] = (uint8_t) ((i * 31 + seed * 17 + (i >> 8)) & 0xFF);
    return b;
}

// Keeps the tool chosen with "Locate..." as the editor's settings would.
struct RememberedTool : korvel::ToolChoiceStore
{
    juce::String loadChosenTool() override { return kept; }
    void saveChosenTool (const juce::String& path) override { kept = path; }
    juce::String kept;
};

class FirmwareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = korvel::test::makeScratchFolder ("korvel-fw-test");
        ports = midiPorts.useVirtualPorts();
        korvel::test::clearEnvironment ("KORVEL_FIRMWARE_URL");
    }

    void TearDown() override
    {
        korvel::test::clearEnvironment ("KORVEL_FIRMWARE_URL");
        folder.deleteRecursively();
    }

    juce::File caches() const { return folder.getChildFile ("caches"); }

    // A session for pid with the test's caches folder and device waits scaled by waitScale.
    std::unique_ptr<korvel::UpgradeSession> makeSession (int pid, bool download = false, const juce::String& toolPath = "/none/blhost")
    {
        auto s = std::make_unique<korvel::UpgradeSession> (midiPorts, pid, download, korvel::UpgradeSession::Options { toolPath, nullptr });
        s->knobs.waitScale = waitScale;
        s->knobs.cachesFolderOverride = caches();
        return s;
    }

    juce::File writeImage (const juce::String& name, size_t size, uint8_t seed = 7) const
    {
        const auto file = folder.getChildFile (name);
        korvel::saveBinFile (file.getFullPathName(), patternImage (size, seed));
        return file;
    }

    juce::File folder;
    // The test's own ports, virtual ones selected.
    korvel::ports::MidiPorts midiPorts;
    std::shared_ptr<korvel::ports::VirtualPorts> ports;
    double waitScale = 0.1;
};
} // namespace korvel::test
