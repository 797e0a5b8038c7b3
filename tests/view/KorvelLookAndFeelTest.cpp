/*
 * Renders KorvelLookAndFeel's button backgrounds, resizer bar knob and tooltips into small
 * transparent ARGB images and checks single pixels, frame runs and ink bounding boxes against the
 * expected colours and geometry. drawButton gives each drawing a fresh 40x30 image sized to match
 * the button, near compares colours channel by channel within a tolerance, and frameWidth measures
 * how thick the frame is from the left edge. The DefaultLook tests require the process-wide
 * default look to be a korvel::DefaultLook, then compare the typefaces its fonts resolve to, and
 * the pixels of a label it draws, against the faces from korvel::test::typefaces().
 */
#include "editor/KorvelLookAndFeel.h"
#include "support/TestTypefaces.h"

#include <gtest/gtest.h>

namespace
{
using korvel::KorvelLookAndFeel;

// Every button probe is derived from these (kW - 1, kH / 2 and so on), so changing the size moves
// every checked pixel with it.
constexpr int kW = 40, kH = 30;

// The image starts cleared to transparent, so any pixel the look does not paint keeps alpha 0,
// which the rounded-corner checks depend on.
struct Drawn
{
    juce::Image image { juce::Image::ARGB, kW, kH, true };
    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }
};

// The button is sized to the image so the look paints over exactly the image's area; each call
// makes a new Drawn, so one case's pixels never show up in the next.
Drawn drawButton (KorvelLookAndFeel& laf, juce::TextButton& button, juce::Colour background,
                  bool highlighted = false, bool down = false)
{
    button.setSize (kW, kH);
    Drawn d;
    juce::Graphics g (d.image);
    laf.drawButtonBackground (g, button, background, highlighted, down);
    return d;
}

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    // A channel counts as off only when it differs by more than the tolerance; the default of 2
    // absorbs rounding in blending and antialiasing.
    const auto off = [&] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) > tolerance; };
    // Alpha is compared too, so a pixel with the right hue but half transparency does not match.
    if (off (actual.getAlpha(), expected.getAlpha()) || off (actual.getRed(), expected.getRed())
        || off (actual.getGreen(), expected.getGreen()) || off (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not "
                                             << expected.toDisplayString (true);
    return ::testing::AssertionSuccess();
}

// Width of the frame on the button's left edge, at half height: the run of pixels in the frame colour.
int frameWidth (const Drawn& d, juce::Colour frame)
{
    // Counts matching pixels from x = 0 and stops at kW / 2, so a half that is entirely frame
    // colour reads as 20; an idle 1-pixel outline gives 1, since x = 1 already shows the fill.
    int x = 0;
    while (x < kW / 2 && near (d.at (x, kH / 2), frame))
        ++x;
    return x;
}

const juce::Colour grey { 0xff484848 };
// The stock V4 combo box outline colour, which an idle, unconfigured button is expected to use for
// its frame.
const juce::Colour defaultOutline = juce::LookAndFeel_V4().findColour (juce::ComboBox::outlineColourId);

// Returns the raw typeface pointer so that tests compare which face object a font resolves to, not
// its family name.
juce::Typeface* faceOf (const juce::Font& font) { return font.getTypefacePtr().get(); }

// The same pixels: text drawn through JUCE's own font lookup against text in a built-in face.
::testing::AssertionResult samePixels (const juce::Image& a, const juce::Image& b)
{
    // Counts the pixels where the images differ, and the inked (non-transparent) pixels of the
    // first image.
    int differ = 0, inked = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            differ += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            inked += a.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }
    // Without this check two blank images would count as the same pixels.
    if (inked == 0)
        return ::testing::AssertionFailure() << "nothing drawn";
    if (differ > 0)
        return ::testing::AssertionFailure() << differ << " of " << inked << " inked pixels differ";
    return ::testing::AssertionSuccess();
}

juce::Image drawn (const std::function<void (juce::Graphics&)>& paint)
{
    // Matches the 320x40 label in the test that uses it, and black matches the label's text colour
    // for the hand-drawn side.
    juce::Image image (juce::Image::ARGB, 320, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    paint (g);
    return image;
}
} // namespace

TEST (KorvelLookAndFeel, DefaultsFrameEachButtonState)
{
    // Grey has no saturation, so only the hover and press contrast change the fill.
    const struct
    {
        const char* state;
        bool toggled, highlighted, down;
        int frame;
        juce::Colour frameColour, fill;
    } cases[] = {
        { "idle", false, false, false, 1, defaultOutline, grey },
        { "hovered", false, true, false, 2, juce::Colours::skyblue, grey.contrasting (0.05f) },
        { "pressed", false, false, true, 2, juce::Colours::skyblue, grey.contrasting (0.2f) },
        { "toggled on", true, false, false, 2, juce::Colours::skyblue, grey },
    };
    // A fresh look and button per case, so toggle state and settings never carry over between
    // cases.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        KorvelLookAndFeel laf;
        juce::TextButton button;
        button.setToggleState (c.toggled, juce::dontSendNotification);
        const auto d = drawButton (laf, button, grey, c.highlighted, c.down);

        EXPECT_EQ (frameWidth (d, c.frameColour), c.frame);
        EXPECT_TRUE (near (d.at (kW - 1, kH / 2), c.frameColour));  // right edge
        EXPECT_TRUE (near (d.at (kW / 2, 0), c.frameColour));       // top edge
        // The pixel just past the counted frame must already be fill, which keeps the frame from
        // being thicker than frameWidth reported.
        EXPECT_TRUE (near (d.at (c.frame, kH / 2), c.fill));
        EXPECT_TRUE (near (d.at (kW / 2, kH / 2), c.fill));
        // Corner radius 5: the corner pixel stays clear.
        EXPECT_EQ (d.at (0, 0).getAlpha(), 0);
        // The opposite corner is checked as well, so all four corners are treated alike.
        EXPECT_EQ (d.at (kW - 1, kH - 1).getAlpha(), 0);
    }
}

TEST (KorvelLookAndFeel, CentreDotFillsAnActiveButtonWithTheOnColour)
{
    KorvelLookAndFeel laf;
    laf.setCornerRadius (7.0f);
    laf.setOutlineThick (2.0f);
    laf.setCenterDot (true);
    laf.setOutlineOnColor (juce::Colours::red);
    laf.setOutlineColor (juce::Colours::white);

    // A saturated colour, so multiplying its saturation by 0.9 changes it visibly; the ASSERT
    // keeps the frame checks from passing with the two colours indistinguishable.
    const juce::Colour own { 0xff2060c0 };
    const auto adjusted = own.withMultipliedSaturation (0.9f);
    ASSERT_FALSE (near (adjusted, own));

    juce::TextButton button;
    button.setToggleState (true, juce::dontSendNotification);
    auto on = drawButton (laf, button, own);
    // Toggled on with the centre dot, the frame takes the saturation-adjusted background at the
    // configured thickness of 2, and the interior takes the on colour.
    EXPECT_EQ (frameWidth (on, adjusted), 2);
    EXPECT_TRUE (near (on.at (2, kH / 2), juce::Colours::red));
    EXPECT_TRUE (near (on.at (kW / 2, kH / 2), juce::Colours::red));
    // The bottom edge is frame, so it shows the adjusted colour rather than red.
    EXPECT_TRUE (near (on.at (kW / 2, kH - 1), adjusted));
    // Radius 7 clears more than the corner pixel.
    EXPECT_EQ (on.at (1, 1).getAlpha(), 0);

    // Toggled off, the frame switches to the outline colour and the interior to the adjusted
    // background.
    button.setToggleState (false, juce::dontSendNotification);
    auto off = drawButton (laf, button, own);
    EXPECT_EQ (frameWidth (off, juce::Colours::white), 2);
    EXPECT_TRUE (near (off.at (kW / 2, kH / 2), adjusted));

    // Connected, an active dot button is framed in the on colour as well.
    button.setToggleState (true, juce::dontSendNotification);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    auto joined = drawButton (laf, button, own);
    // The red run reaches the kW / 2 cap: from the left edge to the centre every pixel reads as
    // the on colour.
    EXPECT_EQ (frameWidth (joined, juce::Colours::red), kW / 2);
    EXPECT_TRUE (near (joined.at (kW - 1, kH / 2), juce::Colours::red));
}

TEST (KorvelLookAndFeel, DisabledButtonIsHalfTransparent)
{
    KorvelLookAndFeel laf;
    juce::TextButton button;
    // The same button is drawn twice, enabled and disabled, and probed at its centre.
    const auto enabled = drawButton (laf, button, grey).at (kW / 2, kH / 2);
    button.setEnabled (false);
    const auto disabled = drawButton (laf, button, grey).at (kW / 2, kH / 2);

    EXPECT_EQ (enabled.getAlpha(), 255);
    EXPECT_NEAR (disabled.getAlpha(), 128, 1);
    // Restoring full alpha gives grey back, so disabling changes only opacity, not hue.
    EXPECT_TRUE (near (disabled.withAlpha (1.0f), grey));
}

TEST (KorvelLookAndFeel, ConnectedEdgesSquareTheirCorners)
{
    const struct
    {
        int edges;
        // True means that corner pixel is painted in the outline colour rather than left
        // transparent.
        bool topLeft, topRight, bottomLeft, bottomRight;  // square (filled) corner pixels
    } cases[] = {
        { juce::Button::ConnectedOnTop, true, true, false, false },
        { juce::Button::ConnectedOnLeft, true, false, true, false },
        { juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom, false, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edges);
        KorvelLookAndFeel laf;
        juce::TextButton button;
        button.setConnectedEdges (c.edges);
        const auto d = drawButton (laf, button, grey);
        // A squared corner shows the outline colour in its corner pixel; a rounded one leaves the
        // corner pixel at alpha 0.
        const auto square = [&] (int x, int y) { return near (d.at (x, y), defaultOutline); };
        const auto clear = [&] (int x, int y) { return d.at (x, y).getAlpha() == 0; };

        EXPECT_TRUE (c.topLeft ? square (0, 0) : clear (0, 0));
        EXPECT_TRUE (c.topRight ? square (kW - 1, 0) : clear (kW - 1, 0));
        EXPECT_TRUE (c.bottomLeft ? square (0, kH - 1) : clear (0, kH - 1));
        EXPECT_TRUE (c.bottomRight ? square (kW - 1, kH - 1) : clear (kW - 1, kH - 1));
        // The centre keeps the grey fill whatever edges are connected.
        EXPECT_TRUE (near (d.at (kW / 2, kH / 2), grey));
    }
}

TEST (KorvelLookAndFeel, ResizerBarDrawsACentredKnob)
{
    KorvelLookAndFeel laf;
    // Draws a vertical 10x100 bar; the flag is the mouse-over argument and the final false is the
    // dragging argument.
    const auto draw = [&] (bool over) {
        juce::Image image (juce::Image::ARGB, 10, 100, true);
        juce::Graphics g (image);
        laf.drawStretchableLayoutResizerBar (g, 10, 100, true, over, false);
        return image;
    };

    const auto idle = draw (false);
    // Radius 0.4 * min (10, 100) = 4 around (5, 50); nothing else is drawn.
    EXPECT_GT (idle.getPixelAt (5, 50).getAlpha(), 100);
    // (5, 46) is 4 from the centre, on the knob's edge; (1, 50) is also at radius 4 and is only
    // partly covered by antialiasing, hence just non-zero.
    EXPECT_GT (idle.getPixelAt (5, 46).getAlpha(), 100);
    EXPECT_GT (idle.getPixelAt (1, 50).getAlpha(), 0);
    // 6 and 5 pixels from the centre, outside the radius of 4, so nothing may be drawn there.
    EXPECT_EQ (idle.getPixelAt (5, 44).getAlpha(), 0);
    EXPECT_EQ (idle.getPixelAt (5, 55).getAlpha(), 0);
    EXPECT_EQ (idle.getPixelAt (0, 50).getAlpha(), 0);
    EXPECT_EQ (idle.getPixelAt (9, 50).getAlpha(), 0);
    EXPECT_LT (idle.getPixelAt (5, 50).getAlpha(), 200);  // half opacity

    // On hover the whole bar is filled with translucent grey and the knob becomes fully opaque.
    const auto hovered = draw (true);
    EXPECT_TRUE (near (hovered.getPixelAt (0, 0), juce::Colours::grey.withAlpha (0.8f)));
    EXPECT_EQ (hovered.getPixelAt (5, 50).getAlpha(), 255);
}

TEST (KorvelLookAndFeel, TooltipIsCentredTextOnTranslucentWhite)
{
    KorvelLookAndFeel laf;
    laf.setColour (juce::TooltipWindow::textColourId, juce::Colours::black);
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (image);
        laf.drawTooltip (g, "Pan", 200, 40);
    }
    // No border, no rounding: the corners carry the background.
    EXPECT_TRUE (near (image.getPixelAt (0, 0), juce::Colours::white.withAlpha (0.6f)));
    EXPECT_TRUE (near (image.getPixelAt (199, 39), juce::Colours::white.withAlpha (0.6f)));

    // Bounding box of dark (text) pixels; the start values are inverted so that if nothing dark is
    // found, right stays below left.
    int left = 200, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.3f)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    ASSERT_GE (right, left) << "no text drawn";
    // The box centre must lie near the image centre (100, 20), within a few pixels for glyph
    // shapes.
    EXPECT_NEAR ((left + right) / 2.0, 100.0, 3.0);
    EXPECT_NEAR ((top + bottom) / 2.0, 20.0, 4.0);
    EXPECT_LE (bottom - top + 1, 14);  // one line of 13-pixel text
}

TEST (KorvelLookAndFeel, TooltipTextWrapsIntoBalancedLines)
{
    // Six repeats make a paragraph far wider than 400 pixels, forcing the layout to wrap.
    const juce::String words = juce::String::repeatedString ("Sends the mapping of this slot to the device ", 6);
    const auto layout = korvel::LookAndFeelHelpers::layoutTooltipText (words, juce::Colours::black);
    ASSERT_GT (layout.getNumLines(), 1);
    // Wrapping caps the width at 400 pixels.
    EXPECT_LE (layout.getWidth(), 400.0f);
    const float first = layout.getLine (0).getLineBoundsX().getLength();
    const float last = layout.getLine (layout.getNumLines() - 1).getLineBoundsX().getLength();
    EXPECT_GT (last, first * 0.6f);  // balanced: no short last line

    // The font of the first run on the first line stands for the tooltip font.
    const auto& font = layout.getLine (0).runs.getFirst()->font;
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    EXPECT_TRUE (font.isBold());
}

// With the program's look as JUCE's default, every font JUCE is asked for is drawn in a built-in face,
// whatever family it names and whatever the machine has installed: the editor's own texts and those of
// the windows JUCE makes itself (alert boxes, menus, lists, tooltips, file choosers).
TEST (DefaultLook, EveryFontIsSetInABuiltInFace)
{
    // Fails here if the default look was never replaced by the program's own.
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_NE (dynamic_cast<korvel::DefaultLook*> (&look), nullptr);
    // The V4 font getters below are called through this reference; a look that is not a
    // LookAndFeel_V4 would make this cast throw.
    auto& v4 = dynamic_cast<juce::LookAndFeel_V4&> (look);
    juce::ComboBox box;
    box.setSize (100, 24);
    juce::TextButton button ("OK");

    // The built-in faces the cases must resolve to; the comparison is by pointer identity.
    auto* regular = faceOf (korvel::test::typefaces().regular (14.0f));
    auto* bold = faceOf (korvel::test::typefaces().bold (14.0f));
    auto* mono = faceOf (korvel::test::typefaces().monospaced (14.0f));
    const struct
    {
        const char* what;
        juce::Font font;
        juce::Typeface* face;
    } cases[] = {
        { "the default font", juce::Font (14.0f), regular },
        { "bold", juce::Font (13.0f, juce::Font::bold), bold },
        { "underlined", juce::Font (13.0f, juce::Font::underlined), regular },
        { "italic (no italic face: upright)", juce::Font (13.0f, juce::Font::italic), regular },
        { "bold italic", juce::Font (13.0f, juce::Font::bold | juce::Font::italic), bold },
        { "the default serif", juce::Font (juce::Font::getDefaultSerifFontName(), 14.0f, juce::Font::plain), regular },
        { "the default monospaced", juce::Font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain), mono },
        { "a family some machines have", juce::Font ("Liberation Sans", 14.0f, juce::Font::plain), regular },
        { "a family no machine here has", juce::Font ("YaHei", 60.0f, juce::Font::bold), bold },
        { "ours by name", juce::Font ("DejaVu Sans Mono", 12.0f, juce::Font::plain), mono },
        { "an alert's title", v4.getAlertWindowTitleFont(), bold },
        { "an alert's message", v4.getAlertWindowMessageFont(), regular },
        { "a menu", v4.getPopupMenuFont(), regular },
        { "a combo box", v4.getComboBoxFont (box), regular },
        { "a text button", v4.getTextButtonFont (button, 24), regular },
    };
    for (const auto& c : cases)
        EXPECT_EQ (faceOf (c.font), c.face) << c.what;
}

// Text JUCE draws through its look (a label of the default look) has the built-in face's very pixels.
TEST (DefaultLook, JuceDrawsTextInTheBuiltInFace)
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    juce::Label label ({}, "Select All  Solo Defeat  Read / Off");
    label.setSize (320, 40);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setFont (juce::Font (15.0f));
    // One side is drawn by the default look's own label drawing.
    const auto byLook = drawn ([&] (juce::Graphics& g) { look.drawLabel (g, label); });
    // The other side redoes that drawing by hand in the built-in regular face, so any difference
    // in face or layout shows up as differing pixels.
    const auto byFace = drawn ([&] (juce::Graphics& g) {
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        g.setFont (korvel::test::typefaces().regular (15.0f));
        // The line count is the area's height over the 15-pixel font, at least 1; an area 38
        // pixels high gives (int) (38 / 15) = 2 lines.
        g.drawFittedText (label.getText(), area, label.getJustificationType(), juce::jmax (1, (int) ((float) area.getHeight() / 15.0f)),
                          label.getMinimumHorizontalScale());
    });
    EXPECT_TRUE (samePixels (byLook, byFace));
}
