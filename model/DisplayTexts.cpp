/*
 * Builds the texts shown for controls and sent to the device: key names by USB usage number, MIDI
 * note names, centring and line-filling helpers for the 8 × 2 LCD, hotkey captions, and the final
 * LCD text of a control node. getFormattedSendingText reads a node's value type, builds a hotkey,
 * MIDI or plain-name text through getHotkeyText, getMidiName or getFormattedText, and passes it
 * through toLcdText so the device gets exactly 16 printable characters. The two key tables share
 * indexes, but usbKeyCodeForName searches only the long descriptions. NOTE builds its table once,
 * on its first call.
 */
#include "DisplayTexts.h"

#include "ControlIds.h"
#include "CtlEnums.h"
#include "Tags.h"

namespace korvel
{
namespace
{
using KeyNameTable = std::array<const char*, numOfUsbKeyCodes>;

// The keyboard's key descriptions, by USB HID usage number.
constexpr KeyNameTable keyDescriptions {
    "", "#1", "#2", "Error Undefined", "A", "B", "C", "D",                                          // 0
    "E", "F", "G", "H", "I", "J", "K", "L",                                                         // 8
    "M", "N", "O", "P", "Q", "R", "S", "T",                                                         // 16
    "U", "V", "W", "X", "Y", "Z", "1", "2",                                                         // 24
    "3", "4", "5", "6", "7", "8", "9", "0",                                                         // 32
    "return", "escape", "backspace", "tab", "spacebar", "-", "=", "[",                              // 40
    "]", "\\", "#32", ";", "'", "`", ",", ".",                                                      // 48
    "/", "#39", "F1", "F2", "F3", "F4", "F5", "F6",                                                 // 56
    "F7", "F8", "F9", "F10", "F11", "F12", "#46", "#47",                                            // 64
    "#3", "insert", "home", "page up", "delete", "end", "page down", "cursor right",                // 72
    "cursor left", "cursor down", "cursor up", "#53", "#54", "*", "numpad -", "+",                  // 80
    "#58", "numpad 1", "numpad 2", "numpad 3", "numpad 4", "numpad 5", "numpad 6", "numpad 7",      // 88
    "numpad 8", "numpad 9", "numpad 0", "#63", "#64", "#65", "#66", "#67",                          // 96
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",                                         // 104
    "F21", "F22", "F23", "F24", "execute", "help", "menu", "select",                                // 112
    "stop", "again", "undo", "cut", "copy", "paste", "find", "mute",                                // 120
};

// Short names for the keys the hotkey page records.
constexpr KeyNameTable shortKeyNames {
    "", "#1", "#2", "Error Undefined", "A", "B", "C", "D",                                          // 0
    "E", "F", "G", "H", "I", "J", "K", "L",                                                         // 8
    "M", "N", "O", "P", "Q", "R", "S", "T",                                                         // 16
    "U", "V", "W", "X", "Y", "Z", "1", "2",                                                         // 24
    "3", "4", "5", "6", "7", "8", "9", "0",                                                         // 32
    "Enter", "Esc", "Bksp", "Tab", "Spacebar", "-", "=", "[",                                       // 40
    "]", "\\", "#32", ";", "'", "`", ",", ".",                                                      // 48
    "/", "#39", "F1", "F2", "F3", "F4", "F5", "F6",                                                 // 56
    "F7", "F8", "F9", "F10", "F11", "F12", "#46", "#47",                                            // 64
    "Pause", "Ins", "Home", "PageUp", "Del", "End", "PageDown", "Right",                            // 72
    "Left", "Down", "Up", "NumLock", "#54", "*", "Num-", "+",                                       // 80
    "#58", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7",                                  // 88
    "Num8", "Num9", "Num0", "#63", "#64", "#65", "#66", "#67",                                      // 96
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",                                         // 104
    "F21", "F22", "F23", "F24", "Execute", "Help", "Menu", "Select",                                // 112
    "Stop", "Again", "Undo", "Cut", "Copy", "Paste", "Find", "Mute",                                // 120
};

// A negative code or one of 128 and above yields an empty string instead of indexing past the
// table.
juce::String keyName (const KeyNameTable& table, int code)
{
    return inRange() (code, 0, numOfUsbKeyCodes - 1) ? juce::String (table[(size_t) code]) : juce::String();
}

// Removes every blank, not only the outer ones: "page up" becomes "pageup".
juce::String withoutBlanks (const juce::String& text) { return text.removeCharacters (" "); }

// Style 1 is the compact form; any other style keeps the key name as given.
juce::String keyText (const juce::String& key, int style) { return style == 1 ? withoutBlanks (key) : key; }

// Drops the trailing "+" that the joined modifier labels leave after the last modifier in the two-
// and three-modifier captions.
juce::String dropLastChar (const juce::String& text) { return text.dropLastCharacters (1); }

// One character of the LCD's set: control characters read as blanks, anything beyond ASCII as '?'.
juce::juce_wchar lcdChar (juce::juce_wchar c)
{
    if (c < 32)
        return ' ';
    return c > 126 ? '?' : c;
}

// Fast path: a text of at most 16 characters with nothing for lcdChar to replace is only padded.
// Otherwise each character is mapped through lcdChar and copying stops at 16, so a 20-character
// text keeps its first 16 and a tab becomes a blank. Either way the result is exactly
// lcdTextLength characters long.
juce::String toLcdText (const juce::String& text)
{
    // The loop stops at the first character lcdChar would change, so shown stays true only for a
    // short text that is already fully printable.
    bool shown = text.length() <= lcdTextLength;
    for (auto p = text.getCharPointer(); shown && ! p.isEmpty(); ++p)
        shown = lcdChar (*p) == *p;
    if (shown)
        return text.paddedRight (' ', lcdTextLength);

    juce::String result;
    // Every appended character is ASCII, so 16 bytes hold the whole result.
    result.preallocateBytes ((size_t) lcdTextLength);
    for (auto p = text.getCharPointer(); ! p.isEmpty() && result.length() < lcdTextLength; ++p)
        result << juce::String::charToString (lcdChar (*p));
    return result.paddedRight (' ', lcdTextLength);
}
} // namespace

// Both names come from parallel tables, so the long and the short name of a key sit at the same
// index.
juce::String nameForUsbKeyCode (int code) { return keyName (keyDescriptions, code); }
juce::String goodNameForUsbKeycode (int code) { return keyName (shortKeyNames, code); }

// A linear, exact and case-sensitive search of the long descriptions: "Page Up" gives -1, and a
// short name such as "PageUp" matches only where both tables hold the same text.
int usbKeyCodeForName (const juce::String& name)
{
    for (int code = 0; code < numOfUsbKeyCodes; ++code)
        if (name == keyDescriptions[(size_t) code])
            return code;
    return -1;
}

const std::array<juce::String, 128>& NOTE()
{
    // The lambda runs once, under the language's guarantee for static locals, and later calls
    // return the same array.
    static const auto names = [] {
        // natural names carry a leading blank so every name of one octave digit has 3 characters
        const char* classes[12] = { " C", "C#", " D", "D#", " E", " F", "F#", " G", "G#", " A", "A#", " B" };
        std::array<juce::String, 128> result;
        for (int n = 0; n < 128; ++n)
            result[(size_t) n] = classes[n % 12] + juce::String (n / 12 - 1);
        return result;
    }();
    return names;
}

// Compares code points rather than UTF-8 bytes, so DEL (127) already counts, and the scan stops at
// the first such character.
bool isJstrWithNonAscii::operator() (const juce::String& text) const
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p > 126)
            return true;
    return false;
}

// A text longer than width is cut, not centred. Otherwise the left padding is half the spare room,
// rounded down, and the rest goes right: "ab" in 8 pads left to (8 - 2) / 2 + 2 = 5, so 3 blanks
// left and 3 right; "abc" gets 2 left and 3 right.
juce::String leftFillJstr::operator() (const juce::String& text, int width, juce::juce_wchar fill) const
{
    const int length = text.length();
    if (length > width)
        return text.substring (0, width);
    return text.paddedLeft (fill, (width - length) / 2 + length).paddedRight (fill, width);
}

juce::String fillJstrLines::operator() (const juce::String& text, int lines, int width, juce::juce_wchar fill) const
{
    // paddedRight never cuts, so a text longer than lines × width comes back unchanged.
    return text.paddedRight (fill, lines * width);
}

// With an empty separator the whole text is one piece, or there are none when the text is empty.
// Empty pieces are dropped, so leading, trailing and doubled separators leave nothing behind: "a
// b" split by " " gives "a", "b".
juce::StringArray divideStringBy::operator() (const juce::String& text, const juce::String& separator) const
{
    juce::StringArray pieces;
    if (separator.isEmpty())
    {
        if (text.isNotEmpty())
            pieces.add (text);
        return pieces;
    }
    int start = 0;
    for (;;)
    {
        const int at = text.indexOf (start, separator);
        const auto piece = text.substring (start, at < 0 ? text.length() : at);
        if (piece.isNotEmpty())
            pieces.add (piece);
        if (at < 0)
            return pieces;
        // Skipping the whole separator keeps a multi-character separator from being matched again
        // inside itself.
        start = at + separator.length();
    }
}

// Three cases: over 16 characters gives the first 16; up to 8 is centred on line one and padded
// with blanks to 16; 9 to 16 is split at the fill character. With one or two words, each at most
// width long, each word is centred on a line of its own. Example "Track Mute": " Track  " + "
// Mute  ". Anything else is only padded to lines × width.
juce::String getFormattedText::operator() (const juce::String& text, int width, int lines, juce::juce_wchar fill) const
{
    // the short and the over-long case always use the LCD's own layout
    if (text.length() > lcdTextLength)
        return text.substring (0, lcdTextLength);
    if (text.length() <= lcdLineWidth)
        return fillJstrLines() (leftFillJstr() (text, lcdLineWidth, ' '), lcdLines, lcdLineWidth, ' ');

    // The split is at the fill character, so with the default blank fill the text's own blanks are
    // the line breaks.
    const auto words = divideStringBy() (text, juce::String::charToString (fill));
    bool fits = words.size() == 1 || words.size() == 2;
    for (const auto& word : words)
        fits = fits && word.length() <= width;
    if (! fits)
        return fillJstrLines() (text, lines, width, fill);

    juce::String result;
    for (const auto& word : words)
        result << leftFillJstr() (word, width, fill);
    return fillJstrLines() (result, lines, width, fill);
}

juce::String getHotkeyHlp (bool ctrl, bool shift, bool alt, bool cmd, const juce::String& key, int style)
{
    juce::String prefix;
    if (cmd) prefix << "cmd + ";
    if (ctrl) prefix << "ctrl + ";
    if (shift) prefix << "shift + ";
    if (alt) prefix << "alt + ";
    return prefix + keyText (key, style);
}

juce::String getHotkey (bool ctrl, bool shift, bool alt, bool cmd, const juce::String& key, int style)
{
    const auto text = getHotkeyHlp (ctrl, shift, alt, cmd, key, style);
    return style == 1 ? withoutBlanks (text) : text;
}

// A stored name wins outright and is only formatted. Otherwise, when more than one combination has
// a key, each combination shrinks to its modifier letters plus the key's first character. With a
// single key the modifier labels shorten as their number grows, so the caption still fits two
// lines.
juce::String getHotkeyText (bool ctrl, bool shift, bool alt, bool cmd, const juce::String& key,
                            bool ctrl2, bool shift2, bool alt2, bool cmd2, const juce::String& key2,
                            bool ctrl3, bool shift3, bool alt3, bool cmd3, const juce::String& key3,
                            const juce::String& name, int style)
{
    const getFormattedText format;
    if (name.isNotEmpty())
        return format (name);

    // With style 1 the key names lose their blanks, so "page up" stays one word, "pageup", when
    // getFormattedText splits at blanks.
    const juce::String texts[3] = { keyText (key, style), keyText (key2, style), keyText (key3, style) };
    int keys = 0;
    for (const auto& t : texts)
        keys += t.isNotEmpty() ? 1 : 0;

    // Counted from the key texts only, so a combination with modifiers but no key does not count.
    if (keys > 1)
    {
        // each combination as its modifier letters and the key's first character: "cC msP"
        const bool mods[3][4] = { { cmd, ctrl, shift, alt }, { cmd2, ctrl2, shift2, alt2 }, { cmd3, ctrl3, shift3, alt3 } };
        // The letters follow the columns of mods: m for cmd, c for ctrl, s for shift, a for alt.
        const char* letters[4] = { "m", "c", "s", "a" };
        juce::StringArray parts;
        for (int i = 0; i < 3; ++i)
        {
            juce::String part;
            for (int m = 0; m < 4; ++m)
                if (mods[i][m])
                    part << letters[m];
            part << texts[i].substring (0, 1).toUpperCase();
            parts.add (part);
        }
        return format (parts.joinIntoString (" "));
    }

    // From here on only the first combination's modifiers and key are used.
    const auto& keyTxt = texts[0];
    const bool set[4] = { cmd, ctrl, shift, alt };
    int numMods = 0;
    for (auto b : set)
        numMods += b ? 1 : 0;

    auto joined = [&set] (const char* const (&names)[4]) {
        juce::String s;
        for (int m = 0; m < 4; ++m)
            if (set[m])
                s << names[m];
        return s;
    };

    juce::String text;
    // Example with ctrl and shift and key "A": joined gives "Ctl+Sft+", dropLastChar makes it
    // "Ctl+Sft", and " A" is appended. The 9-character "Ctl+Sft A" is then formatted as two
    // centred lines, "Ctl+Sft " and "   A    ". One modifier gives "Ctrl A".
    switch (numMods)
    {
        case 0: text = keyTxt; break;
        case 1: text = joined ({ "Cmd ", "Ctrl ", "Shift ", "Alt " }) + keyTxt; break;
        case 2: text = dropLastChar (joined ({ "Cmd+", "Ctl+", "Sft+", "Alt+" })) + " " + keyTxt; break;
        case 3: text = dropLastChar (joined ({ "Cm+", "Ct+", "Sf+", "Al+" })) + format (keyTxt); break;
        default: text = "CmCtSfAl" + format (keyTxt); break;
    }
    return format (text);
}

// statusNibble is the high nibble of a MIDI status byte: 11 control change, 12 program change, 14
// pitch bend. Pitch bend has no number of its own, so its text names the channel. Zero means no
// message and gives an empty text; any other nibble, such as 9 for note on, falls through to the
// note name.
juce::String getMidiName (int statusNibble, int chan, int value, const juce::String& name)
{
    if (name.isNotEmpty())
        return name;
    switch (statusNibble)
    {
        case 0: return {};
        case 11: return "CC" + juce::String (value);
        case 12: return "PC" + juce::String (value);
        case 14: return "PB" + juce::String (chan);
        default: break;
    }
    // a value beyond the note table (a hand-edited file, say) is no note either
    return inRange() (value, 0, 127) ? NOTE()[(size_t) value] : juce::String ("Note");
}

juce::String getFormattedSendingText (const juce::ValueTree& ctl)
{
    // The stored slug is parsed back into a CtlValueType; a missing boolean property reads as
    // false in the flag lambda.
    const CtlValueType vt (ctl.getProperty (Tags::valueType).toString());
    const auto name = ctl.getProperty (Tags::name).toString();
    auto flag = [&ctl] (const juce::Identifier& id) { return (bool) ctl.getProperty (id); };
    auto text = [&ctl] (const juce::Identifier& id) { return ctl.getProperty (id).toString(); };

    juce::String lcd;
    if (vt == CtlValueType::hotkey)
        lcd = getHotkeyText (flag (Tags::ctrl), flag (Tags::shift), flag (Tags::alt), flag (Tags::cmd), text (Tags::keyName),
                             flag (Tags::ctrl2), flag (Tags::shift2), flag (Tags::alt2), flag (Tags::cmd2), text (Tags::keyName2),
                             flag (Tags::ctrl3), flag (Tags::shift3), flag (Tags::alt3), flag (Tags::cmd3), text (Tags::keyName3),
                             name, 1);
    else if (vt == CtlValueType::midi)
        lcd = getFormattedText() (getMidiName (MsgType (text (Tags::type)).getTypeValue(), ctl.getProperty (Tags::chan),
                                               ctl.getProperty (Tags::value), name));
    else
        lcd = getFormattedText() (name);

    // Every branch ends here, so whatever the branch produced, the device always gets exactly 16
    // printable characters.
    return toLcdText (lcd);
}
} // namespace korvel
