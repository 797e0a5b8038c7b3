#pragma once

#include "UpgradeStep.h"

// Step 3, Activate: reach the device in its firmware-upgrade mode.
namespace korvel
{
class StepActivate : public UpgradeStep
{
public:
    int run (StepContext& context) override;
};
} // namespace korvel
