/*
 * Loads the three built-in faces from the embedded font data once, when the object is made, and
 * hands out fonts of a given height on them. faceFor maps any font back to one of those three
 * faces by its family and style, so text is drawn in the bundled faces whatever family a font
 * names.
 */
#include "Typefaces.h"

#include "TypefaceData.h"

namespace korvel
{
namespace
{
juce::Typeface::Ptr faceFrom (const char* data, int size)
{
    auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    // The data is built in: a face that cannot be read is a broken build, not a user's problem.
    jassert (face != nullptr && face->getName().isNotEmpty());
    return face;
}
} // namespace

Typefaces::Typefaces()
    : regularFace (faceFrom (TypefaceData::DejaVuSans_ttf, TypefaceData::DejaVuSans_ttfSize)),
      boldFace (faceFrom (TypefaceData::DejaVuSansBold_ttf, TypefaceData::DejaVuSansBold_ttfSize)),
      monospacedFace (faceFrom (TypefaceData::DejaVuSansMono_ttf, TypefaceData::DejaVuSansMono_ttfSize))
{
}

juce::Font Typefaces::regular (float height) const { return juce::Font (regularFace).withHeight (height); }
juce::Font Typefaces::bold (float height) const { return juce::Font (boldFace).withHeight (height); }
juce::Font Typefaces::monospaced (float height) const { return juce::Font (monospacedFace).withHeight (height); }

juce::Typeface::Ptr Typefaces::faceFor (const juce::Font& font) const
{
    const auto family = font.getTypefaceName();
    // A font counts as monospaced when it names JUCE's default monospaced family or the bundled
    // face's own name; any other family goes to bold or regular by its style alone.
    if (family == juce::Font::getDefaultMonospacedFontName() || family == monospacedFace->getName())
        return monospacedFace;
    return font.isBold() ? boldFace : regularFace;
}
} // namespace korvel
