#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The maker's logo; a click opens the About box.
class ArvixLogo : public juce::ImageComponent
{
public:
    ArvixLogo();
    void mouseDown (const juce::MouseEvent&) override;

    static juce::String aboutTitle();
    static juce::String aboutMessage();
    // Opens the About box without waiting for it.
    static void showAbout (juce::Component* associated);
};
} // namespace korvel
