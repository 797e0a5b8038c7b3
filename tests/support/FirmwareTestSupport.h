#pragma once

#include "device/ProductState.h"
#include "firmware/FirmwareState.h"
#include "firmware/FwugStatus.h"
#include "firmware/ImageFiles.h"
#include "ports/MidiPortsVirtual.h"

#include <gtest/gtest.h>

#include <cstdlib>

// What the firmware tests share: fresh process-wide state, a private caches folder, fresh virtual ports,
// short device waits, and image files to write.
namespace KorvelTest
{
inline arvix::Bytes patternImage (size_t size, uint8_t seed = 7)
{
    arvix::Bytes b (size);
    for (size_t i = 0; i < size; ++i)
        b[i] = (uint8_t) ((i * 31 + seed * 17 + (i >> 8)) & 0xFF);
    return b;
}

class FirmwareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arvix::resetProductState();
        arvix::resetFirmwareState();
        arvix::resetStatusBits();
        arvix::g_fwWaitScale = 0.1;
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-fw-test", "");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        arvix::g_cachesFolderOverride = folder.getChildFile ("caches");
        ports = NsDorna::ports::useVirtualPorts();
        unsetenv ("KORVEL_FIRMWARE_URL");
    }

    void TearDown() override
    {
        unsetenv ("KORVEL_FIRMWARE_URL");
        arvix::resetProductState();
        arvix::resetFirmwareState();
        NsDorna::ports::useSystemPorts();
        folder.deleteRecursively();
    }

    juce::File writeImage (const juce::String& name, size_t size, uint8_t seed = 7) const
    {
        const auto file = folder.getChildFile (name);
        arvix::saveBinFile (file.getFullPathName(), patternImage (size, seed));
        return file;
    }

    juce::File folder;
    std::shared_ptr<NsDorna::ports::VirtualPorts> ports;
};
} // namespace KorvelTest
