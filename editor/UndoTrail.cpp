/*
 * Records what one undo or redo changed in the mapping tree and words it for the user. follow
 * attaches a ValueTree listener only for the duration of the step. Each property change is then
 * placed by the slot node above it into the trail's slot, mode, controls and properties. A change
 * outside any slot, or in a second slot, marks the step as several, and the trail is reset to
 * empty. describe turns the trail into a phrase, and layerShowing and trackShowing map a control
 * id to the knob layer or fader track that shows it.
 */
#include "UndoTrail.h"

#include "EditorSession.h"
#include "model/ControlIds.h"
#include "model/ControlNames.h"
#include "model/Tags.h"

namespace korvel
{
namespace
{
struct Recorder : juce::ValueTree::Listener
{
    // Listening starts in the constructor and stops in the destructor, so only changes made while
    // the Recorder lives are seen.
    Recorder (juce::ValueTree t, UndoTrail& trail) : tree (t), out (trail) { tree.addListener (this); }
    ~Recorder() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
    {
        if (node == tree)
            return; // the selected slot and the version belong to no slot
        juce::ValueTree slotNode;
        // Walks up to the root; the last slot-typed node met, the outermost, is kept.
        for (auto t = node; t.isValid(); t = t.getParent())
            if (t.hasType (Tags::slot))
                slotNode = t;
        // The slot's index among its parent's children is its number from 0.
        const int slot = slotNode.isValid() ? slotNode.getParent().indexOf (slotNode) : -1;
        if (slot < 0 || (out.slot >= 0 && out.slot != slot))
        {
            several = true;
            return;
        }
        out.slot = slot;
        if (node == slotNode)
        {
            out.slotItself = true;
            out.properties.addIfNotAlreadyThere (property);
            return;
        }
        // Only a ctl node two levels below the slot is a control; its parent's index in the slot
        // plus one is the mode, so a ctl under the slot's third child gives mode 3.
        if (node.hasType (Tags::ctl) && node.getParent().getParent() == slotNode)
        {
            out.mode = slotNode.indexOf (node.getParent()) + 1;
            out.controls.addIfNotAlreadyThere ((int) node.getProperty (Tags::id));
            out.properties.addIfNotAlreadyThere (property);
        }
    }

    juce::ValueTree tree;
    UndoTrail& out;
    bool several = false;
};

// How the musician calls what changed, as the pages name it.
juce::String wordFor (const juce::Identifier& p)
{
    using namespace Tags;
    if (p == chan) return "channel";
    if (p == type) return "MIDI type";
    if (p == value || p == valueType) return "value";
    if (p == name || p == usesOwnName) return "name";
    if (p == rotate) return "rotation";
    if (p == val1 || p == val2) return "range";
    if (p == lockBy) return "lock";
    if (p == kind) return "function";
    for (const auto* hotkey : { &ctrl, &shift, &alt, &cmd, &key, &keyName, &ctrl2, &shift2, &alt2, &cmd2, &key2, &keyName2,
                                &ctrl3, &shift3, &alt3, &cmd3, &key3, &keyName3 })
        if (p == *hotkey)
            return "hotkey";
    return "mapping";
}
} // namespace

UndoTrail UndoTrail::follow (juce::ValueTree tree, const std::function<void()>& step)
{
    UndoTrail trail;
    bool several = false;
    {
        Recorder recorder (tree, trail);
        step();
        several = recorder.several;
    }
    // Several slots give no single place to show, so the whole trail is dropped and describe
    // returns empty.
    if (several)
        trail = {};
    return trail;
}

juce::String UndoTrail::describe() const
{
    if (slot < 0)
        return {};
    const auto where = "slot " + juce::String (slot + 1);
    if (controls.isEmpty())
        return slotItself && properties.contains (Tags::current) ? "DAW of " + where : "settings of " + where;

    juce::StringArray words;
    for (const auto& p : properties)
        words.addIfNotAlreadyThere (wordFor (p));
    // Words are deduplicated first, so val1 and val2 together still read "range"; two different
    // words read "mapping".
    const auto what = words.size() == 1 ? words[0] : juce::String ("mapping");
    // Controls of one kind are counted; a mixture is "controls".
    bool oneKind = true;
    // Every id is compared with the first one's kind; one id of another kind makes the count read
    // "controls", as in "2 controls".
    for (int cid : controls)
        oneKind = oneKind && EditorSession::kindOf (cid) == EditorSession::kindOf (controls.getFirst());
    const auto which = controls.size() == 1 ? controlWords (controls.getFirst())
                                            : juce::String (controls.size()) + " " + (oneKind ? EditorSession::kindWord (controls.getFirst(), controls.size()) : "controls");
    return what + " of " + which + ", " + where;
}

int UndoTrail::layerShowing (int cid)
{
    // For each of the five layers, the eight ids from its knob1Cids entry and the eight from its
    // mon1Cids entry are tested; the first layer holding cid is given, counted from 1.
    for (int l = 0; l < 5; ++l)
        if (inRange() (cid, knob1Cids[(size_t) l], knob1Cids[(size_t) l] + 7) || inRange() (cid, mon1Cids[(size_t) l], mon1Cids[(size_t) l] + 7))
            return l + 1;
    return 0;
}

int UndoTrail::trackShowing (int cid)
{
    // The fader and its touch key of each track, 1-8 and the master.
    if (inRange() (cid, faderCidOfTrack (0), faderCidOfTrack (faderTracks - 1))) return cid - firstFaderCid;
    if (inRange() (cid, faderKeyCidOfTrack (0), faderKeyCidOfTrack (faderTracks - 1))) return cid - firstFaderKeyCid;
    return -1;
}
} // namespace korvel
