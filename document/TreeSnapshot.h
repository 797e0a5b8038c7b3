#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <optional>
#include <set>

namespace korvel
{
// Autosave without copying the whole tree on the message thread: only the nodes two levels down
// (a slot's modes) that changed since the last snapshot are copied; the writer thread keeps the XML
// it made of the others and puts the document together from both.
class TreeSnapshot
{
public:
    // What the writer gets: the top two levels' types and properties, and copies of the changed
    // nodes below them (an invalid tree: unchanged since the last snapshot).
    struct Node
    {
        juce::Identifier type;
        juce::NamedValueSet properties;
    };
    struct Top : Node
    {
        std::vector<juce::ValueTree> children; // copies, or invalid for unchanged
    };
    struct Parts : Node
    {
        std::vector<Top> children;
        bool full = true; // every node below is a copy: the writer drops what it kept
    };

    // Message thread: a change at `node` of `root`; structural when children were added, removed
    // or moved.
    void noteChange (const juce::ValueTree& root, const juce::ValueTree& node, bool structural);
    // Message thread: everything counts as changed (a new root).
    void markAllChanged() { allChanged = true; }
    // Message thread: the parts to write now; afterwards nothing counts as changed.
    Parts take (const juce::ValueTree& root);

    // Writer thread: the XML text of the tree the parts stand for, as
    // juce::ValueTree::createXml()->toString (single line, no header) gives it; nothing when an
    // unchanged node was never seen (the caller then takes a full snapshot).
    class Writer
    {
    public:
        std::optional<juce::String> toXmlText (Parts parts);

    private:
        std::map<std::pair<int, int>, std::unique_ptr<juce::XmlElement>> kept;
    };

private:
    bool allChanged = true;
    std::set<std::pair<int, int>> changed;
};
} // namespace korvel
