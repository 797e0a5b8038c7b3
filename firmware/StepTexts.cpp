/*
 * Maps each wizard step to its button label and to the instruction shown for it; the download flag
 * switches step 3 between server download and local file wording.
 */
#include "StepTexts.h"
#include "FirmwareTexts.h"

namespace korvel::UpgradeHelpers
{
juce::String buttonNameForStep (int step, bool download)
{
    switch (step)
    {
        case 0: return "Start";
        case 1: return "Enter";
        case 2: return "Activate";
        // Step 3's label depends on whether the firmware is downloaded or loaded from a file.
        case 3: return download ? "Select Version" : "Load File";
        case 4: return "Upgrade";
        default: return "Invalid Step";
    }
}

juce::String descriptionForStep (int step, bool download)
{
    // The label is wrapped in double quotes, e.g. "\"Enter\"" for step 1.
    const auto button = "\"" + buttonNameForStep (step, download) + "\"";
    switch (step)
    {
        case 0: return "Please connect your Arvix device and click " + button + " button \nto create the connection";
        case 1: return "Click " + button + " button to enter into firmware upgrade mode";
        case 2: return "Click " + button + " button to activate the firmware upgrade \nmode";
        case 3:
            // Step 3 names its buttons literally instead of using button.
            return download ? "Click \"Select Version\", the process will automatically search \nfor the latest firmware for your device at our server"
                            : "Download the latest firmware on \"" + juce::String (Texts::StrMakerSite)
                                  + "\", then click the \"Load File\" button to browse the firmware file";
        case 4: return "Click " + button + " to start the file upload \nprocess";
        // Unknown steps get an empty description, while buttonNameForStep returns "Invalid Step"
        // for them.
        default: return {};
    }
}
} // namespace korvel::UpgradeHelpers
