#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// The symbols of the side panel header's buttons, read from stored path data.
juce::Path createHomeShape();
juce::Path createSettingsShape();
} // namespace korvel
