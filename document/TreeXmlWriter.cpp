#include "TreeXmlWriter.h"

#include <array>

namespace NsDorna
{
namespace
{
// The ASCII characters XML text takes as they are; everything else is written as an entity.
constexpr bool isLegal (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == ' ' || c == '.' || c == ',' || c == ';' || c == ':' || c == '-' || c == '(' || c == ')'
           || c == '_' || c == '+' || c == '=' || c == '?' || c == '!' || c == '$' || c == '#' || c == '@'
           || c == '[' || c == ']' || c == '/' || c == '|' || c == '*' || c == '%' || c == '~' || c == '{'
           || c == '}' || c == '\'' || c == '\\';
}

constexpr std::array<bool, 128> legalTable()
{
    std::array<bool, 128> t {};
    for (int c = 0; c < 128; ++c)
        t[(size_t) c] = isLegal ((char) c);
    return t;
}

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

        const auto attributeIndent = (size_t) (indent + tag.length() + 1);
        int lineLength = 0;
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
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

    void escaped (const juce::String& text)
    {
        static constexpr auto legal = legalTable();
        for (auto t = text.getCharPointer();;)
        {
            const auto c = (juce::uint32) t.getAndAdvance();
            if (c == 0)
                return;
            if (c < 128 && legal[c])
                out.writeByte ((char) c);
            else if (c == '&')
                out << "&amp;";
            else if (c == '"')
                out << "&quot;";
            else if (c == '>')
                out << "&gt;";
            else if (c == '<')
                out << "&lt;";
            else
                out << "&#" << (int) c << ';';
        }
    }

    juce::OutputStream& out;
    const juce::XmlElement::TextFormat& format;
};
} // namespace

void writeTreeAsXml (const juce::ValueTree& tree, juce::OutputStream& out, const juce::XmlElement::TextFormat& format)
{
    const bool lines = format.newLineChars != nullptr;
    const auto separator = [&] (int newLines) {
        if (! lines)
            out.writeByte (' ');
        else
            for (int i = 0; i < newLines; ++i)
                out << format.newLineChars;
    };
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
} // namespace NsDorna
