#pragma once

#include "FirmwareServer.h"
#include "UpgradeStep.h"

// Step 4, Select Version or Load File: obtain the image, from the firmware server or from a file the
// user picks. A failed catalogue or download is said, with its reason, before the file chooser.
namespace korvel
{
class StepSelectVersion : public UpgradeStep
{
public:
    int run (StepContext& context) override;

private:
    struct ImageOutcome
    {
        juce::String message { "OK" };
        bool error = false, pick = false, upToDate = false, obtained = false, cancelled = false;
    };

    void obtainImageForTool (StepContext& c, ImageOutcome& o);
    void obtainImageOverMidi (StepContext& c, ImageOutcome& o);
    void pickFile (StepContext& c, ImageOutcome& o);
    // The server's failure in a box, the title's download notice gone; the file chooser comes next.
    void sayWhatFailed (StepContext& c, const char* title, const ServerFailure& failure);

    bool step4Running = false;
};
} // namespace korvel
