#pragma once

#include "editor/KorvelLookAndFeel.h"
#include "editor/surface/MappableButton.h"

#include <array>

namespace NsDorna
{
class Editor;

// The grid of function buttons of the current slot's DAW, three columns; the functions in use
// elsewhere are disabled and the selected control's function shows as selected.
class FuncLayer : public juce::Component, public juce::Button::Listener
{
public:
    explicit FuncLayer (Editor& editor);
    ~FuncLayer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    void disableFuncBtns();
    void setEnaForFuncBtn (const juce::String& name, bool flag);
    void update();
    void stabilizeControls();

    static constexpr int numBtns = 137;
    MappableButton& getFuncButton (int i) { return funcBtns[(size_t) i]; }

private:
    Editor& editor;
    juce::Button* selFuncBtn = nullptr;
    std::array<MappableButton, numBtns> funcBtns;
    KorvelLookAndFeel laf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FuncLayer)
};

// The DAW mode selector of the current slot.
class ModeComboBox : public juce::ComboBox
{
public:
    explicit ModeComboBox (Editor& editor);
    void mouseDown (const juce::MouseEvent&) override;

private:
    Editor& editor;
};

// The page "FUNCTION": the current slot's DAW mode, and the functions of that DAW to give the
// selected control.
class FuncPage : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit FuncPage (Editor& editor);
    ~FuncPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

    // The function buttons of the current slot's mode.
    void updDawBtnNames();
    void setEnaForFuncBtn (const juce::String& name, bool flag);
    void stabilizeControls();

    // What the main editor does with the page when a control is selected or the store changed.
    void showModeOfCurrentSlot();
    void showFunctionButtons (bool show);
    void scrollToFunction (int value);

    ModeComboBox& getModeBox() noexcept { return modeBox; }
    FuncLayer& getLayer() noexcept { return layer; }
    juce::Viewport& getView() noexcept { return view; }

private:
    Editor& editor;
    ModeComboBox modeBox;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::Viewport view;
    FuncLayer layer;
    juce::Label dawLabel, funcLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FuncPage)
};
} // namespace NsDorna
