#pragma once

#include "firmware/DeviceLinkControl.h"
#include "link/DeviceLink.h"

#include <memory>
#include <vector>

namespace korvel
{
// The device link stays away from the device while the firmware wizard is open.
struct WizardLinkPause : korvel::DeviceLinkControl
{
    explicit WizardLinkPause (DeviceLink& l) : link (l) {}
    void pause() override { pauses.push_back (std::make_unique<DeviceLink::ScopedPause> (link)); }
    void resume() override
    {
        if (! pauses.empty())
            pauses.pop_back();
    }

    DeviceLink& link;
    std::vector<std::unique_ptr<DeviceLink::ScopedPause>> pauses;
};
} // namespace korvel
