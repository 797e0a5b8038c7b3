/*
 * Compares two mapping trees node by node and reports each difference in words. diffMappings walks
 * the slots, and diffSlot checks the slot's DAW and send flags, each mode node's own properties,
 * and then each of its controls. It pushes one MappingDifference per differing item, in that
 * order, and differenceLine turns a MappingDifference into text. Controls are described through
 * controlLine; the raw property list is used only when those words come out alike on both sides.
 */
#include "MappingDiff.h"

#include "ControlNames.h"
#include "MappingWords.h"
#include "MappingShape.h"
#include "Tags.h"

namespace korvel
{
bool sameProperties (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // Equal counts, plus every name of a being found in b, means both sides hold the same set of
    // names, so b needs no second pass.
    if (a.getNumProperties() != b.getNumProperties())
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto id = a.getPropertyName (i);
        const auto* other = b.getPropertyPointer (id);
        // Read from files, values are texts; set in memory, numbers: the text is what counts.
        if (other == nullptr || other->toString() != a.getProperty (id).toString())
            return false;
    }
    return true;
}

namespace
{
// The properties that differ, as "name 'x'" on each side; "(none)" for a property one side lacks.
std::pair<juce::String, juce::String> differingProperties (const juce::ValueTree& a, const juce::ValueTree& b)
{
    juce::StringArray names;
    for (const auto* t : { &a, &b })
        for (int i = 0; i < t->getNumProperties(); ++i)
            names.addIfNotAlreadyThere (t->getPropertyName (i).toString());
    juce::StringArray before, after;
    const auto shown = [] (const juce::ValueTree& t, const juce::Identifier& id) {
        return t.hasProperty (id) ? "'" + t.getProperty (id).toString() + "'" : juce::String ("(none)");
    };
    for (const auto& n : names)
    {
        const juce::Identifier id (n);
        // A property is listed when only one side has it or when the texts differ. Example: 16
        // against absent gives "value '16'" and "value (none)".
        if (a.hasProperty (id) && b.hasProperty (id) && a.getProperty (id).toString() == b.getProperty (id).toString())
            continue;
        before.add (n + " " + shown (a, id));
        after.add (n + " " + shown (b, id));
    }
    return { before.joinIntoString (", "), after.joinIntoString (", ") };
}

juce::String modeName (int mode)
{
    const auto name = CtlMode::nameForType (mode);
    return name.isNotEmpty() ? name : juce::String ("none");
}

juce::String sendFlags (const juce::ValueTree& slot)
{
    return slot.getProperty (Tags::daw1).toString() + " " + slot.getProperty (Tags::daw2).toString() + " "
           + slot.getProperty (Tags::daw3).toString();
}

void diffSlot (const juce::ValueTree& a, const juce::ValueTree& b, int slot, std::vector<MappingDifference>& out)
{
    // A missing current property reads as 0, which modeName shows as "none" when CtlMode has no
    // name for it.
    const int modeA = a.getProperty (Tags::current), modeB = b.getProperty (Tags::current);
    if (modeA != modeB)
        out.push_back ({ slot, 0, 0, "DAW " + modeName (modeA), "DAW " + modeName (modeB) });
    if (sendFlags (a) != sendFlags (b))
        out.push_back ({ slot, 0, 0, "send flags " + sendFlags (a), "send flags " + sendFlags (b) });

    for (int mode = 1; mode <= modeCount; ++mode)
    {
        // The node for mode m is child m - 1. A child missing on either side is an invalid tree
        // with no properties, so two missing children compare as the same.
        const auto ma = a.getChild (mode - 1), mb = b.getChild (mode - 1);
        if (! sameProperties (ma, mb))
        {
            const auto [before, after] = differingProperties (ma, mb);
            out.push_back ({ slot, mode, 0, before, after });
        }
        for (int cid = 1; cid <= controlsPerMode; ++cid)
        {
            const auto ca = ma.getChild (cid - 1), cb = mb.getChild (cid - 1);
            if (sameProperties (ca, cb))
                continue;
            // Drops everything up to and including the first ": " of each line, keeping only the
            // description that follows.
            auto before = controlLine (ma, cid, mode, WordStyle::brief).fromFirstOccurrenceOf (": ", false, false);
            auto after = controlLine (mb, cid, mode, WordStyle::brief).fromFirstOccurrenceOf (": ", false, false);
            // What the words leave out differs: name the properties.
            if (before == after)
                std::tie (before, after) = differingProperties (ca, cb);
            out.push_back ({ slot, mode, cid, before, after });
        }
    }
}
} // namespace

std::vector<MappingDifference> diffMappings (const juce::ValueTree& a, const juce::ValueTree& b)
{
    std::vector<MappingDifference> out;
    // Only slots firstSlot to lastSlot are compared; any other children of the root are skipped.
    for (int slot = firstSlot; slot <= lastSlot; ++slot)
        diffSlot (a.getChild (slot), b.getChild (slot), slot, out);
    return out;
}

juce::String differenceLine (const MappingDifference& d)
{
    // Mode 0 and cid 0 add nothing, so a slot-level difference reads "slot 1: DAW ... -> ...".
    auto place = "slot " + juce::String (d.slot);
    if (d.mode > 0)
        place << ", " << CtlMode::nameForType (d.mode);
    if (d.cid > 0)
        place << ", " << controlWords (d.cid);
    return place + ": " + d.before + " -> " + d.after;
}
} // namespace korvel
