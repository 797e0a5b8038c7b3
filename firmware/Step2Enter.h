#pragma once

#include "UpgradeStep.h"

// Step 2, Enter: switch the device into its firmware-upgrade mode.
namespace korvel
{
class StepEnter : public UpgradeStep
{
public:
    int run (StepContext& context) override;

private:
    bool enterByTool (StepContext& c, juce::String& message);
    bool enterOverMidi (StepContext& c, juce::String& message);
};
} // namespace korvel
