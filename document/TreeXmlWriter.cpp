/*
 * Streams a value tree as XML in one recursive walk. writeTreeAsXml writes the header and DTD,
 * then Writer::element writes each node's tag and attributes and recurses into its children. An
 * indent of -1 keeps everything on one line.
 */
#include "TreeXmlWriter.h"

#include "model/StoredText.h"

namespace korvel
{
namespace
{
class Writer
{
public:
    Writer (juce::OutputStream& out, const juce::XmlElement::TextFormat& format) : out (out), format (format) {}

    void element (const juce::ValueTree& node, int indent)
    {
        if (indent >= 0)
            out.writeRepeatedByte (' ', (size_t) indent);
        const auto tag = node.getType().toString();
        out.writeByte ('<');
        out << tag;

        // Wrapped attributes line up under the first one: indent 2 and tag "slot" give 7 spaces,
        // the width of "  <slot", and the attribute's own leading space follows them.
        const auto attributeIndent = (size_t) (indent + tag.length() + 1);
        int lineLength = 0;
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            // Only attribute bytes are counted, not the tag, and the check runs before each
            // attribute, so an attribute that crosses the wrap length still finishes on its line
            // and the next one moves down.
            if (lineLength > format.lineWrapLength && indent >= 0)
            {
                out << format.newLineChars;
                out.writeRepeatedByte (' ', attributeIndent);
                lineLength = 0;
            }
            const auto start = out.getPosition();
            attribute (node.getPropertyName (i), node.getProperty (node.getPropertyName (i)));
            lineLength += (int) (out.getPosition() - start);
        }

        if (node.getNumChildren() == 0)
        {
            out.write ("/>", 2);
            return;
        }
        out.writeByte ('>');
        for (const auto& child : node)
        {
            if (indent >= 0)
                out << format.newLineChars;
            element (child, indent >= 0 ? indent + 2 : indent);
        }
        if (indent >= 0)
        {
            out << format.newLineChars;
            out.writeRepeatedByte (' ', (size_t) indent);
        }
        out.write ("</", 2);
        out << tag;
        out.writeByte ('>');
    }

private:
    void attribute (const juce::Identifier& name, const juce::var& value)
    {
        out.writeByte (' ');
        // A binary property is written as base64 text, under its name with a "base64:" prefix.
        if (const auto* binary = value.getBinaryData())
        {
            out << "base64:" << name.toString();
            out.write ("=\"", 2);
            escaped (binary->toBase64Encoding());
        }
        else
        {
            out << name.toString();
            out.write ("=\"", 2);
            escaped (value.toString());
        }
        out.writeByte ('"');
    }

    void escaped (const juce::String& text) { storedText::writeEscaped (out, text); }

    juce::OutputStream& out;
    const juce::XmlElement::TextFormat& format;
};
} // namespace

void writeTreeAsXml (const juce::ValueTree& tree, juce::OutputStream& out, const juce::XmlElement::TextFormat& format)
{
    // A null newLineChars selects single-line output: every separator becomes one space and the
    // root is written at indent -1.
    const bool lines = format.newLineChars != nullptr;
    const auto separator = [&] (int newLines) {
        if (! lines)
            out.writeByte (' ');
        else
            for (int i = 0; i < newLines; ++i)
                out << format.newLineChars;
    };
    // A custom header wins over the default one; the default names the custom encoding, or UTF-8
    // when none is set.
    if (format.customHeader.isNotEmpty())
    {
        out << format.customHeader;
        separator (2);
    }
    else if (format.addDefaultHeader)
    {
        out << "<?xml version=\"1.0\" encoding=\"" << (format.customEncoding.isNotEmpty() ? format.customEncoding : juce::String ("UTF-8"))
            << "\"?>";
        separator (2);
    }
    if (format.dtd.isNotEmpty())
    {
        out << format.dtd;
        separator (1);
    }
    Writer (out, format).element (tree, lines ? 0 : -1);
    if (lines)
        out << format.newLineChars;
}
} // namespace korvel
