/*
 * Builds a step object from its number and, after a reset by the tool, waits for the device to
 * show up again. It polls the target count from the session's ports, current product id and
 * catalogue.
 */
#include "UpgradeStep.h"
#include "Step1Start.h"
#include "Step2Enter.h"
#include "Step3Activate.h"
#include "Step4SelectVersion.h"
#include "Step5Upgrade.h"

#include "device/DeviceNames.h"

namespace korvel
{
std::unique_ptr<UpgradeStep> makeStep (int number)
{
    switch (number)
    {
        case 1: return std::make_unique<StepStart>();
        case 2: return std::make_unique<StepEnter>();
        case 3: return std::make_unique<StepActivate>();
        case 4: return std::make_unique<StepSelectVersion>();
        case 5: return std::make_unique<StepUpgrade>();
        default: return nullptr;
    }
}

bool waitForDeviceReturn (StepContext& c, int countBefore)
{
    // waited takes 0, 235, …, 19975: 86 polls, each failed one followed by a pause.
    constexpr int pollMs = 235, boundMs = 20000;
    auto& s = c.session();
    for (int waited = 0; waited < boundMs; waited += pollMs)
    {
        const auto count = countTargetDevices (s.midiPorts, s.currPid, s.catalogue);
        // Strictly more: an unchanged count means the reset device has not come back yet.
        if (count > countBefore)
        {
            // Stored so that later comparisons start from the new count.
            s.targetDeviceCount = count;
            return true;
        }
        s.pause (pollMs);
    }
    return false;
}
} // namespace korvel
