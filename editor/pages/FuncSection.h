#pragma once

#include "editor/surface/ButtonSection.h"
#include "editor/surface/NoDawNotice.h"

namespace korvel
{
class EditorContext;

// The content of the outer tab "BUTTON FUNCTIONS": the current slot's DAW above a scrollable view
// of the five LCD-button layers.
class FuncSection : public juce::Component
{
public:
    explicit FuncSection (EditorContext& context);
    ~FuncSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    ButtonSection& getButtonSection() noexcept { return buttonSection; }
    // The DAW's name and the LCD buttons.
    void refresh();
    juce::Label& getDawLabel() noexcept { return dawLabel; }
    const NoDawNotice& getNoDawNotice() const { return noDawNotice; }

private:
    EditorContext& context;
    juce::Label dawLabel;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::Viewport view;
    ButtonSection buttonSection;
    NoDawNotice noDawNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FuncSection)
};
} // namespace korvel
