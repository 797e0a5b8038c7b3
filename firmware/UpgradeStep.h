#pragma once

#include "StepContext.h"

#include <memory>

// One of the wizard's five steps: Start (choose the device), Enter (switch it into its firmware-upgrade
// mode), Activate (reach it there), Select Version or Load File (obtain the image) and Upgrade (write
// it). A step does its work on the runner's worker; in automatic mode it names the step to go on with.
namespace korvel
{
class UpgradeStep
{
public:
    virtual ~UpgradeStep() = default;
    // The step's own work; the step that follows in an automatic run, or 0.
    virtual int run (StepContext& context) = 0;
};

// Step 1..5; nullptr for any other number.
std::unique_ptr<UpgradeStep> makeStep (int number);

// After the tool's reset: waits (235 ms polls, at most 20 s) until more devices of the current product
// show their ports than before; stores the new count. False when none came back.
bool waitForDeviceReturn (StepContext& context, int countBefore);
} // namespace korvel
