/*
 * A pull parser over a UTF-8 buffer. On its first call, next() checks the encoding of the whole
 * text; after that it returns one event per call, keeping only string_views into the text, the
 * stack of open element names and the current tag's attributes. Start tags, end tags, text, CDATA,
 * comments and processing instructions each have their own reader, and afterRoot handles whatever
 * lies outside the root. Every failure goes through fail, which records the problem with a line
 * number and moves to the end, so each later call returns error. Entities are checked while
 * reading but resolved only when a value or text is asked for.
 */
#include "XmlReader.h"

#include "MessageText.h"

#include <cstring>

namespace korvel::xml
{
namespace
{
using uchar = unsigned char;

bool isSpace (uchar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// As JUCE's reader takes them: ASCII letters, digits, "_-:." and anything beyond ASCII.
struct NameChars
{
    bool table[256] {};
    // The table is built once, at static initialisation. Every byte from 0x80 on counts as a name
    // character, so a UTF-8 multibyte name passes byte by byte without being decoded.
    NameChars()
    {
        for (int c = 0; c < 256; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                       || c == ':' || c == '.' || c >= 0x80;
    }
};
const NameChars nameChars;
bool isNameChar (uchar c) { return nameChars.table[c]; }

const char* endOfName (const char* p, const char* end)
{
    while (p < end && isNameChar ((uchar) *p))
        ++p;
    return p;
}

const char* endOfSpace (const char* p, const char* end)
{
    while (p < end && isSpace ((uchar) *p))
        ++p;
    return p;
}

// Checks the remaining length first, so a prefix is never compared past end.
bool startsWith (const char* p, const char* end, const char* prefix)
{
    const auto n = std::strlen (prefix);
    return (size_t) (end - p) >= n && std::memcmp (p, prefix, n) == 0;
}

juce::String textOf (std::string_view s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); }
juce::String quotedName (std::string_view s) { return quotedPrintable (textOf (s)); }

void appendUtf8 (std::string& out, juce::uint32 c)
{
    // Encodes one code point as 1 to 4 UTF-8 bytes; for example, 0xE9 is below 0x800, so it gives
    // 0xC3 0xA9.
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xC0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xE0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
    else
    {
        out += (char) (0xF0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3F));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
}

// One entity reference starting at '&': its length and the character it stands for, or 0.
size_t parseEntity (const char* p, const char* end, juce::uint32& character)
{
    static const struct
    {
        const char* text;
        char character;
    } named[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    for (const auto& n : named)
        if (startsWith (p, end, n.text))
        {
            character = (juce::uint32) n.character;
            return std::strlen (n.text);
        }

    if (! startsWith (p, end, "&#"))
        return 0;
    // Only a lowercase 'x' marks hexadecimal; for example, "&#x41;" reads the digits 4 and 1 into
    // 0x41, stops at ';' and returns length 6.
    const bool hex = p + 2 < end && p[2] == 'x';
    const char* q = p + (hex ? 3 : 2);
    juce::uint32 value = 0;
    int digits = 0;
    for (; q < end && *q != ';'; ++q, ++digits)
    {
        const int d = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (uchar) *q)
                          : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
        // Allowing at most seven digits keeps value within 32 bits (at most 0xFFFFFFF or 9999999)
        // before the range check below.
        if (d < 0 || digits >= 7)
            return 0;
        value = value * (hex ? 16u : 10u) + (juce::uint32) d;
    }
    // A reference is refused whole if it has no ';' before end, no digits, the value 0, a value
    // above 0x10FFFF or a surrogate.
    if (q == end || digits == 0 || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return (size_t) (q + 1 - p);
}

// Eight bytes at once: none below 0x20 and none from 0x80 on.
bool plainAscii (const uchar* p)
{
    juce::uint64 x;
    std::memcpy (&x, p, sizeof (x));
    constexpr juce::uint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // Subtracting 0x20 from each byte sets the high bit of any byte below 0x20, and OR-ing in x
    // adds any byte from 0x80 on. A borrow only comes from a byte that is already caught, so true
    // means all eight bytes lie in 0x20..0x7F; false just sends them to the byte-by-byte checks.
    return ((x | (x - ones * 0x20)) & highs) == 0;
}

// Where the text stops being UTF-8 that XML allows (no NUL, no C0 controls but tab and line
// ends, no overlong forms or surrogates); end when it is all fine.
const char* firstBadCharacter (const char* from, const char* end)
{
    auto* p = reinterpret_cast<const uchar*> (from);
    auto* e = reinterpret_cast<const uchar*> (end);
    while (p < e)
    {
        if (e - p >= 8 && plainAscii (p))
        {
            p += 8;
            continue;
        }
        const uchar c = *p;
        if (c < 0x80)
        {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return reinterpret_cast<const char*> (p);
            ++p;
            continue;
        }
        int more;
        juce::uint32 value, least;
        // The lead byte gives the number of continuation bytes, its payload bits and the least
        // value that needs that many. Any other lead, such as a lone continuation byte, is bad.
        if ((c & 0xE0) == 0xC0) { more = 1; value = c & 0x1Fu; least = 0x80; }
        else if ((c & 0xF0) == 0xE0) { more = 2; value = c & 0x0Fu; least = 0x800; }
        else if ((c & 0xF8) == 0xF0) { more = 3; value = c & 0x07u; least = 0x10000; }
        else return reinterpret_cast<const char*> (p);
        // A lead and its continuations need more + 1 bytes: the bytes E2 82 at the very end have
        // more = 2 but only 2 bytes left, so they are bad.
        if (e - p <= more)
            return reinterpret_cast<const char*> (p);
        for (int i = 1; i <= more; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return reinterpret_cast<const char*> (p);
            value = (value << 6) | (p[i] & 0x3Fu);
        }
        // Overlong forms fail the least check: C0 80 decodes to 0, which is below 0x80.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return reinterpret_cast<const char*> (p);
        p += more + 1;
    }
    return end;
}
} // namespace

Reader::Reader (const char* text, size_t numBytes, Limits l)
    : begin (text), end (text + numBytes), p (text), limits (l)
{
    // The open stack never grows past maxDepth, so reserving it up front avoids reallocations.
    open.reserve ((size_t) juce::jmax (0, limits.maxDepth));
    // A UTF-8 byte order mark is skipped first, and the encoding check then starts after it.
    if (startsWith (p, end, "\xEF\xBB\xBF"))
        p += 3;
}

Reader::Event Reader::fail (Problem what, const char* at, const juce::String& why)
{
    problemFound = what;
    // The line number is counted from the start of the text up to the failing position, so this
    // pass is paid only when reading fails.
    int line = 1;
    for (const char* q = begin; q < at && q < end; ++q)
        line += *q == '\n' ? 1 : 0;
    reasonText = "line " + juce::String (line) + ": " + why;
    // Moving to end stops every scan, and problemFound makes each later next() return error at
    // once.
    p = end;
    return Event::error;
}

bool Reader::skipPast (const char* terminator, size_t length)
{
    const std::string_view rest (p, (size_t) (end - p));
    const auto at = rest.find (std::string_view (terminator, length));
    if (at == std::string_view::npos)
        return false;
    // On success p lands just past the terminator; when none follows, p stays where it was.
    p += at + length;
    return true;
}

// Comments and processing instructions (the XML declaration among them) are read past.
Reader::Skip Reader::skipCommentOrInstruction()
{
    const bool comment = startsWith (p, end, "<!--");
    if (! comment && ! startsWith (p, end, "<?"))
        return Skip::none;
    p += comment ? 4 : 2;
    if (comment ? skipPast ("-->", 3) : skipPast ("?>", 2))
        return Skip::skipped;
    fail (Problem::truncated, end, comment ? "the text ends inside a comment (cut short?)"
                                           : "the text ends inside a processing instruction (cut short?)");
    return Skip::failed;
}

bool Reader::checkEntities (const char* from, const char* to, const char*& bad) const
{
    // Each '&' between from and to must start an entity that ends before to; the search resumes
    // after each one, so every byte is looked at once.
    for (auto* q = from; (q = static_cast<const char*> (std::memchr (q, '&', (size_t) (to - q)))) != nullptr;)
    {
        juce::uint32 c;
        const auto n = parseEntity (q, to, c);
        if (n == 0)
        {
            bad = q;
            return false;
        }
        q += n;
    }
    return true;
}

juce::String Reader::decoded (std::string_view raw, bool hasEntities) const
{
    if (! hasEntities)
        return textOf (raw);
    // scratch is reused across calls so that each value does not need a new buffer, which is why
    // it is mutable in a const method.
    scratch.clear();
    const char* q = raw.data();
    const char* e = q + raw.size();
    while (q < e)
    {
        const auto* amp = static_cast<const char*> (std::memchr (q, '&', (size_t) (e - q)));
        if (amp == nullptr)
            amp = e;
        scratch.append (q, (size_t) (amp - q));
        q = amp;
        if (q < e)
        {
            juce::uint32 c = 0;
            q += parseEntity (q, e, c); // checked while reading
            appendUtf8 (scratch, c);
        }
    }
    return juce::String::fromUTF8 (scratch.data(), (int) scratch.size());
}

juce::String Reader::attributeValue (int i) const
{
    const auto& a = attributes[(size_t) i];
    return decoded (a.value, a.hasEntities);
}

// CDATA content is returned as written, because entities are not resolved inside it.
juce::String Reader::text() const { return cdata ? textOf (textRun) : decoded (textRun, textHasEntities); }

Reader::Event Reader::next()
{
    if (problemFound != Problem::none)
        return Event::error;

    // The whole text is checked once, on the first call, so a bad byte anywhere is refused before
    // any event is returned.
    if (! checkedEncoding)
    {
        checkedEncoding = true;
        // A UTF-16 byte order mark gets its own message instead of being reported as a bad byte.
        if (startsWith (begin, end, "\xFE\xFF") || startsWith (begin, end, "\xFF\xFE"))
            return fail (Problem::encoding, begin, "the text is UTF-16, not UTF-8");
        if (const char* bad = firstBadCharacter (p, end); bad != end)
        {
            const auto c = (uchar) *bad;
            if (c < 0x20)
                return fail (Problem::encoding, bad, "holds the control character \\x" + juce::String::toHexString ((int) c).paddedLeft ('0', 2)
                                                         + (c == 0 ? " (binary data)" : ""));
            return fail (Problem::encoding, bad, "holds bytes that are not UTF-8 text");
        }
    }

    // A "<x/>" tag returns startElement first and its endElement on the following call.
    if (emptyElementPending)
        return closeEmptyElement();

    for (;;)
    {
        // No open element means the reader is before or after the root.
        if (open.empty())
            return afterRoot();

        if (p == end)
            return fail (Problem::truncated, p, "the text ends inside the element " + quotedName (open.back()) + " (cut short?)");

        if (*p != '<')
        {
            // Character data up to the next markup.
            const char* to = static_cast<const char*> (std::memchr (p, '<', (size_t) (end - p)));
            if (to == nullptr)
                to = end;
            const char* bad = nullptr;
            if (! checkEntities (p, to, bad))
                return fail (Problem::syntax, bad, "an '&' that starts no known entity");
            // textRun points into the text; its entities are decoded only when text() is called.
            textRun = std::string_view (p, (size_t) (to - p));
            textHasEntities = std::memchr (p, '&', textRun.size()) != nullptr;
            whiteSpaceOnly = true;
            for (const char* q = p; q < to && whiteSpaceOnly; ++q)
                whiteSpaceOnly = isSpace ((uchar) *q);
            cdata = false;
            // The depth of text is that of the element it is in, which is the count of open
            // elements.
            eventDepth = (int) open.size();
            p = to;
            return Event::text;
        }

        if (startsWith (p, end, "</"))
            return readEndTag();
        if (const auto skipped = skipCommentOrInstruction(); skipped != Skip::none)
        {
            if (skipped == Skip::failed)
                return Event::error;
            continue;
        }
        if (startsWith (p, end, "<![CDATA["))
        {
            const char* from = p + 9;
            p = from;
            if (! skipPast ("]]>", 3))
                return fail (Problem::truncated, end, "the text ends inside a CDATA section (cut short?)");
            // "<![CDATA[" is 9 bytes and skipPast leaves p after "]]>", so the run excludes both
            // markers.
            textRun = std::string_view (from, (size_t) (p - 3 - from));
            whiteSpaceOnly = false;
            cdata = true;
            eventDepth = (int) open.size();
            return Event::text;
        }
        if (startsWith (p, end, "<!DOCTYPE"))
            return fail (Problem::doctype, p, "a document type declaration (DOCTYPE)");
        // Any name character after '<' starts an element, including digits, '-' and '.'.
        if (p + 1 < end && isNameChar ((uchar) p[1]))
            return readStartTag();
        // A lone '<' as the last byte means the text was cut short, not that it is malformed.
        if (p + 1 == end)
            return fail (Problem::truncated, p, "the text ends inside the element " + quotedName (open.back()) + " (cut short?)");
        return fail (Problem::syntax, p, "a '<' that starts no element, comment or section");
    }
}

// Before and after the root element: white space, comments and processing instructions only.
Reader::Event Reader::afterRoot()
{
    for (;;)
    {
        p = endOfSpace (p, end);
        if (p == end)
        {
            // rootDone tells an empty document apart from one whose root has already ended.
            if (rootDone)
                return Event::end;
            return fail (Problem::syntax, p, "there is no element");
        }
        if (const auto skipped = skipCommentOrInstruction(); skipped != Skip::none)
        {
            if (skipped == Skip::failed)
                return Event::error;
            continue;
        }
        if (startsWith (p, end, "<!DOCTYPE"))
            return fail (Problem::doctype, p, "a document type declaration (DOCTYPE)");

        // After the root, a second element gets its own message naming it; anything else is
        // reported as content after the end.
        const bool element = p + 1 < end && *p == '<' && isNameChar ((uchar) p[1]);
        if (rootDone)
        {
            if (! element)
                return fail (Problem::syntax, p, "content after the end of the root element");
            const char* nameEnd = endOfName (p + 1, end);
            return fail (Problem::syntax, p, "a second root element " + quotedName (std::string_view (p + 1, (size_t) (nameEnd - p - 1))));
        }
        if (! element)
            return fail (Problem::syntax, p, "content before the root element");
        return readStartTag();
    }
}

Reader::Event Reader::readStartTag()
{
    const char* const tagStart = p;
    const char* q = endOfName (p + 1, end);
    nameOfElement = std::string_view (p + 1, (size_t) (q - p - 1));

    // Depth is checked before pushing: with maxDepth 4, a start tag met while four elements are
    // open is refused.
    if ((int) open.size() >= limits.maxDepth)
        return fail (Problem::tooDeep, p, "elements nested deeper than " + juce::String (limits.maxDepth) + " levels");
    // Elements are counted before the tag is read, so the 100001st start tag fails under the
    // default limits.
    if (++elements > limits.maxElements)
        return fail (Problem::overLimit, p, "more than " + juce::String (limits.maxElements) + " elements");

    const auto cutShort = [&] { return fail (Problem::truncated, end, "the text ends inside the tag " + quotedName (nameOfElement) + " (cut short?)"); };
    attributes.clear();
    for (;;)
    {
        const char* const beforeSpace = q;
        q = endOfSpace (q, end);
        if (q == end)
            return cutShort();
        if (*q == '>')
        {
            ++q;
            break;
        }
        if (*q == '/')
        {
            if (q + 1 == end)
                return cutShort();
            if (q[1] != '>')
                return fail (Problem::syntax, q, "a '/' inside the tag " + quotedName (nameOfElement));
            q += 2;
            emptyElementPending = true;
            break;
        }
        // Each attribute must follow white space: in <a b="1"c="2">, 'c' begins where the previous
        // value ended, so q equals beforeSpace and the tag is refused.
        if (! isNameChar ((uchar) *q) || q == beforeSpace)
            return fail (Problem::syntax, q, "the character " + quotedPrintable (juce::String::charToString ((juce::juce_wchar) (uchar) *q))
                                                 + " inside the tag " + quotedName (nameOfElement));

        const char* const attName = q;
        q = endOfName (q, end);
        const std::string_view name (attName, (size_t) (q - attName));
        q = endOfSpace (q, end);
        if (q == end)
            return cutShort();
        if (*q != '=')
            return fail (Problem::syntax, q, "the attribute " + quotedName (name) + " has no value");
        q = endOfSpace (q + 1, end);
        if (q == end)
            return cutShort();
        if (*q != '"' && *q != '\'')
            return fail (Problem::syntax, q, "the value of the attribute " + quotedName (name) + " is not in quotes");

        // Values are short: one pass finds the closing quote and checks what lies before it.
        const char quote = *q++;
        const char* close = q;
        bool hasEntities = false;
        for (; close < end && *close != quote; ++close)
        {
            if (*close == '<')
                return fail (Problem::syntax, close, "a '<' inside the value of the attribute " + quotedName (name)); // most likely a quote never closed
            if (*close == '&')
            {
                juce::uint32 c;
                const auto n = parseEntity (close, end, c);
                if (n == 0)
                    return fail (Problem::syntax, close, "an '&' that starts no known entity in the attribute " + quotedName (name));
                hasEntities = true;
                // Minus one because the loop's ++close then steps past the entity's last byte.
                close += n - 1;
            }
        }
        if (close == end)
            return cutShort();

        // The limits are checked only once the value is known to close, so a value that is cut
        // short is reported as truncated first.
        if ((int) attributes.size() >= limits.maxAttributes)
            return fail (Problem::overLimit, attName, "more than " + juce::String (limits.maxAttributes) + " attributes in the element " + quotedName (nameOfElement));
        if (++allAttributes > limits.maxAllAttributes)
            return fail (Problem::overLimit, attName, "more than " + juce::String (limits.maxAllAttributes) + " attributes");
        // Not XML, and each reader would keep another of the two values (JUCE's trees keep both).
        for (const auto& earlier : attributes)
            if (earlier.name == name)
                return fail (Problem::syntax, attName, "the attribute " + quotedName (name) + " appears twice in the element " + quotedName (nameOfElement));
        const std::string_view value (q, (size_t) (close - q));
        // maxValueBytes bounds the raw bytes between the quotes, before any entity is resolved.
        if (value.size() > limits.maxValueBytes)
            return fail (Problem::overLimit, q, "the value of the attribute " + quotedName (name) + " is longer than "
                                                  + juce::String ((juce::int64) limits.maxValueBytes) + " bytes");
        attributes.push_back ({ name, value, hasEntities });
        q = close + 1;
    }

    // open stores a view into the text, and readEndTag later compares the closing name with this
    // entry.
    open.push_back (nameOfElement);
    eventDepth = (int) open.size();
    beginOffset = (size_t) (tagStart - begin);
    p = q;
    return Event::startElement;
}

Reader::Event Reader::closeEmptyElement()
{
    emptyElementPending = false;
    // The depth is taken before popping, so it is that of the element that ends; p is already past
    // "/>", which gives endOffset.
    eventDepth = (int) open.size();
    open.pop_back();
    endOffset = (size_t) (p - begin);
    rootDone = open.empty();
    return Event::endElement;
}

Reader::Event Reader::readEndTag()
{
    const char* nameStart = p + 2;
    const char* q = endOfName (nameStart, end);
    const std::string_view name (nameStart, (size_t) (q - nameStart));
    // White space is allowed between the name and '>', as in "</slot >".
    q = endOfSpace (q, end);
    // open is never empty here, because next() hands an empty stack to afterRoot before it looks
    // for "</".
    if (q == end)
        return fail (Problem::truncated, end, "the text ends inside the closing tag of " + quotedName (open.back()) + " (cut short?)");
    // Only the innermost open element may be closed, and its name must match byte for byte.
    if (name != open.back())
        return fail (Problem::syntax, p, "the closing tag " + quotedName (name) + " does not match the element " + quotedName (open.back()));
    if (*q != '>')
        return fail (Problem::syntax, q, "the closing tag " + quotedName (name) + " does not end with '>'");

    eventDepth = (int) open.size();
    open.pop_back();
    p = q + 1;
    endOffset = (size_t) (p - begin);
    rootDone = open.empty();
    return Event::endElement;
}

// Runs the reader to the end and ignores every event but end and error, so no value or text is
// ever decoded.
Problem check (const char* text, size_t numBytes, const Limits& limits, juce::String& reason)
{
    Reader reader (text, numBytes, limits);
    for (;;)
    {
        const auto e = reader.next();
        if (e == Reader::Event::end)
            return Problem::none;
        if (e == Reader::Event::error)
        {
            reason = reader.reason();
            return reader.problem();
        }
    }
}
} // namespace korvel::xml
