#pragma once

#include "MappableDragButton.h"
#include "editor/KorvelLookAndFeel.h"

#include <array>
#include <memory>

namespace NsDorna
{
class Editor;

// One layer of sixteen LCD buttons, four by four, framed in the layer's colour.
class ButtonLayer : public juce::Component
{
public:
    ButtonLayer (Editor& editor, int layerId);
    ~ButtonLayer() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MappableDragButton& getButton (int i) { return *buttons[(size_t) i]; }
    int getLayerId() const noexcept { return layerId; }

    static constexpr float heightRatio = 0.59f;

private:
    Editor& editor;
    KorvelLookAndFeel laf;
    const int layerId;
    std::array<std::unique_ptr<MappableDragButton>, 16> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLayer)
};

// The five LCD-button layers (control ids 101..180): two columns, three rows.
class ButtonSection : public juce::Component
{
public:
    explicit ButtonSection (Editor& editor);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    void showMenu();
    ButtonLayer& getLayer (int i) { return *layers[(size_t) i]; }

private:
    Editor& editor;
    std::array<std::unique_ptr<ButtonLayer>, 5> layers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonSection)
};
} // namespace NsDorna
