#pragma once

#include "UpgradeStep.h"

// Step 5, Upgrade: write the image, with the bootloader tool or over MIDI.
namespace korvel
{
class StepUpgrade : public UpgradeStep
{
public:
    int run (StepContext& context) override;
};
} // namespace korvel
