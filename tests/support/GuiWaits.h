#pragma once

#include "support/MessagePump.h"
#include "support/RealInput.h"
#include "support/X11Hints.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Waits of the tests that open real windows, each for what the X server or the window says.
namespace korvel::test
{
// The window is on the screen where JUCE has it: viewable, at its peer's place and size, as the X
// server reports them (input from the X server reaches it where the test aims).
inline bool isOnScreen (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    const auto p = x11::placement (peer->getNativeHandle());
    return p.viewable && juce::Rectangle<int> (p.x, p.y, p.width, p.height) == peer->getBounds();
}

inline bool waitUntilOnScreen (juce::Component& window, int timeoutMs = 5000)
{
    return pumpUntil ([&window] { return isOnScreen (window); }, timeoutMs);
}

// Keys typed through the X server reach `c`: its window has the X server's keyboard focus, and `c`
// (or a component inside it) JUCE's.
inline bool takesKeys (juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr && x11::hasInputFocus (peer->getNativeHandle()) && c.hasKeyboardFocus (true);
}

// A real click through the X server at a point of `c` (see clickAt), then JUCE has taken its press
// and its release from the X server and handled what they posted.
inline bool clickHandledAt (juce::Component& c, juce::Point<int> local, int button = 1, const juce::String& modifier = {})
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto pressedBefore = mouse.getLastMouseDownTime();
    if (! clickAt (c, local, button, modifier))
        return false;
    return pumpUntil ([&] { return mouse.getLastMouseDownTime() != pressedBefore && ! mouse.isDragging(); }) && pumpPosted();
}

inline bool clickHandled (juce::Component& c, int button = 1, const juce::String& modifier = {})
{
    return clickHandledAt (c, c.getLocalBounds().getCentre(), button, modifier);
}
} // namespace korvel::test
