/*
 * Checks the display-text helpers by feeding in fixed inputs and comparing the results to expected
 * outputs. It covers USB key names and their reverse lookup, note names, the allowed LCD character
 * set, the padding and splitting tools, and the 16-character LCD layout. It also covers hotkey
 * help and LCD texts, MIDI names, and the text sent for a control node. Each test builds its own
 * values, and the ValueTree cases set only the properties getFormattedSendingText reads. Many LCD
 * expectations are written as two 8-character halves, so a wrong centring or a missed split shows
 * up as a shifted blank.
 */
#include "model/DisplayTexts.h"
#include "model/Tags.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
// Eight blanks, the empty second half of a 16-character LCD text, as in " Ctrl C " + blanks8.
const juce::String blanks8 = "        ";

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// True when every character is one of nameCharacters, the 95 codes from 32 to 126 checked in
// AllowedCharacters.
bool onlyAllowedChars (const juce::String& text)
{
    return text.containsOnly (nameCharacters);
}
} // namespace

TEST (DisplayTexts, KeyNames)
{
    struct Case
    {
        int code;
        const char* description;
        const char* shortName;
    };
    // Codes 0, 128, 200 and -1 give empty texts from both lookups. The short name differs from the
    // description where a shorter label exists: 40 is "return" but "Enter". Some codes with a "#"
    // description still get a real short name, such as 83 "NumLock".
    const Case cases[] = {
        { 0, "", "" }, { 1, "#1", "#1" }, { 3, "Error Undefined", "Error Undefined" }, { 4, "A", "A" },
        { 29, "Z", "Z" }, { 30, "1", "1" }, { 38, "9", "9" }, { 39, "0", "0" }, { 40, "return", "Enter" },
        { 41, "escape", "Esc" }, { 42, "backspace", "Bksp" }, { 44, "spacebar", "Spacebar" }, { 49, "\\", "\\" },
        { 50, "#32", "#32" }, { 53, "`", "`" }, { 57, "#39", "#39" }, { 58, "F1", "F1" }, { 69, "F12", "F12" },
        { 70, "#46", "#46" }, { 72, "#3", "Pause" }, { 73, "insert", "Ins" }, { 75, "page up", "PageUp" },
        { 76, "delete", "Del" }, { 79, "cursor right", "Right" }, { 82, "cursor up", "Up" },
        { 83, "#53", "NumLock" }, { 84, "#54", "#54" }, { 85, "*", "*" }, { 86, "numpad -", "Num-" },
        { 87, "+", "+" }, { 88, "#58", "#58" }, { 89, "numpad 1", "Num1" }, { 97, "numpad 9", "Num9" },
        { 98, "numpad 0", "Num0" }, { 99, "#63", "#63" }, { 103, "#67", "#67" }, { 104, "F13", "F13" },
        { 115, "F24", "F24" }, { 116, "execute", "Execute" }, { 122, "undo", "Undo" }, { 127, "mute", "Mute" },
        { 128, "", "" }, { 200, "", "" }, { -1, "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (nameForUsbKeyCode (c.code), c.description) << c.code;
        EXPECT_EQ (goodNameForUsbKeycode (c.code), c.shortName) << c.code;
    }
}

// The round trip runs over every code below numOfUsbKeyCodes, so those descriptions must all be
// distinct. Code 0 comes back from its empty description.
TEST (DisplayTexts, EveryKeyDescriptionLeadsBackToItsCode)
{
    // the hotkey page finds a recorded key's code by its description
    for (int code = 0; code < numOfUsbKeyCodes; ++code)
        EXPECT_EQ (usbKeyCodeForName (nameForUsbKeyCode (code)), code) << code;
    // An unknown description yields -1 rather than a code.
    EXPECT_EQ (usbKeyCodeForName ("no such key"), -1);
    EXPECT_EQ (usbKeyCodeForName ("PageUp"), -1); // short names are not descriptions
}

TEST (DisplayTexts, NoteNames)
{
    // Naturals carry a leading blank and sharps do not, so both fill the same width. The octave is
    // note / 12 - 1: 61 / 12 = 5, minus 1 gives C#4.
    const std::pair<int, const char*> cases[] = {
        { 0, " C-1" }, { 1, "C#-1" }, { 11, " B-1" }, { 12, " C0" }, { 60, " C4" }, { 61, "C#4" }, { 127, " G9" },
    };
    for (const auto& [note, name] : cases)
        EXPECT_EQ (NOTE()[(size_t) note], name) << note;
}

TEST (DisplayTexts, AllowedCharacters)
{
    const juce::String allowed (nameCharacters);
    // Exactly 95 characters ascending from 32, so nameCharacters is the range 32 to 126 with no
    // gaps.
    ASSERT_EQ (allowed.length(), 95);
    for (int i = 0; i < allowed.length(); ++i)
        EXPECT_EQ ((int) allowed[i], 32 + i);

    EXPECT_FALSE (isJstrWithNonAscii() (allowed));
    EXPECT_FALSE (isJstrWithNonAscii() (""));
    EXPECT_TRUE (isJstrWithNonAscii() (utf8 ("Caf\xc3\xa9")));
    // Code 127 counts as non-ASCII here, so the check flags more than codes above 127.
    EXPECT_TRUE (isJstrWithNonAscii() (juce::String::charToString (127)));
}

TEST (DisplayTexts, TextTools)
{
    // Padding is split with the smaller part on the left. "ab" in 8 leaves 6, so 3 go on each
    // side; "abc" leaves 5, so 2 go left and 3 right. Text longer than the width is cut to its
    // first width characters.
    EXPECT_EQ (leftFillJstr() ("ab", 8, ' '), "   ab   ");
    EXPECT_EQ (leftFillJstr() ("abc", 8, ' '), "  abc   ");
    EXPECT_EQ (leftFillJstr() ("abc", 8, '.'), "..abc...");
    EXPECT_EQ (leftFillJstr() ("123456789", 8, ' '), "12345678");
    EXPECT_EQ (leftFillJstr() ("", 4, ' '), "    ");

    // Pads to lines × width characters, here 2 × 3 = 6, so "ab" gains four fill characters.
    EXPECT_EQ (fillJstrLines() ("ab", 2, 3, '-'), "ab----");
    EXPECT_EQ (fillJstrLines() ("abcdefgh", 2, 3, '-'), "abcdefgh"); // never shortens

    // Empty pieces between repeated or edge separators are dropped, and a multi-character
    // separator splits only as a whole, so "x--y----z" yields three pieces.
    EXPECT_EQ (divideStringBy() ("a  b ", " "), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (divideStringBy() (" a", " "), juce::StringArray ({ "a" }));
    EXPECT_EQ (divideStringBy() ("x--y----z", "--"), juce::StringArray ({ "x", "y", "z" }));
    EXPECT_TRUE (divideStringBy() ("", " ").isEmpty());
    EXPECT_TRUE (divideStringBy() ("   ", " ").isEmpty());
}

TEST (DisplayTexts, LcdLayout)
{
    // A two-word name goes on two centred 8-character halves: "Dupli- cate" gives " Dupli- " then
    // "  cate  ". One word sits centred in the first half, and an 8-character word fills it. Three
    // words, or any word over 8 characters, stay as written, padded or cut to 16.
    const std::pair<const char*, const char*> cases[] = {
        { "Track", " Track          " },
        { "Dupli- cate", " Dupli-   cate  " },
        { "Transprt Left", "Transprt  Left  " },
        { "Transprt Right", "Transprt Right  " },
        { "  Track  ", " Track          " },        // one word with blanks around it
        { "Paste At Origin", "Paste At Origin " },    // three words stay as they are
        { "Hello Worldwide", "Hello Worldwide " },    // a word longer than a line
        { "ABCDEFGHIJ", "ABCDEFGHIJ      " },
        { "12345678", "12345678        " },
        { "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP" }, // cut to 16
        { "", "                " },
    };
    for (const auto& [text, lcd] : cases)
        EXPECT_EQ (getFormattedText() (text), lcd) << "'" << text << "'";
}

TEST (DisplayTexts, HotkeyHelpTexts)
{
    // With the last argument 1, parts are joined with a bare "+" and the key name loses its blank;
    // with 0, the "+" is spaced and the blank is kept. Modifiers always come out in the order cmd,
    // ctrl, shift, alt.
    EXPECT_EQ (getHotkey (false, true, false, true, "A", 1), "cmd+shift+A");
    EXPECT_EQ (getHotkey (false, true, false, true, "A", 0), "cmd + shift + A");
    EXPECT_EQ (getHotkey (true, true, true, true, "A", 1), "cmd+ctrl+shift+alt+A");
    EXPECT_EQ (getHotkey (true, false, true, false, "page up", 0), "ctrl + alt + page up");
    EXPECT_EQ (getHotkey (false, false, false, false, "page up", 1), "pageup");
    // getHotkeyHlp always spaces the "+". Its last argument only decides whether the blank in the
    // key name is dropped.
    EXPECT_EQ (getHotkeyHlp (true, false, true, false, "page up", 1), "ctrl + alt + pageup");
    EXPECT_EQ (getHotkeyHlp (false, false, false, false, "page up", 0), "page up");
}

TEST (DisplayTexts, HotkeyLcdTexts)
{
    struct Combo
    {
        bool ctrl, shift, alt, cmd;
        const char* key;
    };
    struct Case
    {
        Combo c1, c2, c3;
        const char* name;
        const char* lcd;
    };
    const Combo none { false, false, false, false, "" };
    // One combo with one modifier shows the full modifier name and the key, centred in the first
    // half. With two or more modifiers, abbreviations fill the first half and the key is centred
    // in the second: "S" in 8 gives 3 blanks left and 4 right. Several combos become lower-case
    // modifier initials plus the key's upper-case initial, joined by blanks and left-aligned. A
    // non-empty name replaces the keys.
    const Case cases[] = {
        { { false, true, false, false, "A" }, none, none, "", "Shift A         " },
        { { true, false, false, false, "C" }, none, none, "", " Ctrl C         " },
        { { false, false, false, true, "S" }, none, none, "", " Cmd S          " },
        { { false, true, false, true, "S" }, none, none, "", "Cmd+Sft    S    " },
        { { true, false, true, false, "page up" }, none, none, "", "Ctl+Alt  pageup " },
        { { true, true, false, true, "A" }, none, none, "", "Cm+Ct+Sf   A    " },
        { { true, true, true, true, "A" }, none, none, "", "CmCtSfAl   A    " },
        { { false, false, false, false, "page up" }, none, none, "", " pageup         " },
        { { true, false, false, false, "C" }, { false, true, false, true, "page up" }, none, "", "cC msP          " },
        { { false, false, false, false, "A" }, { true, false, false, false, "B" }, { false, true, true, false, "c" }, "",
          "A cB saC        " },
        { { true, false, false, false, "C" }, none, none, "Rename", " Rename         " },
        { none, none, none, "", "                " },
    };
    // Each combo is passed as ctrl, shift, alt, cmd, key. With the final argument 1, key names
    // lose their blank, so "page up" becomes "pageup".
    for (const auto& c : cases)
        EXPECT_EQ (getHotkeyText (c.c1.ctrl, c.c1.shift, c.c1.alt, c.c1.cmd, c.c1.key,
                                        c.c2.ctrl, c.c2.shift, c.c2.alt, c.c2.cmd, c.c2.key,
                                        c.c3.ctrl, c.c3.shift, c.c3.alt, c.c3.cmd, c.c3.key, c.name, 1),
                   c.lcd)
            << c.lcd;
}

TEST (DisplayTexts, MidiNames)
{
    struct Case
    {
        int nibble, chan, value;
        const char* name;
        const char* text;
    };
    // By status nibble: 14 gives PB and the channel, 11 gives the name or else CC and the value,
    // 12 gives PC and the value, 9 and 3 give a note name, and 0 gives nothing. A note value
    // outside 0 to 127 falls back to "Note" instead of indexing the table.
    const Case cases[] = {
        { 14, 3, 64, "", "PB3" }, { 9, 1, 60, "", " C4" }, { 11, 1, 7, "Track", "Track" }, { 11, 1, 7, "", "CC7" },
        { 12, 2, 5, "", "PC5" }, { 0, 1, 5, "", "" }, { 9, 1, -1, "", "Note" }, { 3, 1, 61, "", "C#4" },
        // beyond the note table: no name read past its end
        { 9, 1, 128, "", "Note" }, { 9, 1, 100000, "", "Note" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getMidiName (c.nibble, c.chan, c.value, c.name), c.text) << c.nibble << "/" << c.value;
}

TEST (DisplayTexts, SendingTextOfControlNodes)
{
    // Builds a ctl node carrying only a value type and a name. Each case then adds the properties
    // its type reads.
    auto node = [] (const char* valueType, const juce::String& name) {
        juce::ValueTree ctl (Tags::ctl);
        ctl.setProperty (Tags::valueType, valueType, nullptr);
        ctl.setProperty (Tags::name, name, nullptr);
        return ctl;
    };

    auto hotkey = node ("hotkey", "");
    hotkey.setProperty (Tags::ctrl, 1, nullptr);
    hotkey.setProperty (Tags::keyName, "C", nullptr);
    // A single combo with one modifier gives " Ctrl C ", centred in the first half.
    EXPECT_EQ (getFormattedSendingText (hotkey), " Ctrl C " + blanks8);
    hotkey.setProperty (Tags::shift2, 1, nullptr);
    hotkey.setProperty (Tags::keyName2, "page down", nullptr);
    // Adding shift2 and keyName2 makes a second combo, which switches to the initials form: ctrl+C
    // becomes "cC" and shift+"page down" becomes "sP".
    EXPECT_EQ (getFormattedSendingText (hotkey), " cC sP  " + blanks8);

    auto midi = node ("midi", "");
    midi.setProperty (Tags::type, "cc", nullptr);
    midi.setProperty (Tags::chan, 1, nullptr);
    midi.setProperty (Tags::value, 7, nullptr);
    // "CC7" has three characters, centred in 8 as 2 blanks left and 3 right.
    EXPECT_EQ (getFormattedSendingText (midi), "  CC7   " + blanks8);
    midi.setProperty (Tags::type, "nil", nullptr); // reads as a note
    midi.setProperty (Tags::value, 60, nullptr);
    // The note name " C4" brings its own leading blank, so centring adds 2 blanks left and 3
    // right, giving three blanks on each side.
    EXPECT_EQ (getFormattedSendingText (midi), "   C4   " + blanks8);
    midi.setProperty (Tags::name, "Kick", nullptr);
    // A name, once set, wins over the MIDI text.
    EXPECT_EQ (getFormattedSendingText (midi), "  Kick  " + blanks8);

    // A func node uses the two-word layout of getFormattedText, so its text fills both halves.
    EXPECT_EQ (getFormattedSendingText (node ("func", "Dupli- cate")), " Dupli-   cate  ");
    EXPECT_EQ (getFormattedSendingText (node ("nil", "Scrub")), " Scrub  " + blanks8);
    // An invalid tree still yields 16 blanks rather than an empty string.
    EXPECT_EQ (getFormattedSendingText (juce::ValueTree()), blanks8 + blanks8);
}

TEST (DisplayTexts, SendingTextIsAlwaysSixteenAllowedCharacters)
{
    // names from a hand-edited file may hold anything
    const std::pair<juce::String, juce::String> cases[] = {
        { utf8 ("Caf\xc3\xa9"), "  Caf?  " + blanks8 },
        { utf8 ("\xf0\x9f\x8e\xb9 Keys"), " ? Keys " + blanks8 },
        { "A\tB", "  A B   " + blanks8 },
        { "Line\nTwo", "Line Two" + blanks8 }, // no word break, but no LCD character either
        { utf8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
          "????????????????" },
    };
    // Each non-ASCII character becomes a single '?', and tabs and newlines become blanks. The
    // result is still cut to 16, so a 17-character name keeps 16 '?'.
    for (const auto& [name, lcd] : cases)
    {
        juce::ValueTree ctl (Tags::ctl);
        ctl.setProperty (Tags::valueType, "func", nullptr);
        ctl.setProperty (Tags::name, name, nullptr);
        const auto text = getFormattedSendingText (ctl);
        // Length and allowed characters are checked before the exact text, so a failure shows
        // which rule broke.
        EXPECT_EQ (text.length(), lcdTextLength);
        EXPECT_TRUE (onlyAllowedChars (text)) << text;
        EXPECT_EQ (text, lcd);
    }
}
