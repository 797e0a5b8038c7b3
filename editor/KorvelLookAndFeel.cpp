/*
 * Draws the editor's button backgrounds, button and label texts, tooltips and resizer bars, and
 * makes the program's typefaces the ones JUCE uses for every font. KorvelLookAndFeel keeps one
 * ButtonFace per instance, filled by the constructor through the setters or replaced by setFace,
 * and hands it with the button's state to drawButtonFace on every paint. DefaultLook installs
 * itself as JUCE's default look on construction and answers each typeface request from the
 * Typefaces it refers to, which must outlive it. defaultTypefaces finds those typefaces again
 * through the current default look.
 */
#include "KorvelLookAndFeel.h"

#include "drawing/LabelFit.h"

namespace korvel
{
KorvelLookAndFeel::KorvelLookAndFeel()
{
    setCenterDot (false);
    setCornerRadius (5.0f);
    setOutlineThick (1.0f);
    setOutlineOnThick (2.0f);
    setOutlineOnColor (juce::Colours::skyblue);
    // The outline colour is read once, here, from this look's ComboBox outline colour; changing
    // that colour later does not reach the face.
    setOutlineColor (findColour (juce::ComboBox::outlineColourId));
    setColour (juce::TreeView::selectedItemBackgroundColourId, juce::Colours::transparentWhite.withAlpha (0.6f));
}

KorvelLookAndFeel::~KorvelLookAndFeel() = default;

void KorvelLookAndFeel::setCenterDot (bool on) { face.centreDot = on; }
void KorvelLookAndFeel::setCornerRadius (float radius) { face.cornerRadius = radius; }
void KorvelLookAndFeel::setOutlineThick (float thickness) { face.outlineThick = thickness; }
void KorvelLookAndFeel::setOutlineOnThick (float thickness) { face.outlineOnThick = thickness; }
void KorvelLookAndFeel::setOutlineColor (juce::Colour colour) { face.outline = colour; }
void KorvelLookAndFeel::setOutlineOnColor (juce::Colour colour) { face.outlineOn = colour; }

void KorvelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour,
                                              bool drawAsHighlighted, bool drawAsDown)
{
    ButtonState state;
    state.toggled = button.getToggleState();
    state.highlighted = drawAsHighlighted;
    state.down = drawAsDown;
    // With true, focus on any child of the button also counts as focused.
    state.focused = button.hasKeyboardFocus (true);
    state.enabled = button.isEnabled();
    state.left = button.isConnectedOnLeft();
    state.right = button.isConnectedOnRight();
    state.top = button.isConnectedOnTop();
    state.bottom = button.isConnectedOnBottom();
    drawButtonFace (g, face, button.getLocalBounds().toFloat(), backgroundColour, state);
}

void KorvelLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The whole tooltip area is filled first; the text layout is then drawn over the full width
    // and height JUCE gave the tooltip.
    g.fillAll (juce::Colours::transparentWhite.withAlpha (0.6f));
    LookAndFeelHelpers::layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { (float) width, (float) height });
}

void KorvelLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool /*isVerticalBar*/,
                                                         bool isMouseOver, bool isMouseDragging)
{
    // Idle bars draw the dot at half alpha; hovered or dragged bars get a grey fill and a fully
    // opaque dot.
    float alpha = 0.5f;
    if (isMouseOver || isMouseDragging)
    {
        g.fillAll (juce::Colours::grey.withAlpha (0.8f));
        alpha = 1.0f;
    }

    const float cx = (float) w * 0.5f, cy = (float) h * 0.5f;
    // The dot's radius is 0.4 of the shorter side: an 8 by 100 bar gives r = 3.2, a 6.4 px dot
    // centred at (4, 50), shaded by a radial gradient whose centre lies just below the dot's
    // middle.
    const float r = (float) juce::jmin (w, h) * 0.4f;
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), cx + r * 0.1f, cy + r,
                                             juce::Colours::black.withAlpha (alpha), cx, cy - r * 4.0f, true));
    g.fillEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f);
}

DefaultLook::DefaultLook (const Typefaces& faces) : typefaces (faces)
{
    setDefaultLookAndFeel (this);
    // Fonts resolved under the look before this one are resolved again.
    juce::Typeface::clearTypefaceCache();
}

DefaultLook::~DefaultLook()
{
    // Only the look that is still the default unsets it, so destroying one that a newer look
    // replaced leaves the newer one in place.
    if (&getDefaultLookAndFeel() == this)
    {
        setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}

juce::Typeface::Ptr DefaultLook::getTypefaceForFont (const juce::Font& font) { return typefaces.faceFor (font); }

const Typefaces* defaultTypefaces()
{
    // The cast yields null whenever the default look is not a DefaultLook, and the function then
    // returns nullptr.
    const auto* look = dynamic_cast<const DefaultLook*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    return look != nullptr ? &look->getTypefaces() : nullptr;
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
    // Only the text box's height matters for the font, so a box one pixel wide stands in for the
    // button.
    return juce::Font (labelFontHeight ((float) buttonTextBox ({ 0, 0, 1, buttonHeight }).getHeight()));
}

// The texts are set in juce::Font(), the default face: JUCE takes it from the default look, the
// application's DefaultLook, as for every other text.
void KorvelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    korvel::drawLabel (g, juce::Font(), button.getButtonText(), buttonTextBox (button.getLocalBounds()).toFloat(), colour);
}

void KorvelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // While the label is being edited its text editor shows the text, so only the background is
    // filled.
    if (! label.isBeingEdited())
        korvel::drawLabel (g, juce::Font(), label.getText(), label.getLocalBounds().toFloat(),
                            label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
}
} // namespace korvel
