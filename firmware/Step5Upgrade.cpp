/*
 * Writes the firmware image, then tells the window the outcome. With the bootloader tool, the
 * session's firmware file path is written, the downloaded copy is deleted, and the device's ports
 * must come back. Otherwise the session's handler sends the program over MIDI and is stopped.
 * After that the title, progress, device and port name are cleared in every case.
 */
#include "Step5Upgrade.h"
#include "FirmwareTexts.h"
#include "SystemChecks.h"
#include "ToolTransfer.h"

#include "device/DeviceNames.h"

namespace korvel
{
int StepUpgrade::run (StepContext& c)
{
    auto& s = c.session();
    c.updateProgress (3);
    c.disableButtons ({ 0, 1 });
    c.protectUI (true);

    auto result = juce::Result::ok();
    // The refusal tests the session's processor model, which is empty off macOS, so it never
    // applies elsewhere.
    if (isCpuM2Series (s.cpuModel()))
        result = juce::Result::fail (Texts::StrM2);
    else if (s.catalogue.usesBootloaderTool)
    {
        // The count taken before writing lets waitForDeviceReturn see the restarted device's ports
        // reappear.
        const auto before = countTargetDevices (s.midiPorts, s.currPid, s.catalogue);
        result = writeFirmware (s, s.getFirmwareFilePath(), s.usesNewMacLayout, 1, &c);
        // Only an image this wizard downloaded is removed, never one the user picked.
        if (s.downloadedFile != juce::File())
        {
            s.downloadedFile.deleteFile();
            s.downloadedFile = juce::File();
        }
        // A restarted device shows its ports again; one that does not needs a power cycle.
        if (result.wasOk() && ! waitForDeviceReturn (c, before))
            result = juce::Result::fail (Texts::StrResetFailed);
    }
    else
    {
        auto& handler = s.handlerOrNew();
        result = handler.sendProgram (c);
        // The handler is stopped whether or not sending succeeded.
        handler.stop();
        s.pause (800);
    }

    c.protectUI (false);
    c.setHeading (Texts::StrUpgradeTitle);
    s.pause (300);

    // upgradeFinished is called before any box, so the window knows the result while the box
    // waits.
    c.upgradeFinished (result);
    if (result.wasOk())
    {
        c.updateProgress (4);
        // In automatic serial mode no success box appears, so the repeated runs are not held up by
        // a question.
        if (! (s.catalogue.automaticMode && s.serialMode))
            c.box (BoxKind::info, Texts::StrSucceededTitle, Texts::StrUpgraded);
        s.pause (600);
    }
    else if (result.getErrorMessage() == Texts::StrResetFailed)
        c.box (BoxKind::info, Texts::StrSucceededTitle, Texts::StrUpgradedPowerCycle);
    else
        c.box (BoxKind::warning, Texts::StrFailedTitle, result.getErrorMessage());

    c.setWizardTitle ({});
    c.updateProgress (-1);
    s.setDevice ({}, {});
    s.firmwarePortName.clear();
    c.setHeading (Texts::StrUpgradeTitle);

    if (s.catalogue.automaticMode && ! s.escapePressed && s.serialMode)
    {
        // This returns 1 to run again while successfulUpgrades is below 20; at 20 the count resets
        // and 0 ends the series.
        if (s.successfulUpgrades < 20)
            return 1;
        s.successfulUpgrades = 0;
    }
    return 0;
}
} // namespace korvel
