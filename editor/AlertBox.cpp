/*
 * Draws the editor's message box with its own look: a rounded outline and background, the icon
 * painted in a fixed area inside the box, and the text moved right of it. The constructor installs
 * the look and lays out the wrapped text. show adds the buttons, with the first, last and middle
 * ones mapped to result codes, then runs the box modally and passes the result to the callback.
 */
#include "AlertBox.h"
#include "MessageWrap.h"

namespace korvel
{
namespace
{
// JUCE keeps this much room left of the text of a box with an icon (AlertWindow::updateLayout).
constexpr int iconColumn = 80;
} // namespace

// JUCE's box, with the icon moved: JUCE draws it 130 pixels tall from above the box's top-left
// corner, clipped by the box and running into the title.
struct AlertBox::Look : juce::LookAndFeel_V4
{
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& text) override
    {
        constexpr float corner = 4.0f;
        g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
        g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), corner, 2.0f);

        const auto bounds = alert.getLocalBounds().reduced (1);
        // The clip is set after the outline is drawn, so the outline stays whole while the icon
        // and text are kept inside the inset area.
        g.reduceClipRegion (bounds);
        g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle (bounds.toFloat(), corner);

        auto textLeft = bounds.getX();
        if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
        {
            drawIcon (g, alert.getAlertType(), iconArea().toFloat());
            textLeft += iconColumn;
        }
        g.setColour (alert.findColour (juce::AlertWindow::textColourId));
        // The text starts 30 pixels down and, with an icon, right of the icon column; its height
        // leaves out the button row and 20 pixels of margin.
        text.draw (g, juce::Rectangle<int> (textLeft, 30, bounds.getWidth(), bounds.getHeight() - getAlertWindowButtonHeight() - 20).toFloat());
    }

    static void drawIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> r)
    {
        juce::Path icon;
        juce::Colour colour;
        auto glyphArea = r;
        char glyph = '?';
        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle (r.getCentreX(), r.getY(), r.getRight(), r.getBottom(), r.getX(), r.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
            colour = juce::Colour (0x66ff2a00);
            glyph = '!';
            // The glyph skips the top 30% of the triangle, where it is too narrow: for the
            // 52-pixel icon area the '!' is fitted into the lower 36.4 pixels.
            glyphArea = r.withTrimmedTop (r.getHeight() * 0.3f);
        }
        else
        {
            icon.addEllipse (r);
            colour = juce::Colour (0xff00b0b9).withAlpha (0.4f);
            glyph = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        }
        juce::GlyphArrangement ga;
        ga.addFittedText (juce::Font (glyphArea.getHeight() * 0.8f, juce::Font::bold), juce::String::charToString (glyph), glyphArea.getX(),
                          glyphArea.getY(), glyphArea.getWidth(), glyphArea.getHeight(), juce::Justification::centred, 1);
        // The glyph's outline goes into the same path, and even-odd filling then cuts it out of
        // the shape instead of painting over it.
        ga.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (colour);
        g.fillPath (icon);
    }
};

AlertBox::AlertBox (juce::Component* over, const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon)
    : OwnedWindow (over, title, juce::String(), icon, over), look (std::make_unique<Look>())
{
    setLookAndFeel (look.get());
    // Laid out empty first: JUCE only ever grows a box, and the text given to its constructor would
    // have been laid out unwrapped.
    setText (text);
}

// The look is detached here because the unique_ptr member destroys it only after this body, and
// the window must not point at a deleted look.
AlertBox::~AlertBox() { setLookAndFeel (nullptr); }

void AlertBox::setText (const juce::String& text)
{
    shownText = wrapToWidth (text, getLookAndFeel().getAlertWindowMessageFont(), maxTextWidth);
    setMessage (shownText);
    setDescription (text);
}

AlertBox* AlertBox::show (juce::Component* over, const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon,
                          const juce::StringArray& buttons, std::function<void (int)> done)
{
    auto* box = new AlertBox (over, title, text, icon);
    for (int i = 0; i < buttons.size(); ++i)
    {
        const bool first = i == 0, last = i == buttons.size() - 1;
        box->addButton (buttons[i], first ? 1 : (last ? 0 : i + 1), first ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress(),
                        last ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
    }
    // An empty `done` is skipped; the final true has the modal state delete the box when it
    // closes.
    box->enterModalState (true, juce::ModalCallbackFunction::create ([done = std::move (done)] (int result) {
                              if (done)
                                  done (result);
                          }),
                          true);
    return box;
}
} // namespace korvel
