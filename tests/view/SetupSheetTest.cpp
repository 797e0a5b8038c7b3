#include "drawing/Assets.h"
#include "drawing/MixerLayout.h"
#include "drawing/SetupSheet.h"
#include "drawing/SheetText.h"
#include "support/EditorFixture.h"
#include "support/TestTypefaces.h"

using namespace korvel;

namespace
{
// Pixels that differ between two images of one size, as the rectangles' indexes they fall in
// (-1 for a pixel outside all of them).
struct Differences
{
    int outside = 0;
    std::vector<int> inside;
};

Differences compare (const juce::Image& a, const juce::Image& b, const std::vector<juce::Rectangle<int>>& areas)
{
    Differences d;
    d.inside.assign (areas.size(), 0);
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (pa.getPixelColour (x, y) == pb.getPixelColour (x, y))
                continue;
            bool counted = false;
            for (size_t i = 0; i < areas.size(); ++i)
                if (areas[i].contains (x, y))
                {
                    ++d.inside[i];
                    counted = true;
                }
            d.outside += counted ? 0 : 1;
        }
    return d;
}

juce::Image drawn (juce::Rectangle<int> size, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

// Every area of control cid on page `page` of the sheet, in pixels at `scale`.
std::vector<juce::Rectangle<int>> areasOf (const SetupSheet& sheet, int cid, float scale = 1.0f, int page = 0)
{
    std::vector<juce::Rectangle<int>> areas;
    for (const auto& p : sheet.textAreas (cid))
        if (p.page == page)
            areas.push_back ((p.area.toFloat() * scale).getSmallestIntegerContainer());
    return areas;
}

// The share of pixels lighter than `floor` (0-1) in every channel.
double lightShare (const juce::Image& image, float floor)
{
    const juce::Image::BitmapData px (image, juce::Image::BitmapData::readOnly);
    juce::int64 light = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = px.getPixelColour (x, y);
            light += (c.getFloatRed() >= floor && c.getFloatGreen() >= floor && c.getFloatBlue() >= floor) ? 1 : 0;
        }
    return (double) light / ((double) image.getWidth() * image.getHeight());
}

// The controls the sheet shows: 40 knobs, 40 MON buttons, 9 faders and their touch keys, the jog
// wheel, 6 side buttons, 2 pedals and 80 LCD buttons.
std::vector<int> shownControls()
{
    std::vector<int> cids;
    for (int layer = 0; layer < 5; ++layer)
        for (int k = 0; k < 8; ++k)
        {
            cids.push_back (knob1Cids[(size_t) layer] + k);
            cids.push_back (mon1Cids[(size_t) layer] + k);
        }
    for (int cid = 19; cid <= 36; ++cid)
        cids.push_back (cid);
    cids.push_back (9);
    for (int cid = 207; cid <= 214; ++cid)
        cids.push_back (cid);
    for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
        cids.push_back (cid);
    return cids;
}

class SetupSheetTest : public test::EditorFixture
{
protected:
    SetupSheet sheetOf (int slot, int layer = 1, int track = 0, SheetStyle style = SheetStyle::dark)
    {
        SetupSheet sheet;
        sheet.surface = { store(), slot, layer, track, getImageFromAssets (surfacePictureName) };
        sheet.fileName = "studio.korvel";
        sheet.date = juce::Time (2025, 2, 7, 12, 0); // 7 March 2025
        sheet.style = style;
        return sheet;
    }

    void setMidi (int cid, const char* type, int chan, int value, const char* name = "")
    {
        auto n = node (cid);
        n.setProperty (Tags::lockBy, noControl, nullptr);
        n.setProperty (Tags::valueType, "midi", nullptr);
        n.setProperty (Tags::type, type, nullptr);
        n.setProperty (Tags::chan, chan, nullptr);
        n.setProperty (Tags::value, value, nullptr);
        n.setProperty (Tags::name, name, nullptr);
    }
};
} // namespace

// The sheet's surface and LCD layers are the editor's own views, pixel for pixel: the same layout,
// faces, texts and rule for breaking them. Only the track box, a combo box of the framework's look,
// is drawn after it rather than by it.
TEST_F (SetupSheetTest, SurfaceAndLayersAreWhatTheEditorShows)
{
    chooseMode (CtlMode::cubase);
    session().setLayer (3);
    session().setTrack (4);
    node (117).setProperty (Tags::name, "Solo Defeat", nullptr);
    node (207).setProperty (Tags::name, "Dupli- cate", nullptr);
    settle();
    editor->refreshNow();

    auto& mixer = editor->getMixerSection();
    ASSERT_EQ (mixer.getLocalBounds(), juce::Rectangle<int> (MixerLayout::editorWidth, MixerLayout::editorHeight));
    const auto sheet = sheetOf (0, 3, 4);
    const auto view = mixer.createComponentSnapshot (mixer.getLocalBounds());
    const auto painted = drawn (mixer.getLocalBounds(), [&] (juce::Graphics& g) {
        drawSurface (g, test::typefaces(), sheet.surface, mixer.getWidth(), mixer.getHeight());
    });
    const auto trackBox = MixerLayout::compute (mixer.getWidth(), mixer.getHeight()).trackBox;
    const auto d = compare (view, painted, { trackBox });
    EXPECT_EQ (d.outside, 0);

    editor->getOuterTabs().setCurrentTabIndex (1);
    for (int layer = 0; layer < 5; ++layer)
    {
        auto& shown = editor->getFuncSection().getButtonSection().getLayer (layer);
        ASSERT_EQ (shown.getLocalBounds(), ButtonLayerLayout::layerSize());
        const auto lcd = drawn (shown.getLocalBounds(), [&] (juce::Graphics& g) {
            drawLcdLayer (g, test::typefaces(), store(), 0, layer, shown.getLocalBounds());
        });
        EXPECT_EQ (compare (shown.createComponentSnapshot (shown.getLocalBounds()), lcd, {}).outside, 0) << layer;
    }
}

// Drawn twice, the sheet is the same image; a changed mapping changes it where that control's text
// is and nowhere else, and a control the sheet does not show leaves it as it was.
TEST_F (SetupSheetTest, ChangesOnlyWhereTheChangedTextIs)
{
    chooseMode (CtlMode::cubase);
    settle();
    const float scale = SetupSheet::printScale;
    const auto before = sheetOf (0).render (test::typefaces());
    ASSERT_EQ (before.getBounds(), (SetupSheet::paper().toFloat() * scale).toNearestInt());
    EXPECT_EQ (compare (before, sheetOf (0).render (test::typefaces()), {}).outside, 0);

    const auto funcName = [] (const char* name) {
        return [name] (juce::ValueTree n) {
            n.setProperty (Tags::valueType, "func", nullptr);
            n.setProperty (Tags::name, name, nullptr);
        };
    };
    const struct
    {
        const char* what;
        int cid;
        std::function<void (juce::ValueTree)> change;
        std::vector<int> shownAt; // where the text shows: the control, or the followers of a lock
    } cases[] = {
        { "an LCD button", 117, funcName ("Zoom In"), { 117 } },
        { "a knob of the layer shown (its label)", 3, [] (juce::ValueTree n) { n.setProperty (Tags::value, 99, nullptr); }, { 3 } },
        { "a side button", 209, funcName ("Marker"), { 209 } },
        { "the fader's key", 28, funcName ("Touch"), { 28 } },
        { "an LCD button that others follow", 102, funcName ("Nudge"), { 102, 118, 134, 150, 166 } },
        { "a knob of another layer (its table cell only)", 37, [] (juce::ValueTree n) { n.setProperty (Tags::value, 99, nullptr); }, { 37 } },
        { "another fader track (its table cell only)", 23, funcName ("Send"), { 23 } },
        { "the jog wheel", 9, funcName ("Scrub"), { 9 } },
        { "scrub, which the sheet does not show", 18, funcName ("Shuttle"), {} },
    };
    for (int k = 0; k < 5; ++k)
        if (k > 0)
            node (102 + 16 * k).setProperty (Tags::lockBy, 102, nullptr);
    const auto locked = sheetOf (0).render (test::typefaces());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto original = node (c.cid).createCopy();
        c.change (node (c.cid));
        const auto after = sheetOf (0).render (test::typefaces());
        node (c.cid).copyPropertiesFrom (original, nullptr);

        std::vector<juce::Rectangle<int>> areas;
        for (int cid : c.shownAt)
            for (auto a : areasOf (sheetOf (0), cid, scale))
                areas.push_back (a);
        const auto d = compare (locked, after, areas);
        EXPECT_EQ (d.outside, 0);
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_GT (d.inside[i], 0) << "nothing changed at area " << i;
    }
}

TEST_F (SetupSheetTest, HeadingNamesDawSlotDateAndFile)
{
    chooseMode (CtlMode::studioOne);
    settle();
    auto sheet = sheetOf (0, 2, 8);
    EXPECT_EQ (sheet.title(), "Studio one");
    const auto details = sheet.details();
    // Every knob layer and fader track is on the sheet: the heading names none of them.
    for (const auto* part : { "Slot 1", "7 March 2025", "studio.korvel" })
        EXPECT_TRUE (details.contains (part)) << details;
    for (const auto* part : { "knob layer", "fader track", "page" })
        EXPECT_FALSE (details.contains (part)) << details;
    sheet.fileName = {};
    EXPECT_TRUE (sheet.details().endsWith ("no mapping file"));

    // The file's name is the one the mapping was last loaded from or saved to.
    const auto file = core->folder.getChildFile ("live set.korvel");
    ASSERT_TRUE (document().saveToFile (file).wasOk());
    EXPECT_EQ (document().getFile(), file);
}

// Every control the sheet shows has its text somewhere on the page, in both inks: each given a text
// of its own, the sheet changes in each of its areas and nowhere else. No two controls share a place.
TEST_F (SetupSheetTest, EveryControlsTextIsInItsOwnArea)
{
    chooseMode (CtlMode::cubase);
    settle();
    const auto cids = shownControls();
    ASSERT_EQ (cids.size(), (size_t) (80 + 18 + 1 + 8 + 80));

    std::vector<std::pair<int, juce::Rectangle<int>>> all;
    for (int cid : cids)
    {
        const auto areas = areasOf (sheetOf (0), cid);
        ASSERT_FALSE (areas.empty()) << "control " << cid << " is not on the sheet";
        for (auto a : areas)
        {
            EXPECT_TRUE (SetupSheet::paper().contains (a)) << cid;
            for (const auto& [other, b] : all)
                EXPECT_FALSE (a.intersects (b)) << "controls " << other << " and " << cid << " overlap";
            all.emplace_back (cid, a);
        }
    }

    for (const auto style : { SheetStyle::dark, SheetStyle::light })
    {
        SCOPED_TRACE (style == SheetStyle::dark ? "dark" : "light");
        const auto before = sheetOf (0, 1, 0, style).render (test::typefaces(), 1.0f);
        juce::UndoManager undo;
        for (int cid : cids)
        {
            auto n = node (cid);
            n.setProperty (Tags::lockBy, noControl, &undo);
            n.setProperty (Tags::valueType, "func", &undo);
            n.setProperty (Tags::name, "T" + juce::String (cid), &undo);
        }
        const auto after = sheetOf (0, 1, 0, style).render (test::typefaces(), 1.0f);
        undo.undoCurrentTransactionOnly();

        std::vector<juce::Rectangle<int>> areas;
        for (const auto& [cid, a] : all)
            areas.push_back (a);
        const auto d = compare (before, after, areas);
        EXPECT_EQ (d.outside, 0);
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_GT (d.inside[i], 0) << "control " << all[i].first << "'s text is not in its area";
    }
}

// A MIDI mapping on another channel than the slot's usual one says so, in one form everywhere.
TEST_F (SetupSheetTest, LabelsCarryAChannelThatIsNotTheUsualOne)
{
    for (int mode = 1; mode <= modeCount; ++mode)
        EXPECT_EQ (usualChannel (CtlMode (mode)), 1) << "mode " << mode;

    chooseMode (CtlMode::cubase);
    const struct
    {
        const char* what;
        int cid;
        const char* type;
        int chan, value;
        const char* name;
        const char* expected;
    } cases[] = {
        { "a note on channel 10", 4, "note", 10, 60, "", "C4 ch 10" },
        { "a note on the usual channel", 4, "note", 1, 60, "", "C4" },
        { "an unset channel, sent as channel 1", 5, "cc", 0, 7, "", "CC7" },
        { "a named MON button on channel 2", 45, "note", 2, 36, "Kick", "Kick ch 2" },
        { "a pitch bend, named by its channel", 21, "pitch", 3, 0, "", "PB3" },
        { "a named pitch bend", 21, "pitch", 3, 0, "Vol", "Vol ch 3" },
        { "a program change on channel 16", 150, "program", 16, 5, "", "PC5 ch 16" },
        { "the jog wheel", 9, "cc", 4, 60, "", "CC60 ch 4" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setMidi (c.cid, c.type, c.chan, c.value, c.name);
        EXPECT_EQ (sheetOf (0).textOf (c.cid), c.expected);
    }

    // A locked LCD button carries its owner's text, channel and all; a function has no channel.
    setMidi (117, "note", 9, 62, "");
    node (133).setProperty (Tags::lockBy, 117, nullptr);
    EXPECT_EQ (sheetOf (0).textOf (133), "D4 ch 9");
    node (134).setProperty (Tags::valueType, "func", nullptr);
    node (134).setProperty (Tags::chan, 7, nullptr);
    node (134).setProperty (Tags::name, "Zoom", nullptr);
    EXPECT_EQ (sheetOf (0).textOf (134), "Zoom");
}

// The sheet shows the device alone: where the editor draws the slot buttons, their send dots, the
// layer buttons and the track box, the dark sheet shows the surface picture unchanged and the light
// one shows white; and other slots' DAWs or the knob layer and track the editor shows change nothing.
TEST_F (SetupSheetTest, NoEditorOnlyControls)
{
    chooseMode (CtlMode::cubase);
    settle();
    const auto l = MixerLayout::compute (MixerLayout::editorWidth, MixerLayout::editorHeight);
    std::vector<juce::Rectangle<int>> editorOnly { l.modeLabel, l.trackBox };
    for (auto r : l.slotBtns) editorOnly.push_back (r);
    for (auto r : l.sendBtns) editorOnly.push_back (r);
    for (auto r : l.layerBtns) editorOnly.push_back (r);

    const auto picture = drawn ({ MixerLayout::editorWidth, MixerLayout::editorHeight }, [] (juce::Graphics& g) {
        drawSurfaceBackground (g, getImageFromAssets (surfacePictureName), { MixerLayout::editorWidth, MixerLayout::editorHeight });
    });
    for (const auto style : { SheetStyle::dark, SheetStyle::light })
    {
        SCOPED_TRACE (style == SheetStyle::dark ? "dark" : "light");
        const auto sheet = sheetOf (0, 1, 0, style);
        const auto image = sheet.render (test::typefaces(), 1.0f);
        const auto at = sheet.surfaceArea().area.getPosition();
        const juce::Image::BitmapData px (image, juce::Image::BitmapData::readOnly), bare (picture, juce::Image::BitmapData::readOnly);
        for (auto r : editorOnly)
        {
            int differ = 0;
            // The light outline of the panel may graze the top row.
            for (int y = r.getY() + 2; y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                {
                    const auto shown = px.getPixelColour (at.x + x, at.y + y);
                    const auto expected = style == SheetStyle::dark ? bare.getPixelColour (x, y) : juce::Colours::white;
                    differ += shown.getPixelARGB().getNativeARGB() == expected.withAlpha (1.0f).getPixelARGB().getNativeARGB() ? 0 : 1;
                }
            EXPECT_EQ (differ, 0) << r.toString();
        }

        // What only the editor's controls would show: other slots' DAWs, the layer and track chosen.
        const auto otherDaw = store().getSlot (1).getProperty (Tags::current);
        store().getSlot (1).setProperty (Tags::current, (int) CtlMode::logic, nullptr);
        EXPECT_EQ (compare (image, sheetOf (0, 4, 6, style).render (test::typefaces(), 1.0f), {}).outside, 0);
        store().getSlot (1).setProperty (Tags::current, otherDaw, nullptr);
    }
}

// The light sheet is ink-friendly: mostly white paper. The dark one keeps its dark surface and layers.
TEST_F (SetupSheetTest, LightSheetIsMostlyWhite)
{
    chooseMode (CtlMode::cubase);
    settle();
    const auto light = lightShare (sheetOf (0, 1, 0, SheetStyle::light).render (test::typefaces(), 1.0f), 0.95f);
    const auto dark = lightShare (sheetOf (0, 1, 0, SheetStyle::dark).render (test::typefaces(), 1.0f), 0.95f);
    EXPECT_GT (light, 0.9) << light;
    EXPECT_LT (dark, 0.6) << dark;
}

// On a page too small for all of it, the sheet runs over several pages, each with the heading and
// its number; every control keeps its place on one of them.
TEST_F (SetupSheetTest, RunsOverPagesWhenOneIsTooSmall)
{
    chooseMode (CtlMode::cubase);
    settle();
    const struct
    {
        juce::Rectangle<int> page;
        int pages;
        int lcdPage; // where the LCD layers go
    } cases[] = {
        { SetupSheet::paper(), 1, 0 },
        { { 1575, 936 }, 1, 0 },  // just tall enough
        { { 1575, 935 }, 2, 1 },  // a pixel too short
        { { 1575, 700 }, 2, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page.toString());
        auto sheet = sheetOf (0);
        sheet.page = c.page;
        ASSERT_EQ (sheet.pageCount(), c.pages);
        EXPECT_EQ (sheet.surfaceArea().page, 0);
        for (int layer = 0; layer < 5; ++layer)
        {
            const auto at = sheet.lcdLayerArea (layer);
            EXPECT_EQ (at.page, c.lcdPage);
            EXPECT_TRUE (c.page.contains (at.area)) << layer;
        }
        EXPECT_EQ (sheet.textAreas (101).front().page, c.lcdPage);
        EXPECT_EQ (sheet.textAreas (9).front().page, 0);
        for (int i = 0; i < c.pages; ++i)
        {
            EXPECT_EQ (sheet.details (i).contains ("page " + juce::String (i + 1) + " of " + juce::String (c.pages)), c.pages > 1) << sheet.details (i);
            // The heading is drawn on every page.
            const auto page = sheet.render (test::typefaces(), 1.0f, i);
            EXPECT_EQ (page.getBounds(), c.page);
            EXPECT_LT (lightShare (page.getClippedImage (sheet.headingArea()), 0.95f), 0.995);
        }
    }
}

TEST (SetupSheetPages, NamedByNumberOnlyWhenThereAreSeveral)
{
    const juce::File folder ("/tmp/sheets");
    const struct
    {
        const char* out;
        int pages;
        juce::StringArray names;
    } cases[] = {
        { "slot.png", 1, { "slot.png" } },
        { "slot.png", 0, { "slot.png" } },
        { "slot.png", 2, { "slot-1.png", "slot-2.png" } },
        { "my.studio.png", 3, { "my.studio-1.png", "my.studio-2.png", "my.studio-3.png" } },
        { "slot", 2, { "slot-1", "slot-2" } },
    };
    for (const auto& c : cases)
    {
        juce::StringArray names;
        for (const auto& f : sheetPageFiles (folder.getChildFile (c.out), c.pages))
        {
            EXPECT_EQ (f.getParentDirectory(), folder);
            names.add (f.getFileName());
        }
        EXPECT_EQ (names, c.names) << c.out << " " << c.pages;
    }
}
