#include "editor/pages/KeyEntryWindow.h"
#include "model/DisplayTexts.h"

#include <gtest/gtest.h>

#include <set>

// The key tables against the descriptions JUCE gives key presses on this platform (Linux and Windows
// both: ctrl, shift and alt, never a command key).
using namespace korvel;

namespace
{
const juce::ModifierKeys none, ctrl (juce::ModifierKeys::ctrlModifier), shift (juce::ModifierKeys::shiftModifier),
    alt (juce::ModifierKeys::altModifier);
juce::ModifierKeys operator| (juce::ModifierKeys a, juce::ModifierKeys b) { return a.withFlags (b.getRawFlags()); }

// A key press as JUCE hands it over: the key code is the character typed, or one of JUCE's key codes.
juce::KeyPress press (int keyCode, juce::ModifierKeys mods = {}) { return juce::KeyPress (keyCode, mods, 0); }
} // namespace

TEST (HotkeyKeyNames, EveryKeyOfTheTableRoundTripsThroughAKeyPressDescription)
{
    // Table entries that stand for USB keys no key press here describes (the device still knows the
    // codes): a description made from them reads as another key.
    std::set<int> noKeyPress { 3, 50, 57, 70, 71, 83, 84, 88, 99, 100, 101, 102, 103, 116, 117, 118, 119, 121, 122, 123, 124, 125, 126, 127 };
    // Linux gives its media keys no description.
    if (juce::KeyPress (juce::KeyPress::stopKey).getTextDescription().isEmpty())
        noKeyPress.insert (120);

    const struct
    {
        juce::ModifierKeys mods;
        const char* prefix;
        bool ctrl, shift, alt;
    } modifierSets[] = {
        { none, "", false, false, false },
        { ctrl, "ctrl + ", true, false, false },
        { shift, "shift + ", false, true, false },
        { alt, "alt + ", false, false, true },
        { ctrl | shift | alt, "ctrl + shift + alt + ", true, true, true },
    };

    int roundTrips = 0;
    for (int code = 1; code < numOfUsbKeyCodes; ++code)
    {
        const auto name = nameForUsbKeyCode (code);
        const auto fromName = juce::KeyPress::createFromDescription (name);
        if (noKeyPress.count (code) > 0)
        {
            EXPECT_NE (fromName.getTextDescription(), name) << "code " << code << " is a key press after all";
            continue;
        }
        for (const auto& m : modifierSets)
        {
            const auto key = press (fromName.getKeyCode(), m.mods);
            EXPECT_EQ (key.getTextDescription(), m.prefix + name) << "code " << code;
            const auto r = recordedKeyFor (key);
            ASSERT_TRUE (r.has_value()) << "code " << code << " " << name;
            EXPECT_EQ (r->code, code) << name;
            EXPECT_EQ (r->name, goodNameForUsbKeycode (code)) << name;
            EXPECT_EQ (r->ctrl, m.ctrl) << name;
            EXPECT_EQ (r->shift, m.shift) << name;
            EXPECT_EQ (r->alt, m.alt) << name;
            EXPECT_FALSE (r->cmd) << "no command key off macOS: " << name;
        }
        ++roundTrips;
    }
    EXPECT_EQ (roundTrips, numOfUsbKeyCodes - 1 - (int) noKeyPress.size());
}

TEST (HotkeyKeyNames, KeysAsLinuxReportsThemFindTheirCode)
{
    const struct
    {
        juce::KeyPress key;
        int code;
        bool shift;
    } cases[] = {
        { press ('a'), 4, false },                         // letters come lower case
        { press ('A', shift), 4, true },
        { press ('!', shift), 30, true },                  // a shifted digit is its character
        { press (')', shift), 39, true },
        { press ('_', shift), 45, true },
        { press ('{', shift), 47, true },
        { press ('|', shift), 49, true },
        { press (':', shift), 51, true },
        { press ('"', shift), 52, true },
        { press ('~', shift), 53, true },
        { press ('<', shift), 54, true },
        { press ('?', shift), 56, true },
        { press ('*'), 85, false },                        // the keypad's, as the table has it
        { press ('+', shift), 87, true },
        { press (0xad), 86, false },                       // the keypad's minus
        { press (juce::KeyPress::F13Key), 104, false },
        { press (juce::KeyPress::F24Key), 115, false },
        { press (juce::KeyPress::numberPad5), 93, false },
        { press ('/', ctrl), 56, false },
    };
    for (const auto& c : cases)
    {
        const auto r = recordedKeyFor (c.key);
        ASSERT_TRUE (r.has_value()) << c.key.getTextDescription();
        EXPECT_EQ (r->code, c.code) << c.key.getTextDescription();
        EXPECT_EQ (r->shift, c.shift) << c.key.getTextDescription();
    }
    // No key at all is the empty combination.
    const auto empty = recordedKeyFor ({});
    ASSERT_TRUE (empty.has_value());
    EXPECT_EQ (empty->code, 0);
    EXPECT_TRUE (empty->name.isEmpty());
}

TEST (HotkeyKeyNames, KeysTheDornaHasNotAreNeverAKeyCode)
{
    for (const auto& key : { press ('!'),  // unshifted, as on other layouts: not the digit key
                             press (0xe9), // a letter beyond ASCII
                             press (juce::KeyPress::playKey), press (juce::KeyPress::rewindKey),
                             press (juce::KeyPress::numberPadDecimalPoint), press (0x1008ff14) })
        EXPECT_FALSE (recordedKeyFor (key).has_value()) << key.getTextDescription();
}

//==============================================================================
