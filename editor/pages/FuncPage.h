#pragma once

#include "editor/KorvelLookAndFeel.h"
#include "editor/surface/MappableButton.h"

#include <array>

namespace korvel
{
class EditorContext;

// The grid of function buttons of the current slot's DAW, three columns; the functions in use
// elsewhere are disabled and the selected control's function shows as selected.
class FuncLayer : public juce::Component, public juce::Button::Listener
{
public:
    explicit FuncLayer (EditorContext& context);
    ~FuncLayer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Gives the selected control the clicked function.
    void buttonClicked (juce::Button*) override;

    // The names of the mode's functions on the buttons (only when the mode changed), which of them
    // show for the selected control, which are in use elsewhere, and the selected control's own.
    void refresh();

    static constexpr int numBtns = 137;
    MappableButton& getFuncButton (int i) { return funcBtns[(size_t) i]; }

private:
    void showNamesOf (CtlMode mode);

    EditorContext& context;
    int namesShown = -1; // the mode whose names the buttons carry
    std::array<MappableButton, numBtns> funcBtns;
    KorvelLookAndFeel laf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FuncLayer)
};

// The DAW mode selector of the current slot.
class ModeComboBox : public juce::ComboBox
{
public:
    ModeComboBox() : juce::ComboBox (juce::String()) {}
};

// The page "FUNCTION": the current slot's DAW mode, and the functions of that DAW to give the
// selected control.
class FuncPage : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit FuncPage (EditorContext& context);
    ~FuncPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The DAW box: the current slot's mode, as one undoable step.
    void comboBoxChanged (juce::ComboBox*) override;

    // The current slot's mode and its function buttons; a newly selected control's function scrolls
    // into view.
    void refresh();
    void scrollToFunction (int value);

    ModeComboBox& getModeBox() noexcept { return modeBox; }
    FuncLayer& getLayer() noexcept { return layer; }
    juce::Viewport& getView() noexcept { return view; }

private:
    EditorContext& context;
    ModeComboBox modeBox;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::Viewport view;
    FuncLayer layer;
    juce::Label dawLabel, funcLabel;
    std::pair<int, int> scrolledFor { -1, -1 }; // the slot and control the view last scrolled for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FuncPage)
};
} // namespace korvel
