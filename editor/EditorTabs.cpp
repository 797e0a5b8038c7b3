#include "EditorTabs.h"

#include "EditorColours.h"

namespace NsDorna
{
void DistinctTabComp::currentTabChanged (int index, const juce::String&)
{
    if (lastTab != -1 && lastTab < getNumTabs())
        setTabBackgroundColour (lastTab, commonTabColor[0]);
    if (index >= 0)
        setTabBackgroundColour (index, commonTabColor[1]);
    lastTab = index;
}

void MyTabComp::currentTabChanged (int index, const juce::String&)
{
    lastTab = index;
    if (auto* parent = getParentComponent())
        parent->repaint();
}
} // namespace NsDorna
