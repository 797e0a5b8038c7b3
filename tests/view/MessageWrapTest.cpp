// Message texts wrapped to a box's width: JUCE's layout breaks at spaces only, so a PATH list or a
// long file name stretched a message box past the editor, to 1,344 pixels.
#include "editor/MessageWrap.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
// The message boxes' font, made once JUCE runs.
juce::Font messageFont() { return juce::Font (16.0f); }
constexpr float width = 300.0f;

juce::StringArray linesOf (const juce::String& text) { return juce::StringArray::fromLines (text); }
} // namespace

TEST (MessageWrap, EveryLineFitsAndNothingIsLost)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool onlyAtSpaces; // every break replaces a space
    };
    const Case cases[] = {
        { "a sentence, at its spaces", "Firmware upgrades now use this bootloader tool, which was chosen with the Locate button just now.", true },
        { "a PATH list, after its separators",
          "PATH: /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/opt/arvix/tools/bin:/home/musician/.local/bin", false },
        { "a file name, at its spaces and after its folders", "/home/musician/Documents/Mappings for the studio/Dorna slot 1 cubase and more.syx", false },
        { "a word without separators, anywhere", juce::String::repeatedString ("x", 120), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto font = messageFont();
        const auto wrapped = wrapToWidth (c.text, font, width);
        const auto lines = linesOf (wrapped);
        EXPECT_GT (lines.size(), 1) << wrapped;
        for (const auto& line : lines)
            EXPECT_LE (font.getStringWidthFloat (line), width) << line;
        EXPECT_EQ (wrapped.removeCharacters ("\n "), c.text.removeCharacters (" "));
        if (c.onlyAtSpaces)
        {
            EXPECT_EQ (wrapped.replace ("\n", " "), c.text);
        }
    }
}

TEST (MessageWrap, PathsBreakAfterTheirSeparators)
{
    const auto wrapped = wrapToWidth ("PATH: /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/opt/arvix/tools/bin", messageFont(), width);
    const auto lines = linesOf (wrapped);
    ASSERT_GT (lines.size(), 1);
    // No folder name is cut in two: every line but the last ends at a separator.
    for (int i = 0; i < lines.size() - 1; ++i)
        EXPECT_TRUE (lines[i].endsWithChar (':') || lines[i].endsWithChar ('/') || lines[i] == "PATH:") << lines[i];
}

TEST (MessageWrap, TextThatFitsStaysAsItIs)
{
    for (const auto& text : { juce::String ("SysEx exported."), juce::String(), juce::String ("Two\n\nparagraphs\n"),
                                     juce::String ("Looked for it at:\n- KORVEL_BLHOST (none)") })
        EXPECT_EQ (wrapToWidth (text, messageFont(), width), text);

    // The breaks already there stay; only the long line is wrapped.
    const auto wrapped = wrapToWidth ("Lacked of upgrade tool!\n\n- PATH: /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", messageFont(), width);
    EXPECT_TRUE (wrapped.startsWith ("Lacked of upgrade tool!\n\n- PATH:")) << wrapped;
}

TEST (MessageWrap, NarrowerThanOneCharacterStillEnds)
{
    const auto wrapped = wrapToWidth ("abc/def", messageFont(), 1.0f);
    EXPECT_EQ (linesOf (wrapped), juce::StringArray ({ "a", "b", "c", "/", "d", "e", "f" }));
}
