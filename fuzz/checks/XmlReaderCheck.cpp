/*
 * Runs the bounded xml::Reader over arbitrary bytes under three sets of limits and returns the
 * first inconsistency, or an empty string. readAll drives the reader event by event. It checks
 * depths, names, attribute counts and byte offsets against a stack of open elements, and on an
 * error or at the end it compares the reader's verdict with xml::check; given a vector, it also
 * records the element tree. checkXmlReader calls readAll twice without recording, then once under
 * the mapping limits with recording. When xml::check and JUCE both accept the text and every name
 * is plain, sameAsJuce walks JUCE's parse alongside the recorded tree.
 */
#include "FuzzChecks.h"
#include "JuceReader.h"

#include "document/XmlReader.h"

#include <vector>

// The bounded XML reader under a mapping's limits, the firmware catalogue's, and small ones that
// are reached at once. It must end (each event moves on), keep its limits, report consistent depths
// and places, and agree with xml::check. What it accepts under a mapping's limits, JUCE's own
// reader reads as the same elements and attributes.
namespace korvel::fuzz
{
namespace
{
// One element as the reader reported it. children holds indices into the same vector rather than
// copies, so the first element recorded is the first one opened.
struct Element
{
    juce::String name;
    std::vector<std::pair<juce::String, juce::String>> attributes;
    std::vector<size_t> children;
};

// Returns an empty string when the reader's events stay consistent up to an error or the end, else
// what went wrong. open is a stack of the indices of unclosed elements (zeros when nothing is
// recorded), so its size is the depth the reader must report.
juce::String readAll (const char* text, size_t size, const xml::Limits& limits, std::vector<Element>* elements)
{
    xml::Reader reader (text, size, limits);
    std::vector<size_t> open;
    size_t events = 0;
    for (;;)
    {
        // Every event should consume input, so too many events means the reader is stuck; for
        // example, 10 bytes allow 14 events and the 15th fails here.
        if (++events > size + 4)
            return "more events than bytes: the reader does not move on";
        const auto event = reader.next();
        switch (event)
        {
            case xml::Reader::Event::error:
            {
                juce::String reason;
                if (reader.problem() == xml::Problem::none || reader.reason().isEmpty())
                    return "an error without a problem or a reason";
                // xml::check must reach the same problem and the same reason text as the reader.
                if (xml::check (text, size, limits, reason) != reader.problem() || reason != reader.reason())
                    return "xml::check reports " + reason.quoted() + ", the reader " + reader.reason().quoted();
                // Errors must be sticky: a further call to next() returns error again.
                if (reader.next() != xml::Reader::Event::error)
                    return "the reader goes on after an error";
                return {};
            }
            case xml::Reader::Event::startElement:
            {
                // A newly opened element is one deeper than the open count, for example depth 3
                // with two elements open, and never beyond maxDepth.
                if (reader.depth() != (int) open.size() + 1 || reader.depth() > limits.maxDepth)
                    return "an element at depth " + juce::String (reader.depth()) + " inside " + juce::String ((int) open.size()) + " open ones";
                if (reader.name().empty() || reader.numAttributes() > limits.maxAttributes)
                    return "an element without a name or with too many attributes";
                // elementBegin is a byte offset into text and must point at the element's opening
                // '<'.
                if (reader.elementBegin() >= size || text[reader.elementBegin()] != '<')
                    return "an element that does not begin at a '<'";
                Element e { juce::String::fromUTF8 (reader.name().data(), (int) reader.name().size()), {}, {} };
                for (int i = 0; i < reader.numAttributes(); ++i)
                {
                    // The limit bounds the raw attribute bytes, while the decoded value is what
                    // gets recorded for the comparison with JUCE.
                    if (reader.attributeRaw (i).size() > limits.maxValueBytes || reader.attributeName (i).empty())
                        return "an attribute longer than the limit, or without a name";
                    const auto n = reader.attributeName (i);
                    e.attributes.emplace_back (juce::String::fromUTF8 (n.data(), (int) n.size()), reader.attributeValue (i));
                }
                if (elements != nullptr)
                {
                    // The new element's index is elements->size() before the push, which is added
                    // to its parent's children.
                    if (! open.empty())
                        (*elements)[open.back()].children.push_back (elements->size());
                    elements->push_back (std::move (e));
                }
                open.push_back (elements != nullptr ? elements->size() - 1 : 0);
                break;
            }
            case xml::Reader::Event::endElement:
                // At an end, the reader still reports the depth of the closing element, which
                // equals the open count before the pop.
                if (open.empty() || reader.depth() != (int) open.size())
                    return "an end at depth " + juce::String (reader.depth()) + " with " + juce::String ((int) open.size()) + " open elements";
                // elementEnd is one past the element's last byte, so the byte before it must be
                // '>'; the zero test keeps elementEnd - 1 from wrapping.
                if (reader.elementEnd() > size || reader.elementEnd() == 0 || text[reader.elementEnd() - 1] != '>')
                    return "an element that does not end after a '>'";
                open.pop_back();
                break;
            case xml::Reader::Event::text:
                // Text belongs to the innermost open element, so its depth equals the open count.
                // The text is fetched so its decoding runs too.
                if (reader.depth() != (int) open.size())
                    return "text at depth " + juce::String (reader.depth()) + " with " + juce::String ((int) open.size()) + " open elements";
                (void) reader.text();
                break;
            case xml::Reader::Event::end:
            {
                juce::String reason;
                if (! open.empty())
                    return "the end with elements still open";
                // Reading to the end means xml::check must accept the input as well.
                if (xml::check (text, size, limits, reason) != xml::Problem::none)
                    return "xml::check refuses what the reader reads to the end: " + reason;
                if (reader.next() != xml::Reader::Event::end)
                    return "the reader goes on after the end";
                return {};
            }
        }
    }
}

// Compares one recorded element with JUCE's element recursively and returns a path such as /a/b
// where the first difference shows, or an empty string. JUCE's text children are skipped, so
// elements are matched by position among elements only.
juce::String sameAsJuce (const std::vector<Element>& elements, size_t index, const juce::XmlElement& xml, const juce::String& place)
{
    const auto& e = elements[index];
    const auto here = place + "/" + e.name;
    if (xml.getTagName() != e.name)
        return here + ": JUCE reads the element as " + xml.getTagName().quoted();
    if (xml.getNumAttributes() != (int) e.attributes.size())
        return here + ": JUCE reads " + juce::String (xml.getNumAttributes()) + " attributes, the reader " + juce::String ((int) e.attributes.size());
    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto& [name, value] = e.attributes[(size_t) i];
        if (xml.getAttributeName (i) != name || xml.getAttributeValue (i) != value)
            return here + ": JUCE reads attribute " + juce::String (i) + " as " + xml.getAttributeName (i).quoted() + "="
                   + xml.getAttributeValue (i).quoted() + ", the reader as " + name.quoted() + "=" + value.quoted();
    }
    std::vector<const juce::XmlElement*> children;
    for (const auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            children.push_back (child);
    if (children.size() != e.children.size())
        return here + ": JUCE reads " + juce::String ((int) children.size()) + " child elements, the reader " + juce::String ((int) e.children.size());
    for (size_t i = 0; i < children.size(); ++i)
        if (auto d = sameAsJuce (elements, e.children[i], *children[i], here); d.isNotEmpty())
            return d;
    return {};
}
} // namespace

juce::String checkXmlReader (const uint8_t* data, size_t size, const juce::File&)
{
    const auto* text = reinterpret_cast<const char*> (data);
    // These two runs only check the reader's consistency; nothing is recorded for the comparison
    // with JUCE.
    for (const auto& limits : { xml::Limits { 3, 20000, 64, 200000, 2048 }, xml::Limits { 2, 8, 2, 6, 4 } })
        if (auto problem = readAll (text, size, limits, nullptr); problem.isNotEmpty())
            return problem;

    std::vector<Element> elements;
    if (auto problem = readAll (text, size, xml::Limits::mapping(), &elements); problem.isNotEmpty())
        return problem;
    juce::String reason;
    // The comparison with JUCE is made only for input that xml::check accepts and juceCanRead
    // allows; anything else ends the check as passed.
    if (xml::check (text, size, xml::Limits::mapping(), reason) != xml::Problem::none || ! juceCanRead (text, size))
        return {};
    for (const auto& e : elements)
    {
        // An element or attribute name that isPlainXmlName rejects also ends the check without a
        // comparison.
        if (! isPlainXmlName (e.name))
            return {};
        for (const auto& attribute : e.attributes)
            if (! isPlainXmlName (attribute.first))
                return {};
    }
    const auto xml = juce::XmlDocument::parse (juce::String::createStringFromData (text, (int) size));
    // Every precondition has passed at this point, so a null document from JUCE counts as a
    // disagreement.
    if (xml == nullptr)
        return "JUCE's reader refuses what the reader accepts";
    return sameAsJuce (elements, 0, *xml, {});
}
} // namespace korvel::fuzz
