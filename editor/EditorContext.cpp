#include "EditorContext.h"

#include "model/DisplayTexts.h"
#include "model/MappingEdit.h"

namespace NsDorna
{
EditorContext::EditorContext (MappingDocument& d, DeviceLink& l, EditorSession& s) : document (d), link (l), session (s) {}

juce::ValueTree EditorContext::writeNode (int cid) const
{
    const auto store = this->store();
    return store.getControl (editTargetOf (store.getSlot (session.slot()).getChild (currentMode() - 1), cid));
}

void EditorContext::applyEdit (juce::ValueTree target, const juce::ValueTree& edited, const juce::String& action) const
{
    beginAction (action);
    target.copyPropertiesFrom (edited, &undoManager());
    beginAction ({});
}

EditorContext::EditCount EditorContext::editEach (const juce::Array<int>& cids, const juce::String& action,
                                                 const std::function<bool (juce::ValueTree&, int, int)>& edit) const
{
    EditCount count;
    juce::Array<juce::ValueTree> targets, edited;
    for (int position = 0; position < cids.size(); ++position)
    {
        const int cid = cids[position];
        if (isFixed (cid))
        {
            ++count.fixed;
            continue;
        }
        auto target = writeNode (cid);
        if (! target.isValid() || targets.contains (target))
            continue;
        auto next = target.createCopy();
        if (edit (next, cid, position))
        {
            targets.add (target);
            edited.add (next);
        }
    }
    count.edited = targets.size();
    if (targets.isEmpty())
        return count;
    beginAction (cids.size() > 1 ? action + " on " + juce::String (cids.size()) + " " + EditorSession::kindWord (cids.getFirst(), cids.size()) : action);
    for (int i = 0; i < targets.size(); ++i)
        targets.getReference (i).copyPropertiesFrom (edited.getReference (i), &undoManager());
    beginAction ({});
    return count;
}

void EditorContext::noteSkipped (const EditCount& count) const
{
    if (count.fixed > 0 && session.selection().size() > 1 && note)
        note (juce::String (count.fixed) + " fixed button" + (count.fixed == 1 ? "" : "s") + " left unchanged");
}

namespace
{
bool flag (const juce::ValueTree& t, const juce::Identifier& id) { return (int) t.getProperty (id) != 0; }
juce::String text (const juce::ValueTree& t, const juce::Identifier& id) { return t.getProperty (id).toString(); }
} // namespace

juce::String textOfControl (const CtlStore& store, int cid)
{
    const auto mode = store.getCtlMode();
    if (! mode.isValid())
        return {};
    auto t = store.getControl (cid);
    const int owner = t.getProperty (Tags::lockBy, MyConf::CidNil);
    if (owner != MyConf::CidNil)
        t = store.getControl (owner);

    const CtlValueType vt (text (t, Tags::valueType));
    switch ((int) vt)
    {
        case CtlValueType::func:
        case CtlValueType::hui:
            return text (t, Tags::name);
        case CtlValueType::hotkey:
        {
            const auto& k1 = Tags::hotkey (0);
            const auto& k2 = Tags::hotkey (1);
            const auto& k3 = Tags::hotkey (2);
            return Defa::getHotkeyText (flag (t, k1.ctrl), flag (t, k1.shift), flag (t, k1.alt), flag (t, k1.cmd), text (t, k1.keyName),
                                        flag (t, k2.ctrl), flag (t, k2.shift), flag (t, k2.alt), flag (t, k2.cmd), text (t, k2.keyName),
                                        flag (t, k3.ctrl), flag (t, k3.shift), flag (t, k3.alt), flag (t, k3.cmd), text (t, k3.keyName),
                                        text (t, Tags::name), 1)
                .trim();
        }
        case CtlValueType::midi:
            return Defa::getMidiName (MsgType (text (t, Tags::type)).getTypeValue(), t.getProperty (Tags::chan),
                                      t.getProperty (Tags::value), text (t, Tags::name));
        default:
            return {};
    }
}
} // namespace NsDorna
