#pragma once

#include <juce_core/juce_core.h>

// How the wizard keeps the editor's device link away from the device while it is open: no
// announcements, no mappings, ports closed. What the link had pending goes out after resume().
namespace korvel
{
class DeviceLinkControl
{
public:
    virtual ~DeviceLinkControl() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// Pauses the link (if any) for its own lifetime.
class ScopedLinkPause
{
public:
    explicit ScopedLinkPause (DeviceLinkControl* c) : control (c)
    {
        if (control != nullptr)
            control->pause();
    }
    ~ScopedLinkPause()
    {
        if (control != nullptr)
            control->resume();
    }

private:
    DeviceLinkControl* control;
    JUCE_DECLARE_NON_COPYABLE (ScopedLinkPause)
};
} // namespace korvel
