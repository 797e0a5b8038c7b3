/*
 * Runs StepActivate: tool-flashed products only advance progress. Other products get a new MIDI
 * handler, pick a firmware-mode port in the dialog, and have the handler opened on it.
 */
#include "Step3Activate.h"
#include "FirmwareTexts.h"

#include "device/DeviceNames.h"

namespace korvel
{
int StepActivate::run (StepContext& c)
{
    auto& s = c.session();
    if (s.catalogue.usesBootloaderTool)
    {
        c.updateProgress (2);
        return s.catalogue.automaticMode ? 4 : 0;
    }

    c.updateProgress (1);
    c.disableButtons ({ 0, 1 });
    c.protectUI (true);
    s.pause (50);
    // The handler is created before the dialog so that it exists when the chosen port is started.
    auto& handler = s.newHandler();
    const auto choice = c.chooseDevice ("Arvix firmware upgrade");
    c.protectUI (false);
    c.updateProgress (1);
    if (! choice.ok)
        return 0;

    // The port behind the chosen entry: of two firmware-mode ports, the one the user picked.
    s.firmwarePortName = choice.port;
    // Ports not in firmware-upgrade mode are refused and the handler stays closed.
    if (! isFirmwareModePort (s.firmwarePortName, s.catalogue))
    {
        c.box (BoxKind::warning, Texts::StrStep3Title, Texts::StrSelectUpgradeUnit);
        c.updateProgress (1);
    }
    else
    {
        s.pause (3);
        handler.start (s.firmwarePortName);
        s.pause (10);
        if (handler.isOpen())
        {
            c.updateProgress (2);
            c.disableButtons ({ 0 });
        }
        else
        {
            c.box (BoxKind::info, Texts::StrMidiDeviceTitle, Texts::StrCannotOpenMidi + s.firmwarePortName);
            c.updateProgress (1);
        }
    }
    return s.catalogue.automaticMode ? 4 : 0;
}
} // namespace korvel
