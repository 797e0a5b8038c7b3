#include "drawing/ControlText.h"
#include "drawing/LabelFit.h"
#include "drawing/MixerLayout.h"
#include "support/TestTypefaces.h"

#include <gtest/gtest.h>

using korvel::fitLabel;

namespace
{
// The text boxes of the editor's buttons: an LCD button (60 x 35), a function button (70 x 27), a MON
// button (52 x 25), a side button (45 x 45), a slot selector (112 x 24).
const auto lcd = korvel::buttonTextBox (korvel::ButtonLayerLayout::button (0));
const auto func = korvel::buttonTextBox ({ 0, 0, 70, 27 });
const auto mon = korvel::buttonTextBox ({ 0, 0, 52, 25 });
const auto side = korvel::buttonTextBox ({ 0, 0, 45, 45 });
const auto slot = korvel::buttonTextBox ({ 0, 0, 112, 24 });

// In the program's own face, as the editor and the setup sheet set labels on every machine.
korvel::LabelFit fit (const juce::String& text, juce::Rectangle<int> box)
{
    return fitLabel (korvel::test::typefaces().regular (korvel::maxLabelFontHeight), text, (float) box.getWidth(), (float) box.getHeight());
}

// The text the lines show, blanks aside.
juce::String shown (const juce::StringArray& lines) { return lines.joinIntoString ("").removeCharacters (" \t"); }
} // namespace

TEST (LabelFit, BreaksAtSpacesThenHyphensThenAnywhere)
{
    const struct
    {
        const char* text;
        juce::Rectangle<int> box;
        juce::StringArray lines;
        bool squeezed = false; // too long for whole words on two lines: a little narrower
    } cases[] = {
        { "Pan", lcd, { "Pan" } },
        // The texts the musicians saw squeezed or gapped: one break at the space, whatever the layer.
        { "Add Track", lcd, { "Add", "Track" } },
        { "Select All", lcd, { "Select", "All" } },
        { "Solo Defeat", lcd, { "Solo", "Defeat" } },
        { "Add   Track", lcd, { "Add", "Track" } },
        { " Page\tDown ", lcd, { "Page", "Down" } },
        // No line starts with a lone sign.
        { "Read / Off", lcd, { "Read /", "Off" } },
        // The names written for the device's two LCD lines break where the device breaks them.
        { "Dupli- cate", lcd, { "Dupli-", "cate" } },
        { "Dupli -cate", lcd, { "Dupli", "-cate" } },
        // A space before a hyphen, a hyphen before a capital; a leading hyphen is no break.
        { "Dupli-cate", lcd, { "Dupli-", "cate" } },
        { "Punch In-Out", lcd, { "Punch", "In-Out" } },
        { "ProjectSettings", lcd, { "Project", "Settings" } },
        { "Re-Record", lcd, { "Re-", "Record" } },
        { "Measure/BeatsNow", lcd, { "Measure/", "BeatsNow" }, true },
        { "New FromTemplate", lcd, { "New From", "Template" }, true },
        // As even as can be: the long word alone.
        { "Fader Group 1", lcd, { "Fader", "Group 1" } },
        // One line where one fits: the same text, a wider box.
        { "Add Track", slot, { "Add Track" } },
        { "Solo Defeat", slot, { "Solo Defeat" } },
        // A tall box holds three lines.
        { "Mix Snap Grid", side, { "Mix", "Snap", "Grid" } },
        { "", lcd, {} },
        { "   ", lcd, {} },
    };
    for (const auto& c : cases)
    {
        const auto f = fit (c.text, c.box);
        EXPECT_EQ (f.lines.joinIntoString ("|"), c.lines.joinIntoString ("|")) << c.text << " in " << c.box.toString();
        EXPECT_EQ (f.squeeze < 1.0f, c.squeezed) << c.text;
        EXPECT_GE (f.squeeze, 0.7f) << c.text;
    }
}

// The last resorts: a word that is too long even squeezed goes across lines between letters; a text
// too long for every way of breaking is squeezed more, never cut.
TEST (LabelFit, LongTextsBreakInWordsThenSqueeze)
{
    const auto word = fit ("Consolidation", lcd);
    ASSERT_EQ (word.lines.size(), 2);
    EXPECT_EQ (word.lines.joinIntoString (""), "Consolidation");
    EXPECT_EQ (word.squeeze, 1.0f);

    const auto hotkeys = fit ("ctrl+shift+F12 alt+F11 cmd+F10", mon);
    EXPECT_EQ (hotkeys.lines.size(), 2);
    EXPECT_LT (hotkeys.squeeze, 1.0f);
    EXPECT_EQ (shown (hotkeys.lines), "ctrl+shift+F12alt+F11cmd+F10");
    for (const auto& line : hotkeys.lines)
        EXPECT_LE (hotkeys.font().getStringWidthFloat (line), (float) mon.getWidth() + 0.01f) << line;
}

// Every box of a size has one font, whatever its text; no line is wider than its box, nothing of the
// text is lost, and on an LCD button no factory name is squeezed below 0.7.
TEST (LabelFit, OneFontPerBoxSizeAndEveryLineFits)
{
    const struct
    {
        juce::Rectangle<int> box;
        float font;
    } boxes[] = { { lcd, 14.0f }, { func, 12.5f }, { mon, 11.5f }, { side, 14.0f }, { slot, 11.0f } };

    // The texts of every LCD button in every DAW's factory mapping.
    korvel::CtlStore factory;
    juce::StringArray names;
    for (int mode = 1; mode <= 18; ++mode)
    {
        factory.getSlot (0).setProperty (Tags::current, mode, nullptr);
        for (int cid = 101; cid <= 180; ++cid)
            names.addIfNotAlreadyThere (korvel::textOfControl (factory, cid, 0));
    }
    names.removeEmptyStrings();
    ASSERT_GT (names.size(), 200);

    for (const auto& b : boxes)
    {
        for (const auto& name : names)
        {
            const auto f = fit (name, b.box);
            EXPECT_EQ (f.fontHeight, b.font) << name;
            for (const auto& line : f.lines)
                EXPECT_LE (f.font().getStringWidthFloat (line), (float) b.box.getWidth() + 0.01f) << name;
            EXPECT_EQ (shown (f.lines), name.removeCharacters (" \t")) << name;
            if (b.box == lcd)
            {
                EXPECT_GE (f.squeeze, 0.7f) << name;
            }
        }
    }
}
