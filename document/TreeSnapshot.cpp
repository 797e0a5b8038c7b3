/*
 * Autosave snapshots are split across two threads. On the message thread, noteChange and take copy
 * only the second-level nodes that changed since the last take. On the writer thread,
 * Writer::toXmlText rebuilds the XML and reuses what it kept, by (top, child) index, for the nodes
 * that were not copied.
 */
#include "TreeSnapshot.h"

namespace korvel
{
namespace
{
juce::NamedValueSet propertiesOf (const juce::ValueTree& node)
{
    juce::NamedValueSet set;
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName (i);
        set.set (name, node.getProperty (name));
    }
    return set;
}
} // namespace

void TreeSnapshot::noteChange (const juce::ValueTree& root, const juce::ValueTree& node, bool structural)
{
    if (allChanged)
        return;
    // The path from the root down to `node`, by child index.
    std::vector<int> path;
    // Each step puts t's index in its parent at the front of the path, and a node whose chain of
    // parents ends before reaching root is ignored.
    for (auto t = node; t != root; t = t.getParent())
    {
        const auto parent = t.getParent();
        if (! parent.isValid())
            return; // not in this tree
        path.insert (path.begin(), parent.indexOf (t));
    }
    // The root's or a top node's own properties are taken every time; their children moving
    // shifts every index below them.
    if (path.size() < 2)
    {
        if (structural)
            allChanged = true;
        return;
    }
    // A change anywhere below a second-level node marks that node by its first two indexes: a
    // change at path {2, 5, 1} marks {2, 5}, so top node 2's child 5 is copied whole on the next
    // take.
    changed.insert ({ path[0], path[1] });
}

TreeSnapshot::Parts TreeSnapshot::take (const juce::ValueTree& root)
{
    Parts parts;
    parts.type = root.getType();
    parts.properties = propertiesOf (root);
    parts.full = allChanged;
    for (int i = 0; i < root.getNumChildren(); ++i)
    {
        const auto top = root.getChild (i);
        Top t;
        t.type = top.getType();
        t.properties = propertiesOf (top);
        for (int j = 0; j < top.getNumChildren(); ++j)
            t.children.push_back (allChanged || changed.count ({ i, j }) > 0 ? top.getChild (j).createCopy() : juce::ValueTree());
        parts.children.push_back (std::move (t));
    }
    allChanged = false;
    changed.clear();
    return parts;
}

std::optional<juce::String> TreeSnapshot::Writer::toXmlText (Parts parts)
{
    if (parts.full)
        kept.clear();

    juce::XmlElement root (parts.type);
    parts.properties.copyToXmlAttributes (root);
    for (int i = 0; i < (int) parts.children.size(); ++i)
    {
        auto& top = parts.children[(size_t) i];
        auto* topXml = root.createNewChildElement (top.type);
        top.properties.copyToXmlAttributes (*topXml);
        for (int j = 0; j < (int) top.children.size(); ++j)
        {
            // A fresh copy replaces the kept XML for this index; an invalid child leaves the
            // earlier entry in place to be reused.
            auto& slot = kept[{ i, j }];
            if (top.children[(size_t) j].isValid())
                slot = top.children[(size_t) j].createXml();
            if (slot == nullptr)
            {
                kept.clear();
                return std::nullopt;
            }
            topXml->addChildElement (new juce::XmlElement (*slot));
        }
    }
    return root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace korvel
