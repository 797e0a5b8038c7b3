/*
 * Turns control ids into short names and words, and turns text back into control or mode numbers.
 * A name table indexed by control id is built once on first use; ids it does not fill keep an
 * empty stem. A lookup from text tries a plain number first. It then compares folded names in
 * ascending order and returns the first match.
 */
#include "ControlNames.h"

#include "ControlIds.h"
#include "CtlEnums.h"

#include <array>

namespace korvel
{
namespace
{
// A short name is a stem and, for most controls, a number or letter after it.
struct ControlName
{
    juce::String stem, suffix;
};

using NameTable = std::array<ControlName, controlsPerMode + 1>;

void addLayers (NameTable& t, const std::array<int, 5>& firsts, const char* stem)
{
    // Numbering continues across layers: the second layer, starting at cid 37, gives knob9 to
    // knob16.
    for (size_t layer = 0; layer < firsts.size(); ++layer)
        for (int k = 0; k < 8; ++k)
            t[(size_t) (firsts[layer] + k)] = { stem, juce::String ((int) layer * 8 + k + 1) };
}

void addRow (NameTable& t, int firstCid, const char* stem, int count, const char* lastSuffix = nullptr)
{
    // The last control of a row may take a letter instead: the fader row 19-27 is fader1 to
    // fader8, then faderM.
    for (int i = 0; i < count; ++i)
        t[(size_t) (firstCid + i)] = { stem, (lastSuffix != nullptr && i == count - 1) ? juce::String (lastSuffix) : juce::String (i + 1) };
}

const NameTable& names()
{
    static const NameTable table = [] {
        NameTable t;
        addLayers (t, knob1Cids, "knob");
        addLayers (t, mon1Cids, "mon");
        t[9] = { "jog", {} };
        t[18] = { "scrub", {} };
        addRow (t, 19, "fader", 9, "M");
        addRow (t, 28, "touch", 9, "M");
        for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
            t[(size_t) cid] = { "lcd", juce::String (cid) };
        const char* transport[] = { "rewind", "forward", "loop", "stop", "play", "record" };
        for (int i = 0; i < 6; ++i)
            t[(size_t) (189 + i)] = { transport[i], {} };
        addRow (t, 207, "side", 6);
        t[213] = { "pedal", "A" };
        t[214] = { "pedal", "B" };
        return t;
    }();
    return table;
}

// Case, blanks and hyphens do not count.
juce::String folded (const juce::String& text) { return text.toLowerCase().removeCharacters (" -\t"); }

std::optional<int> plainNumber (const juce::String& text, int lo, int hi)
{
    const auto t = text.trim();
    // A number has at most three digits and no sign: "007" gives 7, while "-3" and "1000" give
    // nothing.
    if (t.isEmpty() || t.length() > 3 || ! t.containsOnly ("0123456789"))
        return std::nullopt;
    const int n = t.getIntValue();
    return inRange() (n, lo, hi) ? std::optional<int> (n) : std::nullopt;
}

// The number 1..last written plainly, or the first of them one of whose names the text folds to.
template <typename NamesOf>
std::optional<int> byNumberOrName (const juce::String& text, int last, NamesOf&& namesOf)
{
    if (const auto n = plainNumber (text, 1, last))
        return n;
    const auto wanted = folded (text);
    // Text that folds to nothing, such as blanks or hyphens alone, matches nothing rather than an
    // unnamed control's empty name.
    if (wanted.isEmpty())
        return std::nullopt;
    for (int i = 1; i <= last; ++i)
        for (const auto& name : namesOf (i))
            if (name.isNotEmpty() && folded (name) == wanted)
                return i;
    return std::nullopt;
}
} // namespace

juce::String controlShortName (int cid)
{
    if (! inRange() (cid, 1, controlsPerMode))
        return {};
    const auto& n = names()[(size_t) cid];
    return n.stem + n.suffix;
}

juce::String controlWords (int cid)
{
    if (! inRange() (cid, 1, controlsPerMode) || names()[(size_t) cid].stem.isEmpty())
        return "control " + juce::String (cid);
    const auto& n = names()[(size_t) cid];
    return n.suffix.isEmpty() ? n.stem : n.stem + " " + n.suffix;
}

std::optional<int> controlForName (const juce::String& text)
{
    // Folding makes "Knob 3" and "knob-3" both match knob3, which is cid 3.
    return byNumberOrName (text, controlsPerMode, [] (int cid) { return juce::StringArray (controlShortName (cid)); });
}

std::optional<int> modeForName (const juce::String& text)
{
    // Both the slug and the display name are tried, so "pro-tools" and "Pro tools" both fold to
    // "protools" and give mode 3.
    return byNumberOrName (text, modeCount,
                           [] (int m) { return juce::StringArray (CtlMode::slugForType (m), CtlMode::nameForType (m)); });
}
} // namespace korvel
