/*
 * Gives the enum classes their text forms from lookup tables indexed by enum value, and parses
 * text back into values. entry returns an empty string for any index outside a table, so an
 * unknown value has no slug or name. Each parser falls back to a fixed value for unknown text
 * rather than failing.
 */
#include "CtlEnums.h"

namespace korvel
{
namespace
{
juce::String entry (const juce::StringArray& table, int index)
{
    return juce::isPositiveAndBelow (index, table.size()) ? table[index] : juce::String();
}

const juce::StringArray& modeSlugs()
{
    // Index 0 is empty for nil, so index n holds the slug of CtlMode value n, from 1 to 18.
    static const juce::StringArray t { "", "bitwig", "cubase", "pro-tools", "logic", "live", "reaper",
                                       "reason", "studio-one", "fl-studio", "cakewalk", "digital-performer",
                                       "samplitude", "harrison", "nuendo", "audition", "tracktion",
                                       "ability", "luna" };
    return t;
}

const juce::StringArray& modeNames()
{
    static const juce::StringArray t { "", "Bitwig", "Cubase", "Pro tools", "Logic Pro", "Ableton Live",
                                       "Reaper", "Reason", "Studio one", "FL Studio", "Cakewalk",
                                       "Digital Performer", "Samplitude", "Harrison", "Nuendo",
                                       "Adobe audition", "Tracktion", "Ability", "luna" };
    return t;
}

const juce::StringArray& ctlTypeSlugs()
{
    static const juce::StringArray t { "keyboard", "pad", "knob", "fader", "button", "pedal", "other" };
    return t;
}

const juce::StringArray& msgSlugs()
{
    static const juce::StringArray t { "note", "cc", "program", "pitch", "null" };
    return t;
}

const juce::StringArray& msgNames()
{
    static const juce::StringArray t { "Note", "CC", "Program Change", "Pitch Bend", "null" };
    return t;
}

const juce::StringArray& valueTypeSlugs()
{
    static const juce::StringArray t { "func", "hotkey", "midi", "mouse", "hui", "null" };
    return t;
}
} // namespace

juce::String CtlMode::slugForType (int v) { return entry (modeSlugs(), v); }
juce::String CtlMode::nameForType (int v) { return entry (modeNames(), v); }

CtlType::CtlType (const juce::String& text)
{
    // Matches are exact and case-sensitive. The slug "other" itself is not accepted and reads as
    // button, so only the jog-wheel spellings give other.
    if (text == "button") value = button;
    else if (text == "keyboard") value = keyboard;
    else if (text == "pad") value = pad;
    else if (text == "pedal") value = pedal;
    else if (text == "knob") value = knob;
    else if (text == "fader") value = fader;
    else if (text == "jog-wheel" || text == "jogWheel") value = other;
    else value = button;
}

juce::String CtlType::slugForType (int v) { return entry (ctlTypeSlugs(), v); }

MsgType::MsgType (const juce::String& text)
{
    // Example: " CC " trims and lowercases to "cc", which is index 1, cc.
    const auto i = msgSlugs().indexOf (text.trim().toLowerCase());
    value = i >= 0 ? i : note;
}

int MsgType::getTypeValue() const noexcept
{
    // This is the inverse of tyva2index: note gives 9, cc 11, program 12, pitch 14 and null 0.
    static constexpr int nibbles[] = { 9, 11, 12, 14, 0 };
    return juce::isPositiveAndBelow (value, 5) ? nibbles[value] : 0;
}

juce::String MsgType::slugForType (int v) { return entry (msgSlugs(), v); }
juce::String MsgType::nameForType (int v) { return entry (msgNames(), v); }

CtlValueType::CtlValueType (const juce::String& text)
{
    // The false argument keeps the match case-sensitive, so "Midi" reads as null.
    const auto i = valueTypeSlugs().indexOf (text.trim(), false);
    value = i >= 0 ? i : null;
}

juce::String CtlValueType::slugForType (int v) { return entry (valueTypeSlugs(), v); }
} // namespace korvel
