#pragma once

#include "OwnedWindow.h"

#include <functional>
#include <memory>

namespace korvel
{
// The editor's message box: a dialog of the window it is shown over and centred on it, its text
// wrapped to fit within maxTextWidth (long paths and lists too, see wrapToWidth), its icon inside
// the box and beside the text. Its accessible description is the text as given, without the breaks
// wrapping added.
class AlertBox : public OwnedWindow<juce::AlertWindow>
{
public:
    AlertBox (juce::Component* over, const juce::String& title, const juce::String& text,
              juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon);
    ~AlertBox() override;

    // A new text, wrapped as the first one; the box grows to fit it, never shrinks.
    void setText (const juce::String& text);
    // The text as shown, with the breaks wrapping added.
    const juce::String& getShownText() const noexcept { return shownText; }

    // Shows a new box modally over `over` with one button per text: the first answers Return and gives
    // 1, the last answers Escape and gives 0, those between give their position + 1; a single button
    // gives 1 either way. `done` (may be empty) gets the answer; the box then deletes itself.
    static AlertBox* show (juce::Component* over, const juce::String& title, const juce::String& text,
                           juce::MessageBoxIconType icon, const juce::StringArray& buttons, std::function<void (int)> done = {});

    // The widest a line of text may be: with the icon's column and the margins the box stays well
    // inside the editor's 850 pixels.
    static constexpr float maxTextWidth = 460.0f;
    // Where the icon is drawn, inside the column JUCE keeps free for it left of the text.
    static juce::Rectangle<int> iconArea() { return { 14, 26, 52, 52 }; }

private:
    struct Look;
    std::unique_ptr<Look> look;
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertBox)
};
} // namespace korvel
