#include "MappingClipboard.h"

#include "model/ControlIds.h"
#include "model/Tags.h"

namespace NsDorna
{
namespace
{
const juce::Identifier* const identity[] = { &Tags::id, &Tags::kind, &Tags::lockBy };

juce::String article (const juce::String& word) { return juce::String ("aeiou").containsChar (word[0]) ? "an " + word : "a " + word; }
} // namespace

juce::String MappingClipboard::kindOf (int cid)
{
    if (controlIsLcdButton (cid))
        return "LCD button";
    if (controlIsPedal (cid))
        return "pedal";
    if (controlIsJogWhl (cid))
        return "jog wheel";
    if (controlIsKnob (cid))
        return "knob";
    if (controlIsFader (cid))
        return "fader";
    return "button";
}

void MappingClipboard::copy (const juce::ValueTree& node, int cid, CtlMode m)
{
    copied = node.createCopy();
    for (auto* id : identity)
        copied.removeProperty (*id, nullptr);
    kind = kindOf (cid);
    mode = m;
}

juce::Result MappingClipboard::check (int cid, CtlMode m, bool fixed) const
{
    if (isEmpty())
        return juce::Result::fail ("Nothing is copied yet: select a control and press Ctrl+C.");
    if (fixed)
        return juce::Result::fail ("This button keeps its fixed function in " + m.getName() + ".");
    if (kindOf (cid) != kind)
        return juce::Result::fail ("The copied mapping belongs to " + article (kind) + ": it can only be pasted onto "
                                   + article (kind) + ".");
    if ((int) m != (int) mode)
        return juce::Result::fail ("The copied mapping was made for " + mode.getName() + "; this slot's DAW is "
                                   + (m.isValid() ? m.getName() : juce::String ("not chosen yet")) + ".");
    return juce::Result::ok();
}

juce::ValueTree MappingClipboard::pastedOnto (const juce::ValueTree& node) const
{
    auto result = copied.createCopy();
    for (auto* id : identity)
        if (node.hasProperty (*id))
            result.setProperty (*id, node.getProperty (*id), nullptr);
    return result;
}
} // namespace NsDorna
