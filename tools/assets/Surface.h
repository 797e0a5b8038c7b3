#pragma once

#include "drawing/MixerLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace korvel::assets
{
// The Dorna's panel as the surface view shows it, drawn on the surface layout so that the view's
// buttons land on their controls when the picture is stretched over the view.
namespace Surface
{
// The surface view's size in the editor.
constexpr int viewWidth = korvel::MixerLayout::editorWidth, viewHeight = korvel::MixerLayout::editorHeight;
// The picture is drawn at twice that, so it stays sharp on high-density screens.
constexpr float pictureScale = 2.0f;

// The picture for a view of width x height, rendered at `scale` pixels per view pixel.
juce::Image render (int width, int height, float scale);
// The picture with every rectangle of the layout outlined and numbered by kind, to check the fit.
juce::Image renderCheck (const juce::Image& picture, int width, int height, float scale);
} // namespace Surface
} // namespace korvel::assets
