#include "MappingXml.h"

#include "XmlReader.h"
#include "model/MappingValidator.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvel
{
namespace
{
constexpr auto limits = xml::Limits::mapping();
static_assert (limits.maxDepth == 4, "slots / slot / mode / ctl");
constexpr size_t levels = (size_t) limits.maxDepth + 1; // indexed by depth, the root at 1

juce::String reasonFor (const xml::Reader& reader)
{
    switch (reader.problem())
    {
        case xml::Problem::doctype:
            return "the file declares a document type (DOCTYPE), which a mapping never has";
        case xml::Problem::tooDeep:
            return "the file nests elements deeper than the " + juce::String (limits.maxDepth) + " levels of a mapping ("
                   + reader.reason() + ")";
        case xml::Problem::overLimit:
            return "the file holds far more than a mapping (" + reader.reason() + ")";
        case xml::Problem::none:
        case xml::Problem::syntax:
        case xml::Problem::truncated:
        case xml::Problem::encoding:
            break;
    }
    return "the file is not well-formed XML (" + reader.reason() + ")";
}

// Identifiers and values by their text. A mapping uses a few dozen names a quarter of a million
// times, mostly in the same order from one element to the next, and many of its values repeat:
// each is made once (a new Identifier looks its text up in JUCE's global pool) and shared.
class Texts
{
public:
    const juce::Identifier& name (int position, std::string_view text)
    {
        auto& last = lastNames[slot (position, lastNames)];
        if (last.id != nullptr && last.text == text)
            return *last.id;
        auto found = names.find (text);
        if (found == names.end())
        {
            auto& kept = keptNames.emplace_back (text);
            found = names.emplace (std::string_view (kept), juce::Identifier (juce::String::fromUTF8 (kept.data(), (int) kept.size()))).first;
        }
        last = { found->first, &found->second };
        return found->second;
    }

    // The value of the reader's attribute `i`.
    juce::var value (const xml::Reader& reader, int i)
    {
        auto& last = lastValues[slot (i, lastValues)];
        const auto raw = reader.attributeRaw (i);
        if (! last.valid || last.raw != raw)
            last = { raw, reader.attributeValue (i), true };
        return last.value;
    }

private:
    template <typename List>
    static size_t slot (int position, List& list)
    {
        if ((size_t) position >= list.size())
            list.resize ((size_t) position + 1);
        return (size_t) position;
    }

    struct LastName
    {
        std::string_view text;
        const juce::Identifier* id = nullptr;
    };
    struct LastValue
    {
        std::string_view raw; // as written, in the document
        juce::String value;
        bool valid = false;
    };

    std::deque<std::string> keptNames;
    std::unordered_map<std::string_view, juce::Identifier> names;
    std::vector<LastName> lastNames;
    std::vector<LastValue> lastValues;
};

// Where an element or text is: indexes of the open elements at each level.
struct Place
{
    std::array<int, levels> index {};    // index[d]: of the open element at depth d
    std::array<int, levels> children {}; // children[d]: seen so far in that element

    SlotNaming naming = SlotNaming::shown;

    juce::String at (int depth) const
    {
        return placeInMapping (depth >= 2 ? index[2] : -1, depth >= 3 ? index[3] + 1 : 0, depth >= 4 ? index[4] + 1 : 0, naming);
    }
};
} // namespace

juce::Result mappingFromText (const char* text, size_t numBytes, juce::ValueTree& tree, SlotNaming naming)
{
    xml::Reader reader (text, numBytes, limits);
    Texts texts;
    Place place;
    place.naming = naming;
    std::array<juce::ValueTree, levels> open;
    juce::ValueTree root;

    for (;;)
    {
        switch (reader.next())
        {
            case xml::Reader::Event::error:
                return juce::Result::fail (reasonFor (reader));

            case xml::Reader::Event::text:
                if (! reader.textIsWhiteSpace())
                    return juce::Result::fail (place.at (reader.depth()) + ": " + holdsTextProblem (reader.text()));
                break;

            case xml::Reader::Event::startElement:
            {
                const int d = reader.depth();
                place.index[(size_t) d] = d > 1 ? place.children[(size_t) d - 1]++ : 0;
                place.children[(size_t) d] = 0;

                juce::ValueTree node (texts.name (limits.maxAttributes + d, reader.name()));
                for (int i = 0; i < reader.numAttributes(); ++i)
                {
                    // ValueTree::fromXml would decode "base64:x" as a binary x, trusting the size
                    // written in front of the data: a mapping never has one, so it is refused unread.
                    const auto name = reader.attributeName (i);
                    if (isBinaryAttributeName (name))
                        return juce::Result::fail (place.at (d) + ": " + binaryAttributeProblem (juce::String::fromUTF8 (name.data(), (int) name.size())));
                    const auto value = texts.value (reader, i);

                    // An attribute given twice was refused by the reader.
                    node.setProperty (texts.name (i, name), value, nullptr);
                }

                if (d == 1)
                    root = node;
                else
                    open[(size_t) d - 1].appendChild (node, nullptr);
                open[(size_t) d] = node;
                break;
            }

            case xml::Reader::Event::endElement:
                open[(size_t) reader.depth()] = {};
                break;

            case xml::Reader::Event::end:
            {
                auto r = validateMappingTree (root, naming);
                if (r.wasOk())
                    tree = root;
                return r;
            }
        }
    }
}
} // namespace korvel
