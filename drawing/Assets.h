#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The application's files: Resources/ sits beside the executable's folder
// (bin/../Resources on Linux and Windows, Contents/Resources in a macOS bundle); installed on Linux
// they are in the prefix's share/korvel (/usr/bin/korvel: /usr/share/korvel).
juce::File resourcesDirectoryFor (const juce::File& executable);
juce::File getResourcesDirectory();
juce::File getExamplesDirectory();
// Where an asset is, or would be when it is missing.
juce::File getAssetFile (const char* resourcePath);
std::unique_ptr<juce::InputStream> createAssetInputStream (const char* resourcePath);
juce::Image getImageFromAssets (const char* assetName);
