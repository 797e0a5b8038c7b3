#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel::assets
{
// The surface picture with buttons and labels laid over it the way the surface view lays them,
// drawn by the editor's look and feel: how the picture will look in the editor.
namespace Preview
{
juce::Image render (const juce::Image& picture, int width, int height, float scale);
}
} // namespace korvel::assets
