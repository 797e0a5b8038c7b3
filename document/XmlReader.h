#pragma once

#include "model/StoredText.h"

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

// A small XML reader of our own for the files the editor reads: one pass, linear in the size of
// the text, no recursion, and limits checked before anything is built. It reads UTF-8 only and
// takes no document type declaration: nothing outside the text is ever loaded.
namespace korvel::xml
{
// How much a document may hold; beyond that it is refused while it is read.
struct Limits
{
    int maxDepth = 4;               // nesting of elements, the root being 1
    int maxElements = 100000;       // in the whole document
    int maxAttributes = 64;         // of one element
    int maxAllAttributes = 1000000; // in the whole document
    size_t maxValueBytes = storedText::maxWrittenBytes; // of one attribute's value as written

    // A mapping: slots / slot / mode / ctl; 12,262 elements with 221,018 attributes in all, at
    // most 29 in one element, no value longer than 17 characters. The limits leave room for
    // properties added later while keeping what JUCE's own reader is given small: it appends
    // each entity of a value to a string copied whole every time.
    static constexpr Limits mapping() { return {}; }
};

// Why a document was refused.
enum class Problem
{
    none,
    syntax,    // not well-formed
    truncated, // ends inside an element, a tag, a comment …
    encoding,  // not UTF-8 text, or a character XML does not allow
    doctype,   // a document type declaration
    tooDeep,   // nested deeper than Limits::maxDepth
    overLimit  // more elements or attributes, or longer values, than the limits allow
};

class Reader
{
public:
    enum class Event
    {
        startElement, // name(), attributes, depth()
        endElement,   // depth() of the element that ends
        text,         // character data or a CDATA section between elements
        end,          // the root element ended and nothing but comments or white space follows
        error         // problem() and reason()
    };

    // The text must stay alive and unchanged while the reader is used.
    Reader (const char* text, size_t numBytes, Limits limits);

    Event next();

    // Of the element just started.
    std::string_view name() const noexcept { return nameOfElement; }
    int numAttributes() const noexcept { return (int) attributes.size(); }
    std::string_view attributeName (int i) const noexcept { return attributes[(size_t) i].name; }
    // The value with its entities resolved.
    juce::String attributeValue (int i) const;
    // The value as written, between its quotes.
    std::string_view attributeRaw (int i) const noexcept { return attributes[(size_t) i].value; }
    // Byte offset of the element's '<' (start) and just after its end tag (end).
    size_t elementBegin() const noexcept { return beginOffset; }
    size_t elementEnd() const noexcept { return endOffset; }
    // 1 for the root element; for endElement, the depth of the element that ends; for text,
    // that of the element the text is in.
    int depth() const noexcept { return eventDepth; }

    // Of the text just read.
    juce::String text() const;
    bool textIsWhiteSpace() const noexcept { return whiteSpaceOnly; }
    bool textIsCData() const noexcept { return cdata; }

    Problem problem() const noexcept { return problemFound; }
    // E.g. "line 12: the closing tag 'mode' does not match 'slot'"; file contents escaped.
    const juce::String& reason() const noexcept { return reasonText; }

private:
    struct Attribute
    {
        std::string_view name, value;
        bool hasEntities;
    };

    enum class Skip { none, skipped, failed };

    Event fail (Problem p, const char* at, const juce::String& why);
    Skip skipCommentOrInstruction();
    Event readStartTag();
    Event readEndTag();
    Event closeEmptyElement();
    Event afterRoot();
    bool checkEntities (const char* from, const char* to, const char*& bad) const;
    bool skipPast (const char* terminator, size_t length);
    juce::String decoded (std::string_view raw, bool hasEntities) const;

    const char* const begin;
    const char* const end;
    const char* p;
    const Limits limits;

    std::vector<std::string_view> open; // names of the open elements
    std::vector<Attribute> attributes;
    std::string_view nameOfElement, textRun;
    mutable std::string scratch;
    size_t beginOffset = 0, endOffset = 0;
    int eventDepth = 0, elements = 0, allAttributes = 0;
    bool checkedEncoding = false, rootDone = false, emptyElementPending = false;
    bool whiteSpaceOnly = true, cdata = false, textHasEntities = false;
    Problem problemFound = Problem::none;
    juce::String reasonText;
};

// Reads a whole document without building anything; the result names the first problem.
Problem check (const char* text, size_t numBytes, const Limits& limits, juce::String& reason);
} // namespace korvel::xml
