#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel::assets
{
// The small product picture of the editor's top band: the Dorna seen from above and in front,
// with its name beside it. `panel` is the surface picture, laid onto the device's top face.
namespace Product
{
juce::Image render (const juce::Image& panel, int width, int height);
}
} // namespace korvel::assets
