/*
 * Turns the bytes of a settings file into key-value pairs and back. parse picks the format from
 * the first four bytes: a gzip-compressed binary block, an uncompressed binary block, or XML read
 * by the streaming reader under widened mapping limits, with an optional byte-order mark and white
 * space allowed before it. Anything else is refused. Every refusal carries the same prefix and
 * leaves the output empty. compressed writes only the first format, in the layout parseBinary
 * reads.
 */
#include "SettingsFormat.h"

#include "XmlReader.h"

#include <cstring>

namespace korvel::SettingsFormat
{
namespace
{
// Packed so that littleEndianInt of a file's first four bytes equals them, the order in which
// writeInt writes them back.
constexpr int compressedMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');
constexpr int plainMagic = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');

juce::Result damaged (const juce::String& why) { return juce::Result::fail ("the settings file is damaged: " + why); }

// The count, then each key and value as UTF-8 ending in a zero byte.
juce::Result parseBinary (const char* data, size_t size, juce::StringPairArray& values)
{
    if (size < 4)
        return damaged ("it ends before its number of values");
    // A huge count allocates nothing: each pair takes at least two bytes, so the loop reaches the
    // "ends after" refusal once the data runs out.
    const auto count = (int) juce::ByteOrder::littleEndianInt (data);
    if (count < 0)
        return damaged ("it holds a negative number of values");

    const char* p = data + 4;
    const char* const end = data + size;
    enum class Read { ok, ended, notText };
    const auto nextString = [&] (juce::String& s) {
        // The search stops at end, so a string missing its zero byte ends the read instead of
        // running past the data.
        const auto* zero = static_cast<const char*> (std::memchr (p, 0, (size_t) (end - p)));
        if (zero == nullptr)
            return Read::ended;
        // JUCE writes UTF-8; other bytes are damage, which JUCE would read as some other text. JUCE's
        // check lets overlong forms through (C0 8C for U+000C), which JUCE then writes back one byte
        // short of its end: the text must take as many bytes as written anew as it took here.
        const auto length = (size_t) (zero - p);
        if (! juce::CharPointer_UTF8::isValidString (p, (int) length))
            return Read::notText;
        s = juce::String::fromUTF8 (p, (int) length);
        if (s.getNumBytesAsUTF8() != length)
            return Read::notText;
        p = zero + 1;
        return Read::ok;
    };
    for (int i = 0; i < count; ++i)
    {
        juce::String key, value;
        const auto readKey = nextString (key);
        // When the key failed, its result stands for the pair and the value is not read; the
        // message then names the key rather than the value.
        const auto read = readKey == Read::ok ? nextString (value) : readKey;
        if (read == Read::ended)
            return damaged ("it ends after " + juce::String (i) + " of its " + juce::String (count) + " values");
        if (read == Read::notText)
            return damaged ((readKey == Read::ok ? "value " : "the name of value ") + juce::String (i + 1) + " of its "
                            + juce::String (count) + " is not UTF-8 text");
        // A pair with an empty key is read but dropped; a repeated key keeps its last value, as
        // set replaces it.
        if (key.isNotEmpty())
            values.set (key, value);
    }
    return juce::Result::ok();
}

juce::Result unzipped (const char* data, size_t size, juce::int64 maxBytes, juce::MemoryBlock& out)
{
    juce::MemoryInputStream in (data, size, false);
    juce::GZIPDecompressorInputStream unzip (in);
    juce::MemoryOutputStream plain (out, false);
    // Read 64 KiB at a time, and the limit is checked before each write, so the output never grows
    // past maxBytes. A read error ends the loop like the end of the stream, leaving parseBinary to
    // judge the shortened bytes.
    char buffer[65536];
    for (;;)
    {
        const int n = unzip.read (buffer, (int) sizeof (buffer));
        if (n <= 0)
            break;
        if ((juce::int64) plain.getDataSize() + n > maxBytes)
            return damaged ("it unpacks to more than " + juce::String (maxBytes) + " bytes");
        plain.write (buffer, (size_t) n);
    }
    plain.flush();
    // The block may have grown past the bytes written; this cuts it to exactly those.
    out.setSize (plain.getDataSize());
    return juce::Result::ok();
}

// <PROPERTIES><VALUE name="k" val="text"/><VALUE name="x"><element …/></VALUE></PROPERTIES>: an
// XML value is kept as the text of its element.
juce::Result parseXml (const char* data, size_t size, juce::int64 maxBytes, juce::StringPairArray& values)
{
    auto limits = xml::Limits::mapping();
    // Two more levels for PROPERTIES and VALUE, so a value's element gets the depth a mapping file
    // has; the extra elements leave room for the VALUE elements.
    limits.maxDepth += 2;
    limits.maxElements += 1000;
    limits.maxValueBytes = (size_t) juce::jmax ((juce::int64) 0, maxBytes); // older files keep the mapping in an attribute
    xml::Reader reader (data, size, limits);

    juce::String key, value;
    bool inValue = false, valueFromElement = false;
    size_t elementStart = 0;
    // Depth 1 is PROPERTIES, depth 2 each VALUE, depth 3 the element a value holds; deeper
    // elements and all text are walked past.
    for (;;)
    {
        switch (reader.next())
        {
            case xml::Reader::Event::error:
                return damaged ("its XML is refused (" + reader.reason() + ")");
            case xml::Reader::Event::end:
                return juce::Result::ok();
            case xml::Reader::Event::text:
                break;
            case xml::Reader::Event::startElement:
                if (reader.depth() == 1 && reader.name() != "PROPERTIES")
                    return damaged ("its root element is not PROPERTIES");
                // Only the first depth-3 element of a VALUE is kept; once valueFromElement is set,
                // later ones are skipped.
                if (reader.depth() == 3 && inValue && ! valueFromElement)
                    elementStart = reader.elementBegin();
                if (reader.depth() == 2 && reader.name() == "VALUE")
                {
                    inValue = true;
                    valueFromElement = false;
                    // Example: <VALUE name="k" val="1"/> gives k = "1"; a child element in the
                    // same VALUE would replace "1" with that element's text.
                    key = value = {};
                    for (int i = 0; i < reader.numAttributes(); ++i)
                    {
                        if (reader.attributeName (i) == "name")
                            key = reader.attributeValue (i);
                        else if (reader.attributeName (i) == "val")
                            value = reader.attributeValue (i);
                    }
                }
                break;
            case xml::Reader::Event::endElement:
                if (inValue && reader.depth() == 3 && ! valueFromElement)
                {
                    // The first element inside VALUE, as the text it was written as.
                    const auto from = data + elementStart, to = data + reader.elementEnd();
                    // The element's bytes are taken as they stand in the file, from its '<' to its
                    // end, not rebuilt.
                    value = juce::String::fromUTF8 (from, (int) (to - from));
                    valueFromElement = true;
                }
                else if (inValue && reader.depth() == 2)
                {
                    inValue = false;
                    // A VALUE with no name attribute, or an empty one, is dropped.
                    if (key.isNotEmpty())
                        values.set (key, value);
                }
                break;
        }
    }
}
bool startsWithMarkup (const char* data, size_t size)
{
    // A leading UTF-8 byte-order mark and white space are skipped; the first other byte must open
    // markup.
    size_t i = size >= 3 && std::memcmp (data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < size && juce::CharacterFunctions::isWhitespace (data[i]))
        ++i;
    return i < size && data[i] == '<';
}
} // namespace

juce::Result parse (const juce::MemoryBlock& bytes, juce::int64 maxBytes, juce::StringPairArray& values)
{
    // Cleared here and again on failure, so the caller gets either every value or none.
    values.clear();
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    // Data shorter than four bytes has no tag; 0 matches neither, so it goes to the markup test.
    const int magic = size >= 4 ? (int) juce::ByteOrder::littleEndianInt (data) : 0;

    juce::Result r = juce::Result::ok();
    if (magic == compressedMagic)
    {
        juce::MemoryBlock plain;
        r = unzipped (data + 4, size - 4, maxBytes, plain);
        if (r.wasOk())
            r = parseBinary (static_cast<const char*> (plain.getData()), plain.getSize(), values);
    }
    else if (magic == plainMagic)
        r = parseBinary (data + 4, size - 4, values);
    else if (startsWithMarkup (data, size))
        r = parseXml (data, size, maxBytes, values);
    else
        r = damaged ("it is in no format of a settings file");

    if (r.failed())
        values.clear();
    return r;
}

juce::MemoryBlock compressed (const juce::StringPairArray& values)
{
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();

    juce::MemoryOutputStream out;
    // Written outside the compressor, as parse reads the tag before unzipping the rest.
    out.writeInt (compressedMagic);
    {
        // The inner scope ends the compressor before getMemoryBlock, so its last bytes are in the
        // block.
        juce::GZIPCompressorOutputStream zipped (out, 6);
        zipped.writeInt (keys.size());
        for (int i = 0; i < keys.size(); ++i)
        {
            // writeString ends each string with a zero byte, the terminator that nextString
            // searches for.
            zipped.writeString (keys[i]);
            zipped.writeString (texts[i]);
        }
        zipped.flush();
    }
    return out.getMemoryBlock();
}

bool looksLikeXml (const juce::String& value)
{
    // Leading white space is skipped, so "  <a/>" counts as XML and "a<b" does not.
    auto p = value.getCharPointer();
    p.incrementToEndOfWhitespace();
    return *p == '<';
}
} // namespace korvel::SettingsFormat
