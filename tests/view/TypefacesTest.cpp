#include "support/TestTypefaces.h"

#include <gtest/gtest.h>

using korvel::test::typefaces;

// The faces built in are the DejaVu faces the editor was laid out with, each its own.
TEST (Typefaces, AreTheBuiltInDejaVuFaces)
{
    const auto& t = typefaces();
    EXPECT_EQ (t.regular (14.0f).getTypefaceName(), "DejaVu Sans");
    EXPECT_FALSE (t.regular (14.0f).isBold());
    EXPECT_EQ (t.bold (14.0f).getTypefaceName(), "DejaVu Sans");
    EXPECT_TRUE (t.bold (14.0f).isBold());
    EXPECT_EQ (t.monospaced (13.0f).getTypefaceName(), "DejaVu Sans Mono");

    const juce::String text ("Select All");
    EXPECT_GT (t.bold (14.0f).getStringWidthFloat (text), t.regular (14.0f).getStringWidthFloat (text));
    EXPECT_FLOAT_EQ (t.monospaced (13.0f).getStringWidthFloat ("iii"), t.monospaced (13.0f).getStringWidthFloat ("MMM"));
    EXPECT_FLOAT_EQ (t.regular (28.0f).getHeight(), 28.0f);
}
