#pragma once

#include "support/Skipping.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Input as a musician gives it, through the X server (xdotool), for the tests that run in a display.
namespace korvel::test
{
inline bool haveXdotool() { return juce::File ("/usr/bin/xdotool").existsAsFile(); }

// Runs xdotool with these arguments and waits for it.
inline bool xdotool (juce::StringArray args)
{
    args.insert (0, "xdotool");
    juce::ChildProcess p;
    return p.start (args) && p.waitForProcessToFinish (10000) && p.getExitCode() == 0;
}

// Moves the pointer to a point of the component and clicks `button` there, with `modifier` ("ctrl",
// "shift") held when one is given.
inline bool clickAt (juce::Component& c, juce::Point<int> local, int button = 1, const juce::String& modifier = {})
{
    const auto at = c.localPointToGlobal (local);
    juce::StringArray args { "mousemove", juce::String (at.x), juce::String (at.y) };
    if (modifier.isNotEmpty())
        args.addArray ({ "keydown", modifier });
    args.addArray ({ "click", juce::String (button) });
    if (modifier.isNotEmpty())
        args.addArray ({ "keyup", modifier });
    return xdotool (args);
}

inline bool clickOn (juce::Component& c, int button = 1, const juce::String& modifier = {})
{
    return clickAt (c, c.getLocalBounds().getCentre(), button, modifier);
}

// The component in front of every other, modally, or null.
inline juce::Component* topModal()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent (0) : nullptr;
}

// The first component of that type in the tree under `in` (itself included), or null.
template <typename Type>
Type* findChild (juce::Component& in)
{
    if (auto* found = dynamic_cast<Type*> (&in))
        return found;
    for (auto* c : in.getChildren())
        if (auto* found = findChild<Type> (*c))
            return found;
    return nullptr;
}

// The button with this text in the tree under `in` (itself included), or null.
inline juce::Button* findButton (juce::Component& in, const juce::String& text)
{
    if (auto* b = dynamic_cast<juce::Button*> (&in); b != nullptr && b->getButtonText() == text)
        return b;
    for (auto* child : in.getChildren())
        if (auto* found = findButton (*child, text))
            return found;
    return nullptr;
}
} // namespace korvel::test

// The tests with real input need xdotool (scripts/install-deps.sh installs it).
#define KORVEL_NEED_XDOTOOL()                                      \
    do                                                             \
    {                                                              \
        if (! korvel::test::haveXdotool())                         \
            KORVEL_SKIP_UNLESS_CI ("xdotool is not installed");    \
    } while (false)
