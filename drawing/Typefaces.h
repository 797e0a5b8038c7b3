#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// The typefaces every text of the editor and korvel-cli is set in, built into the program (DejaVu
// Sans, its bold and DejaVu Sans Mono, drawing/fonts/): labels break and pictures come out the same
// whatever fonts a machine has installed. The owner (the editor's application, korvel-cli's sheet
// command, a test) makes one and hands it to what draws; making one reads every face, so one a
// process will do.
class Typefaces
{
public:
    Typefaces();

    juce::Font regular (float height) const;
    juce::Font bold (float height) const;
    juce::Font monospaced (float height) const;

    // The face to draw `font` in, whatever family it names: the monospaced one for JUCE's default
    // monospaced family (or ours by name), the bold one for a bold style, else the regular one.
    juce::Typeface::Ptr faceFor (const juce::Font& font) const;

private:
    const juce::Typeface::Ptr regularFace, boldFace, monospacedFace;

    JUCE_DECLARE_NON_COPYABLE (Typefaces)
};
} // namespace korvel
