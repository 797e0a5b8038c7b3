#include "EditorContext.h"

namespace NsDorna
{
EditorContext::EditorContext (MappingDocument& d, DeviceLink& l, EditorSession& s) : document (d), link (l), session (s) {}

juce::ValueTree EditorContext::writeNode (int cid) const
{
    auto node = controlNode (cid);
    const int owner = node.getProperty (Tags::lockBy, MyConf::CidNil);
    return owner != MyConf::CidNil ? controlNode (owner) : node;
}

void EditorContext::applyEdit (juce::ValueTree target, const juce::ValueTree& edited, const juce::String& action) const
{
    beginAction (action);
    target.copyPropertiesFrom (edited, &undoManager());
    beginAction ({});
}
} // namespace NsDorna
