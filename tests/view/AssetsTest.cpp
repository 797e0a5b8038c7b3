#include "drawing/Assets.h"
#include "drawing/MixerLayout.h"
#include "drawing/SetupSheet.h"
#include "model/HostPlatform.h"
#include "support/TestTypefaces.h"
#include "tools/assets/Surface.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

using namespace korvel;
using namespace korvel::assets;

namespace
{
juce::Image loadAsset (const char* name)
{
    return juce::ImageFileFormat::loadFrom (juce::File (KORVEL_ASSETS_DIR).getChildFile (name));
}

// The largest mean brightness difference of any 16 x 16 block, in levels of 255. JPEG's loss stays
// within a few levels; a control drawn somewhere else, or turned, leaves tens.
float worstBlockDifference (const juce::Image& a, const juce::Image& b)
{
    constexpr int block = 16;
    float worst = 0.0f;
    for (int by = 0; by + block <= a.getHeight(); by += block)
        for (int bx = 0; bx + block <= a.getWidth(); bx += block)
        {
            float sum = 0.0f;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x)
                    sum += std::abs (a.getPixelAt (x, y).getPerceivedBrightness() - b.getPixelAt (x, y).getPerceivedBrightness());
            worst = std::max (worst, sum * 255.0f / (float) (block * block));
        }
    return worst;
}
} // namespace

// The surface view lays its transparent buttons on the picture by the layout; a picture drawn from an
// older layout or older drawing code would put them beside their controls.
TEST (Assets, SurfacePictureIsTheOneDrawnFromTheLayout)
{
    const auto stored = loadAsset ("bkg/Dorna G2.jpg");
    ASSERT_TRUE (stored.isValid());
    const auto drawn = Surface::render (Surface::viewWidth, Surface::viewHeight, Surface::pictureScale);
    ASSERT_EQ (stored.getBounds(), drawn.getBounds());
    EXPECT_EQ (stored.getWidth(), 2 * Surface::viewWidth);
    EXPECT_EQ (stored.getHeight(), 2 * Surface::viewHeight);
    EXPECT_LT (worstBlockDifference (stored, drawn), 10.0f) << "run scripts/render-assets.sh and commit the pictures";
}

TEST (Assets, PicturesFitWhereTheEditorShowsThem)
{
    const auto logo = loadAsset ("Arvix Logo.png");
    ASSERT_TRUE (logo.isValid());
    const float aspect = (float) logo.getWidth() / (float) logo.getHeight();
    EXPECT_GT (aspect, 3.0f);                    // fills the 100 x 28 box
    EXPECT_LT (aspect, 100.0f / 28.0f + 0.01f);
    EXPECT_GE (logo.getHeight(), 28 * 2);        // sharp when scaled down into it

    const auto product = loadAsset ("dorna-g2.png");
    ASSERT_TRUE (product.isValid());
    EXPECT_EQ (product.getHeight(), 80);         // shown at half its size in the 42-pixel band: sharp at 200 %
    EXPECT_LE (product.getWidth() / 2, 834 - 108);
    EXPECT_TRUE (product.hasAlphaChannel());

    for (auto* name : { "Arvix-big256.png", "Arvix-big256-template.png" })
    {
        const auto icon = loadAsset (name);
        ASSERT_TRUE (icon.isValid()) << name;
        EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> (256, 256)) << name;
        EXPECT_TRUE (icon.hasAlphaChannel()) << name;
        EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0) << name;  // shaped, not a square
    }

    // A template carries its shape in the alpha channel only: every visible pixel is black.
    const auto templ = loadAsset ("Arvix-big256-template.png");
    int visible = 0;
    for (int y = 0; y < templ.getHeight(); ++y)
        for (int x = 0; x < templ.getWidth(); ++x)
        {
            const auto c = templ.getPixelAt (x, y);
            if (c.getAlpha() > 8)
            {
                ++visible;
                ASSERT_LE (c.getBrightness(), 0.05f) << x << "," << y;
            }
        }
    EXPECT_GT (visible, 256 * 256 / 20);
}

TEST (Assets, ResourcesBesideTheBuildOrInTheInstalledShareFolder)
{
    const juce::TemporaryFile temp;
    const auto root = temp.getFile();
    const struct { const char* name; bool beside, installed; const char* expected; } cases[] = {
        { "build", true, false, "Resources" },
        { "installed", false, true, "share/korvel" },
        { "both", true, true, "Resources" },
        // Neither: the build's place, so that messages name where the files belong.
        { "neither", false, false, "Resources" },
    };
    for (const auto& c : cases)
    {
        const auto prefix = root.getChildFile (c.name);
        ASSERT_TRUE (prefix.getChildFile ("bin").createDirectory());
        if (c.beside)
        {
            ASSERT_TRUE (prefix.getChildFile ("Resources/Assets").createDirectory());
        }
        if (c.installed)
        {
            ASSERT_TRUE (prefix.getChildFile ("share/korvel/Assets").createDirectory());
        }
        EXPECT_EQ (resourcesDirectoryFor (prefix.getChildFile ("bin/korvel")), prefix.getChildFile (c.expected)) << c.name;
    }
    // A file named like the folder is no folder.
    const auto odd = root.getChildFile ("odd");
    ASSERT_TRUE (odd.getChildFile ("share").createDirectory());
    ASSERT_TRUE (odd.getChildFile ("share/korvel").create());
    EXPECT_EQ (resourcesDirectoryFor (odd.getChildFile ("bin/korvel")), odd.getChildFile ("Resources"));
    root.deleteRecursively();
}

// The setup sheet the README shows (scripts/render-sheet-picture.sh) is what korvel-cli draws now, in
// the program's own typefaces on any machine.
TEST (Assets, ReadmeSheetIsWhatKorvelCliDraws)
{
    const auto stored = juce::ImageFileFormat::loadFrom (juce::File (KORVEL_ASSETS_DIR).getSiblingFile ("../docs/setup-sheet.png"));
    ASSERT_TRUE (stored.isValid());
    korvel::CtlStore factory (korvel::HostPlatform::linuxOS);
    factory.getSlot (0).setProperty (Tags::current, (int) korvel::CtlMode::cubase, nullptr);
    korvel::SetupSheet sheet;
    sheet.surface = { factory, 0, 1, 0, loadAsset (korvel::surfacePictureName) };
    sheet.fileName = "factory.korvel";
    sheet.date = juce::Time ((juce::int64) 1741348800 * 1000);
    const auto drawn = sheet.render (korvel::test::typefaces(), 1.0f);
    ASSERT_EQ (stored.getBounds(), drawn.getBounds());
    EXPECT_LT (worstBlockDifference (stored, drawn), 4.0f) << "run scripts/render-sheet-picture.sh and commit docs/setup-sheet.png";
}
