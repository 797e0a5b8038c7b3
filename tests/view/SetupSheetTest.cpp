#include "drawing/Assets.h"
#include "drawing/MixerLayout.h"
#include "drawing/SetupSheet.h"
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

class SetupSheetTest : public test::EditorFixture
{
protected:
    SetupSheet sheetOf (int slot, int layer = 1, int track = 0)
    {
        SetupSheet sheet;
        sheet.surface = { store(), slot, layer, track, getImageFromAssets (surfacePictureName) };
        sheet.fileName = "studio.korvel";
        sheet.date = juce::Time (2025, 2, 7, 12, 0); // 7 March 2025
        return sheet;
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
    ASSERT_EQ (before.getBounds(), (SetupSheet::size().toFloat() * scale).toNearestInt());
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
        { "a knob of another layer", 37, [] (juce::ValueTree n) { n.setProperty (Tags::value, 99, nullptr); }, {} },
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
            areas.push_back ((sheetOf (0).textArea (cid).toFloat() * scale).getSmallestIntegerContainer());
        const auto d = compare (locked, after, areas);
        EXPECT_EQ (d.outside, 0);
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_GT (d.inside[i], 0) << "nothing changed at control " << c.shownAt[i];
    }
}

TEST_F (SetupSheetTest, HeadingNamesDawSlotDateAndFile)
{
    chooseMode (CtlMode::studioOne);
    settle();
    auto sheet = sheetOf (0, 2, 8);
    EXPECT_EQ (sheet.title(), "Studio one");
    const auto details = sheet.details();
    for (const auto* part : { "Slot 1", "knob layer 2", "fader track M", "7 March 2025", "studio.korvel" })
        EXPECT_TRUE (details.contains (part)) << details;
    sheet.fileName = {};
    EXPECT_TRUE (sheet.details().endsWith ("no mapping file"));

    // The file's name is the one the mapping was last loaded from or saved to.
    const auto file = core->folder.getChildFile ("live set.korvel");
    ASSERT_TRUE (document().saveToFile (file).wasOk());
    EXPECT_EQ (document().getFile(), file);
}
