/*
 * Writes the firmware image and reports the outcome. With the bootloader tool, the file at
 * firmwareFilePath is written, the wizard's own downloaded copy is deleted, and the device is
 * expected to come back. Otherwise the handler sends the program over MIDI. The window is then
 * reset in every case, and the return value tells whether to repeat in automatic serial mode.
 */
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "SystemChecks.h"
#include "ToolTransfer.h"
#include "UpgradeSteps.h"

#include "device/DeviceNames.h"
#include "device/ProductState.h"

// Step 5, Upgrade: write the image.
namespace arvix
{
int UpgradeSteps::doStep5()
{
    updateProgress (3);
    disableButtons ({ 0, 1 });
    protectUI (true);

    auto result = juce::Result::ok();
    // M2 processors are refused before anything is written.
    if (isCpuM2Series())
        result = juce::Result::fail (Texts::StrM2);
    else if (blhostQ)
    {
        // The targets are counted before writing, so waitForDeviceReturn can tell when the
        // restarted device's ports are back.
        const auto before = cntPureTargets (currPid);
        result = writeFirmware (firmwareFilePath, newMacQ, 1);
        // Only an image this wizard downloaded is removed, never one the user picked.
        if (downloadedFile != juce::File())
        {
            downloadedFile.deleteFile();
            downloadedFile = juce::File();
        }
        // A restarted device shows its ports again; one that does not needs a power cycle.
        if (result.wasOk() && ! waitForDeviceReturn (before))
            result = juce::Result::fail (Texts::StrResetFailed);
    }
    else
    {
        result = handlerOrNew().sendProgram (*this);
        handler->stop();
        pause (800);
    }

    protectUI (false);
    setHeading (Texts::StrFwugTitle);
    pause (300);

    // result is captured by value, because the posted call runs after this function has moved on.
    post ([this, result] { ui.upgradeFinished (result); });
    if (result.wasOk())
    {
        updateProgress (4);
        if (! (bAuto && bSerial))
            box (BoxKind::info, Texts::StrSucceededTitle, Texts::StrUpgraded);
        pause (600);
    }
    else if (result.getErrorMessage() == Texts::StrResetFailed)
        box (BoxKind::info, Texts::StrSucceededTitle, Texts::StrUpgradedPowerCycle);
    else
        box (BoxKind::warning, Texts::StrFailedTitle, result.getErrorMessage());

    SetTitle ({});
    updateProgress (-1);
    setDevice ({}, {});
    fwugPortName.clear();
    setHeading (Texts::StrFwugTitle);

    // This returns 1 to repeat while _num_UpgradeSuccess is below 20; at 20 the counter goes back
    // to 0 and the loop ends.
    if (bAuto && ! bEsc && bSerial)
    {
        if (_num_UpgradeSuccess < 20)
            return 1;
        _num_UpgradeSuccess = 0;
    }
    return 0;
}
} // namespace arvix
