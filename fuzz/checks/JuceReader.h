#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <string_view>

// The checks compare what the project's XML reader makes of a text with what JUCE's reader makes of
// it, where JUCE's reader can be given that text: it asserts on element and attribute names that XML
// does not allow (a "-" or a digit first, most characters beyond ASCII), which the project's reader
// takes as JUCE's tokenizer does, and loops for ever on a processing instruction inside an element.
namespace korvel::fuzz
{
// No processing instruction after the first element begins.
inline bool juceCanRead (const char* text, size_t size)
{
    const std::string_view s (text, size);
    for (size_t at = s.find ('<'); at != std::string_view::npos && at + 1 < size; at = s.find ('<', at + 1))
        if (s[at + 1] != '?' && s[at + 1] != '!')
            return s.find ("<?", at) == std::string_view::npos;
    return true;
}

inline bool isPlainXmlName (const juce::String& name)
{
    if (name.isEmpty() || ! (juce::CharacterFunctions::isLetter (name[0]) || name[0] == '_' || name[0] == ':'))
        return false;
    for (auto c : name)
        if (! (c < 0x80 && (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':' || c == '.' || c == '-')))
            return false;
    return true;
}

// As JUCE reads a file's text (a byte order mark dropped), turned into a tree by
// juce::ValueTree::fromXml; text between elements, which a tree has no place for, is left out. An
// invalid tree when JUCE refuses the text.
inline juce::ValueTree juceTree (const char* text, size_t size)
{
    auto xml = juce::XmlDocument::parse (juce::String::createStringFromData (text, (int) size));
    if (xml == nullptr)
        return {};
    std::function<void (juce::XmlElement&)> dropText = [&dropText] (juce::XmlElement& e) {
        e.deleteAllTextElements();
        for (auto* child : e.getChildIterator())
            dropText (*child);
    };
    dropText (*xml);
    return juce::ValueTree::fromXml (*xml);
}

inline bool hasPlainNamesOnly (const juce::ValueTree& tree)
{
    if (! isPlainXmlName (tree.getType().toString()))
        return false;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (! isPlainXmlName (tree.getPropertyName (i).toString()))
            return false;
    for (const auto& child : tree)
        if (! hasPlainNamesOnly (child))
            return false;
    return true;
}
} // namespace korvel::fuzz
