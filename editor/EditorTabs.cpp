/*
 * Marks the current page tab by its background colour, and makes the section tabs repaint their
 * parent on every switch.
 */
#include "EditorTabs.h"

#include "EditorColours.h"

namespace korvel
{
void PageTabs::currentTabChanged (int index, const juce::String&)
{
    // The old index may be past the end after tabs were removed.
    if (lastTab != -1 && lastTab < getNumTabs())
        setTabBackgroundColour (lastTab, commonTabColor[0]);
    if (index >= 0)
        setTabBackgroundColour (index, commonTabColor[1]);
    lastTab = index;
}

void SectionTabs::currentTabChanged (int index, const juce::String&)
{
    lastTab = index;
    if (auto* parent = getParentComponent())
        parent->repaint();
}
} // namespace korvel
