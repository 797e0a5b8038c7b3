/*
 * Finds the program's resource folders and loads asset files and images from them. An asset is
 * looked for in the Assets folder under the Resources directory found from the executable, and
 * otherwise under the examples directory. Images go through the framework's image cache, so a name
 * that loads once is decoded only once.
 */
#include "Assets.h"

juce::File resourcesDirectoryFor (const juce::File& executable)
{
    // The executable's grandparent, so for bin/app it is the folder that holds bin.
    const auto prefix = executable.getParentDirectory().getParentDirectory();
    const auto beside = prefix.getChildFile ("Resources");
    if (beside.isDirectory())
        return beside;
    // Installed: /usr/bin/korvel reads /usr/share/korvel.
    const auto installed = prefix.getChildFile ("share/korvel");
    // When neither folder exists, the Resources path is returned anyway, so callers must check
    // that it exists.
    return installed.isDirectory() ? installed : beside;
}

juce::File getResourcesDirectory()
{
    return resourcesDirectoryFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}

juce::File getExamplesDirectory()
{
    const auto app = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    const auto beside = app.getParentDirectory().getChildFile ("resources");
    if (beside.isDirectory())
        return beside;

    auto dir = app;
    // Walks up at most 15 levels until it reaches a folder named "resources". At the root or at
    // the limit, the last folder reached is returned, whatever its name.
    for (int i = 0; i < 15 && dir.getFileName() != "resources"; ++i)
    {
        const auto parent = dir.getParentDirectory();
        if (parent == dir)
            break;
        dir = parent;
    }
    return dir;
}

juce::File getAssetFile (const char* resourcePath)
{
    auto assets = getResourcesDirectory().getChildFile ("Assets");
    if (! assets.isDirectory())
        assets = getExamplesDirectory().getChildFile ("Assets");
    return assets.getChildFile (resourcePath);
}

std::unique_ptr<juce::InputStream> createAssetInputStream (const char* resourcePath)
{
    const auto file = getAssetFile (resourcePath);
    if (! file.existsAsFile())
        return {};
    return file.createInputStream();
}

juce::Image getImageFromAssets (const char* assetName)
{
    // The key is a 64-bit hash of the name plus a fixed suffix, so the same name always finds its
    // cached image.
    const auto hashCode = (juce::String (assetName) + "@juce_demo_assets").hashCode64();
    auto img = juce::ImageCache::getFromHashCode (hashCode);

    if (img.isNull())
    {
        if (auto stream = createAssetInputStream (assetName))
        {
            img = juce::ImageFileFormat::loadFrom (*stream);
            // Only a decoded image is cached. A missing or unreadable asset gives a null image and
            // is looked up again on every call.
            if (img.isValid())
                juce::ImageCache::addImageToCache (img, hashCode);
        }
    }
    return img;
}
