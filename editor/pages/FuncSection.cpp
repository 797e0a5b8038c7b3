/*
 * Shows the current slot's DAW name above one tab with a hidden tab bar. The tab frames a viewport
 * that scrolls the button section. A no-DAW notice is centred over the tab. refresh reads the
 * current mode from the context, sets the label, refreshes the button section, and passes the
 * notice -1 when the mode is valid or the session's slot when it is not.
 */
#include "FuncSection.h"

#include "editor/EditorContext.h"
#include "editor/EditorColours.h"

namespace korvel
{
FuncSection::FuncSection (EditorContext& c) : context (c), buttonSection (c)
{
    dawLabel.setFont (juce::Font (18.0f));
    dawLabel.setJustificationType (juce::Justification::centred);
    dawLabel.setColour (juce::Label::textColourId, surfaceTextColour);
    addAndMakeVisible (dawLabel);

    // A tab bar depth of 0 hides the tab strip, so the single tab only frames the viewport.
    tabs.setTabBarDepth (0);
    tabs.setOutline (0);
    tabs.setIndent (3);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, buttonGrey);
    tabs.setColour (juce::TabbedComponent::outlineColourId, buttonGrey);
    // false: neither the viewport nor the tab below owns its content, because both are members
    // destroyed with this component.
    view.setViewedComponent (&buttonSection, false);
    tabs.addTab ("Cubase", buttonGrey, &view, false);
    addAndMakeVisible (tabs);
    addChildComponent (noDawNotice);
    refresh();
}

// Members are destroyed in reverse order, so the view goes before the tabs; clearing the tabs
// first leaves them no pointer to it.
FuncSection::~FuncSection() { tabs.clearTabs(); }

void FuncSection::paint (juce::Graphics& g) { g.fillAll (bkgGrey); }

void FuncSection::refresh()
{
    const auto mode = context.currentMode();
    dawLabel.setText (mode.isValid() ? mode.getName().removeCharacters ("\r\n") : juce::String ("DAW"), juce::dontSendNotification);
    buttonSection.refresh();
    noDawNotice.showFor (mode.isValid() ? -1 : context.session.slot());
}

void FuncSection::resized()
{
    auto r = getLocalBounds().reduced (4);
    // The label is centred on the reduced width: a width of 408 gives r 400 and x = (int) (200 -
    // 97.2) = 102.
    dawLabel.setBounds ((int) (r.getWidth() / 2.0 - 97.2), 12, 194, 39);
    tabs.setBounds (r.withTrimmedTop (56));
    // With r 400, d = 194, so the button section is 388 wide and (int) (3 * 194 * 0.69) = 401
    // high.
    const int d = (int) (r.getWidth() / 2.06);
    buttonSection.setBounds (4, 4, 2 * d, (int) (3 * d * 0.69));
    noDawNotice.setBounds (tabs.getBounds().withSizeKeepingCentre (NoDawNotice::width, NoDawNotice::height));
}
} // namespace korvel
