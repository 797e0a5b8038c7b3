#include "KorvelLookAndFeel.h"

namespace NsDorna
{
KorvelLookAndFeel::KorvelLookAndFeel()
{
    setCenterDot (false);
    setCornerRadius (5.0f);
    setOutlineThick (1.0f);
    setOutlineOnThick (2.0f);
    setOutlineOnColor (juce::Colours::skyblue);
    setOutlineColor (findColour (juce::ComboBox::outlineColourId));
    setColour (juce::TreeView::selectedItemBackgroundColourId, juce::Colours::transparentWhite.withAlpha (0.6f));
}

KorvelLookAndFeel::~KorvelLookAndFeel() = default;

void KorvelLookAndFeel::setCenterDot (bool on) { centerDot = on; }
void KorvelLookAndFeel::setCornerRadius (float radius) { cornerRadius = radius; }
void KorvelLookAndFeel::setOutlineThick (float thickness) { outlineThick = thickness; }
void KorvelLookAndFeel::setOutlineOnThick (float thickness) { outlineOnThick = thickness; }
void KorvelLookAndFeel::setOutlineColor (juce::Colour colour) { outlineColor = colour; }
void KorvelLookAndFeel::setOutlineOnColor (juce::Colour colour) { outlineOnColor = colour; }

void KorvelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour,
                                              bool drawAsHighlighted, bool drawAsDown)
{
    const bool active = drawAsDown || drawAsHighlighted || button.getToggleState();
    const float thickness = active ? outlineOnThick : outlineThick;
    const auto bounds = button.getLocalBounds().toFloat().reduced (thickness * 0.5f);

    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    if (drawAsDown || drawAsHighlighted)
        baseColour = baseColour.contrasting (drawAsDown ? 0.2f : 0.05f);

    const auto fillColour = centerDot && active ? outlineOnColor : baseColour;

    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    if (left || right || top || bottom)
    {
        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerRadius, cornerRadius,
                                  ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
        g.setColour (fillColour);
        g.fillPath (path);
        g.setColour (active ? outlineOnColor : outlineColor);
        g.strokePath (path, juce::PathStrokeType (thickness));
        return;
    }

    g.setColour (fillColour);
    g.fillRoundedRectangle (bounds, cornerRadius);
    if (active)
        g.setColour (centerDot ? baseColour : outlineOnColor);
    else
        g.setColour (outlineColor);
    g.drawRoundedRectangle (bounds, cornerRadius, thickness);
}

void KorvelLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colours::transparentWhite.withAlpha (0.6f));
    LookAndFeelHelpers::layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { (float) width, (float) height });
}

void KorvelLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool /*isVerticalBar*/,
                                                         bool isMouseOver, bool isMouseDragging)
{
    float alpha = 0.5f;
    if (isMouseOver || isMouseDragging)
    {
        g.fillAll (juce::Colours::grey.withAlpha (0.8f));
        alpha = 1.0f;
    }

    const float cx = (float) w * 0.5f, cy = (float) h * 0.5f;
    const float r = (float) juce::jmin (w, h) * 0.4f;
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), cx + r * 0.1f, cy + r,
                                             juce::Colours::black.withAlpha (alpha), cx, cy - r * 4.0f, true));
    g.fillEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f);
}

namespace LookAndFeelHelpers
{
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}
} // namespace LookAndFeelHelpers
juce::Font KorvelLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return juce::Font (juce::jmin (14.0f, (float) buttonHeight * 0.5f));
}

void KorvelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    const auto area = button.getLocalBounds().reduced (3, juce::jmin (3, button.proportionOfHeight (0.1f)));
    if (area.getWidth() > 0)
        g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 2, 0.75f);
}
} // namespace NsDorna
