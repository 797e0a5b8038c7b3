/*
 * Builds a ValueTree from catalogue XML by pulling events from the bounded reader and keeping, for
 * each depth, the last node opened there, so each new element is appended to the node one level
 * up. Text and end events are skipped: only elements and their attributes reach the tree. A reader
 * error stops the build at once with a reason worded for the problem's kind, and tree is then left
 * as it was.
 */
#include "CatalogueXml.h"

#include "document/XmlReader.h"

#include <vector>

namespace korvel
{
namespace
{
// A catalogue lists a few images per product; these leave room to grow and nothing to abuse.
constexpr xml::Limits limits { 3, 20000, 64, 200000, 2048 };

// Syntax, truncation, encoding and the none case all share the generic not-well-formed reason at
// the end.
juce::String reasonFor (const xml::Reader& reader)
{
    switch (reader.problem())
    {
        case xml::Problem::doctype: return "it declares a document type (DOCTYPE), which a catalogue never has";
        case xml::Problem::tooDeep:
            return "it nests elements deeper than the " + juce::String (limits.maxDepth) + " levels of a catalogue (" + reader.reason() + ")";
        case xml::Problem::overLimit: return "it holds far more than a catalogue (" + reader.reason() + ")";
        case xml::Problem::none:
        case xml::Problem::syntax:
        case xml::Problem::truncated:
        case xml::Problem::encoding: break;
    }
    return "it is not well-formed XML (" + reader.reason() + ")";
}
} // namespace

juce::Result catalogueFromText (const char* text, size_t numBytes, juce::ValueTree& tree)
{
    xml::Reader reader (text, numBytes, limits);
    // One slot per depth from 0 to maxDepth; the root arrives at depth 1, so slot 0 stays empty.
    std::vector<juce::ValueTree> open ((size_t) limits.maxDepth + 1);
    juce::ValueTree root;
    for (;;)
    {
        switch (reader.next())
        {
            case xml::Reader::Event::error: return juce::Result::fail (reasonFor (reader));
            case xml::Reader::Event::text:
            case xml::Reader::Event::endElement: break;
            case xml::Reader::Event::startElement:
            {
                const auto d = (size_t) reader.depth();
                const auto name = reader.name();
                juce::ValueTree node (juce::Identifier (juce::String::fromUTF8 (name.data(), (int) name.size())));
                for (int i = 0; i < reader.numAttributes(); ++i)
                {
                    const auto attribute = reader.attributeName (i);
                    node.setProperty (juce::Identifier (juce::String::fromUTF8 (attribute.data(), (int) attribute.size())),
                                      reader.attributeValue (i), nullptr);
                }
                if (d == 1)
                    root = node;
                else
                    open[d - 1].appendChild (node, nullptr);
                // This node is the parent for the elements at depth d + 1 that follow; the next
                // sibling at depth d replaces it.
                open[d] = node;
                break;
            }
            case xml::Reader::Event::end:
                // When the text held no element at all, root is still invalid, and tree becomes an
                // invalid ValueTree with an ok result.
                tree = root;
                return juce::Result::ok();
        }
    }
}
} // namespace korvel
