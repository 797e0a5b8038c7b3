/*
 * Declares StepStart, the upgrade step whose run finds the target device; each private helper
 * takes the StepContext carrying the shared session.
 */
#pragma once

#include "UpgradeStep.h"

// Step 1, Start: find the device to upgrade.
namespace korvel
{
class StepStart : public UpgradeStep
{
public:
    int run (StepContext& context) override;

private:
    int goonStep1 (StepContext& c, int pid);
    bool findByTool (StepContext& c, juce::String& message, bool& showDialog);
    void waitForMidiPorts (StepContext& c);
    int judgeChoice (StepContext& c, const DeviceChoice& choice, bool& found, juce::String& message, bool& askToLeave);
};
} // namespace korvel
