#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The wizard's progress bar: a sky-blue bar on a light track, and the percentage in black, which reads
// over both (JUCE's own choice of a grey between the two colours does not).
namespace korvel
{
class ProgressBarLook : public juce::LookAndFeel_V4
{
public:
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& text) override
    {
        juce::LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, {});
        if (text.isEmpty())
            return;
        g.setColour (juce::Colours::black);
        g.setFont ((float) height * 0.6f);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
};
} // namespace korvel
