#pragma once

#include "drawing/ButtonFace.h"
#include "drawing/Typefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// Button backgrounds of the surface view and the function pages: a rounded rectangle whose corner,
// outline widths and colours are set per instance. An active button (down, hovered or toggled on)
// gets a thicker outline in the "on" colour or, with the centre dot, is filled with that colour.
// Each owner makes its own instance and hands it to its buttons; none is the application default.
class KorvelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KorvelLookAndFeel();
    ~KorvelLookAndFeel() override;

    void setCenterDot (bool on);
    void setCornerRadius (float radius);
    void setOutlineThick (float thickness);
    void setOutlineOnThick (float thickness);
    void setOutlineColor (juce::Colour colour);
    void setOutlineOnColor (juce::Colour colour);
    // All of them at once: the faces the surface view and the setup sheet share.
    void setFace (const ButtonFace& f) { face = f; }
    const ButtonFace& getFace() const noexcept { return face; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool drawAsHighlighted, bool drawAsDown) override;
    // Button and label texts follow the one rule of drawing/LabelFit.h: a font by the box's size,
    // breaks at spaces, then hyphens; in the default look's face, as every other text.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool drawAsHighlighted, bool drawAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

private:
    ButtonFace face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvelLookAndFeel)
};

// JUCE's own look, with every text in the program's typefaces. While one exists it is JUCE's default
// look, and JUCE asks only the default look which typeface a font is drawn in: every text of the
// editor's views (the button looks above too) and of the windows JUCE makes itself (alert and message
// boxes, menus, tooltips, file choosers) is then set in `typefaces`, whatever the machine has
// installed. The application makes one once JUCE runs, with the typefaces it owns; a test program
// makes one for its tests. One at a time.
class DefaultLook : public juce::LookAndFeel_V4
{
public:
    explicit DefaultLook (const Typefaces& typefaces);
    ~DefaultLook() override;

    const Typefaces& getTypefaces() const noexcept { return typefaces; }
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    const Typefaces& typefaces;

    JUCE_DECLARE_NON_COPYABLE (DefaultLook)
};

// The typefaces every text is drawn in: the default look's, when it is ours; nullptr otherwise.
const Typefaces* defaultTypefaces();

namespace LookAndFeelHelpers
{
// The tooltip's text: bold 13 px, centred, lines balanced within 400 px.
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);
} // namespace LookAndFeelHelpers
} // namespace korvel
