#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace korvel
{
// Tab and Shift+Tab through a list of stops made when a key asks (what shows changes with the tabs and
// the selection). A focused component that is no stop moves on from the stop that stands for it (a
// control of the surface from the surface's stop); anything else from before the first.
class FocusOrder : public juce::ComponentTraverser
{
public:
    using Stops = std::function<std::vector<juce::Component*>()>;
    using StandIn = std::function<juce::Component* (juce::Component*)>;

    FocusOrder (Stops s, StandIn i) : stops (std::move (s)), standIn (std::move (i)) {}

    juce::Component* getDefaultComponent (juce::Component*) override
    {
        const auto all = stops();
        return all.empty() ? nullptr : all.front();
    }
    juce::Component* getNextComponent (juce::Component* current) override { return step (current, 1); }
    juce::Component* getPreviousComponent (juce::Component* current) override { return step (current, -1); }
    std::vector<juce::Component*> getAllComponents (juce::Component*) override { return stops(); }

private:
    juce::Component* step (juce::Component* current, int by)
    {
        const auto all = stops();
        if (all.empty())
            return nullptr;
        auto at = std::find (all.begin(), all.end(), current);
        if (at == all.end())
            at = std::find (all.begin(), all.end(), standIn (current));
        if (at == all.end())
            return by > 0 ? all.front() : all.back();
        const auto index = (at - all.begin()) + by;
        // Past either end: none, and JUCE goes round to the other end.
        return index >= 0 && index < (std::ptrdiff_t) all.size() ? all[(size_t) index] : nullptr;
    }

    Stops stops;
    StandIn standIn;
};
} // namespace korvel
