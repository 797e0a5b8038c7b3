#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The page tabs (FUNCTION, HOTKEY, MIDI): the selected tab in sky blue, the one left in cadet blue.
class PageTabs : public juce::TabbedComponent
{
public:
    explicit PageTabs (juce::TabbedButtonBar::Orientation o) : juce::TabbedComponent (o) {}
    void currentTabChanged (int index, const juce::String&) override;

private:
    int lastTab = -1;
};

// The outer tabs (GENERAL SETTINGS, BUTTON FUNCTIONS): the editor repaints around a change.
class SectionTabs : public juce::TabbedComponent
{
public:
    explicit SectionTabs (juce::TabbedButtonBar::Orientation o) : juce::TabbedComponent (o) {}
    void currentTabChanged (int index, const juce::String&) override;

private:
    int lastTab = -1;
};
} // namespace korvel
