#pragma once

#include "MappableDragButton.h"
#include "editor/KorvelLookAndFeel.h"

#include <array>
#include <memory>

namespace korvel
{
class EditorContext;

// One layer of sixteen LCD buttons, four by four, framed in the layer's colour.
class ButtonLayer : public juce::Component
{
public:
    ButtonLayer (EditorContext& context, LcdDrag& drag, int layerId);
    ~ButtonLayer() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MappableDragButton& getButton (int i) { return *buttons[(size_t) i]; }
    int getLayerId() const noexcept { return layerId; }
    // The buttons' mappings and which of them are selected.
    void refresh();

    static constexpr float heightRatio = 0.59f;

private:
    EditorContext& context;
    KorvelLookAndFeel laf;
    const int layerId;
    std::array<std::unique_ptr<MappableDragButton>, 16> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLayer)
};

// The five LCD-button layers (control ids 101..180): two columns, three rows.
class ButtonSection : public juce::Component
{
public:
    explicit ButtonSection (EditorContext& context);

    void paint (juce::Graphics&) override;
    void resized() override;

    ButtonLayer& getLayer (int i) { return *layers[(size_t) i]; }
    // The LCD button of control cid (101-180), or null.
    MappableDragButton* buttonFor (int cid);
    void refresh();
    // The drag under way (tests make one up).
    LcdDrag& getDrag() noexcept { return drag; }

private:
    LcdDrag drag;
    std::array<std::unique_ptr<ButtonLayer>, 5> layers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonSection)
};
} // namespace korvel
