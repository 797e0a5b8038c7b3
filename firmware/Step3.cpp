#include "FirmwareTexts.h"
#include "UpgradeSteps.h"

#include "device/DeviceNames.h"
#include "device/ProductState.h"

// Step 3, Activate: reach the device in its firmware-upgrade mode.
namespace arvix
{
int UpgradeSteps::doStep3()
{
    if (blhostQ)
    {
        updateProgress (2);
        return bAuto ? 4 : 0;
    }

    updateProgress (1);
    disableButtons ({ 0, 1 });
    protectUI (true);
    pause (50);
    handler = std::make_unique<MidiInputHandler> (currPid.load());
    const auto choice = chooseDevice ("Arvix firmware upgrade");
    protectUI (false);
    updateProgress (1);
    if (! choice.ok)
        return 0;

    // The port behind the chosen entry: of two firmware-mode ports, the one the user picked.
    fwugPortName = choice.port;
    if (! check_device_with_step3_logic (fwugPortName))
    {
        box (BoxKind::warning, Texts::StrStep3Title, Texts::StrSelectFwugUnit);
        updateProgress (1);
    }
    else
    {
        pause (3);
        handler->start (fwugPortName);
        pause (10);
        if (handler->isOpen())
        {
            updateProgress (2);
            disableButtons ({ 0 });
        }
        else
        {
            box (BoxKind::info, Texts::StrMidiDeviceTitle, Texts::StrCannotOpenMidi + fwugPortName);
            updateProgress (1);
        }
    }
    return bAuto ? 4 : 0;
}
} // namespace arvix
