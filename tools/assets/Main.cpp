// Renders Korvel's pictures into Resources/Assets, and check images beside them on request; or the
// desktop icons into an icon theme folder (hicolor/SIZExSIZE/apps/korvel.png), for the package.
//   korvel_render_assets ASSETS_DIR [CHECK_DIR]
//   korvel_render_assets --icons THEME_DIR

#include "Brand.h"
#include "Preview.h"
#include "Product.h"
#include "Surface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

using namespace korvel::assets;

namespace
{
bool write (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    bool ok;
    if (file.hasFileExtension ("jpg"))
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.92f);
        ok = jpeg.writeImageToStream (image, out);
    }
    else
    {
        juce::PNGImageFormat png;
        ok = png.writeImageToStream (image, out);
    }
    out.flush();
    ok = ok && out.getStatus().wasOk();
    std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << " (" << image.getWidth() << " x "
              << image.getHeight() << ")\n";
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || (juce::String (argv[1]) == "--icons" && argc != 3))
    {
        std::cerr << "usage: korvel_render_assets ASSETS_DIR [CHECK_DIR] | --icons THEME_DIR\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    if (juce::String (argv[1]) == "--icons")
    {
        // The taskbar icon's drawing, at the sizes desktops ask for.
        const juce::File theme = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        bool ok = true;
        for (int size : { 256, 48 })
        {
            const auto name = juce::String (size) + "x" + juce::String (size) + "/apps/korvel.png";
            ok = write (Brand::icon (size), theme.getChildFile (name)) && ok;
        }
        return ok ? 0 : 1;
    }
    const juce::File assets = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    const auto surface = Surface::render (Surface::viewWidth, Surface::viewHeight, Surface::pictureScale);
    bool ok = write (surface, assets.getChildFile ("bkg/Dorna G2.jpg"));
    // Twice its 222 x 40 on the page: sharp at 200 %.
    ok = write (Product::render (surface, 444, 80), assets.getChildFile ("dorna-g2.png")) && ok;
    ok = write (Brand::logo (300, 84), assets.getChildFile ("Arvix Logo.png")) && ok;
    ok = write (Brand::icon (256), assets.getChildFile ("Arvix-big256.png")) && ok;
    ok = write (Brand::iconTemplate (256), assets.getChildFile ("Arvix-big256-template.png")) && ok;

    if (argc > 2)
    {
        const juce::File check = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        // Read the JPEG back, so the check shows what the editor will load.
        const auto stored = juce::ImageFileFormat::loadFrom (assets.getChildFile ("bkg/Dorna G2.jpg"));
        ok = write (Surface::renderCheck (stored, Surface::viewWidth, Surface::viewHeight, Surface::pictureScale),
                    check.getChildFile ("surface-check.png")) && ok;
        ok = write (Preview::render (stored, Surface::viewWidth, Surface::viewHeight, Surface::pictureScale),
                    check.getChildFile ("surface-preview.png")) && ok;
    }
    return ok ? 0 : 1;
}
