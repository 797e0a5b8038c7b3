#include "FuzzChecks.h"
#include "JuceReader.h"
#include "MappingSupport.h"

#include "document/Files.h"
#include "document/MappingFile.h"
#include "model/Tags.h"

#include <cstring>

// LOAD FILE's reader and the validator behind it: a file as given, or the factory mapping with one
// control's element replaced by the input (byte 0x01, three bytes choosing the control, the text),
// which reaches the validator's checks of a control.
namespace korvel::fuzz
{
namespace
{
bool hasControlCharacters (const juce::String& text)
{
    for (auto c : text)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            return true;
    return false;
}
} // namespace

juce::String checkMappingReader (const uint8_t* data, size_t size, const juce::File& scratch)
{
    std::string spliced;
    const char* text = reinterpret_cast<const char*> (data);
    const bool splice = size >= 4 && data[0] == 0x01;
    const std::string_view replacement (text + 4, splice ? size - 4 : 0);
    if (splice)
    {
        spliced = withControlReplaced (factoryMapping (scratch), data + 1, replacement);
        text = spliced.data();
        size = spliced.size();
    }

    const auto file = scratch.getChildFile ("mapping.korvel");
    if (! writeBytesToFile (file, { text, size }))
        return "cannot write " + file.getFullPathName();
    const auto reading = MappingFile::read (file);
    file.deleteFile();

    const auto message = reading.result.getErrorMessage();
    const juce::String refusal = juce::String (MappingFile::loadFailed) + ": ";
    if (reading.result.failed())
    {
        if (! message.startsWith (refusal) || message.length() <= refusal.length())
            return "a refusal without its reason: " + message.quoted();
        if (hasControlCharacters (message))
            return "a refusal with control characters in it: " + message.quoted();
        if (reading.tree.isValid())
            return "a refusal with a tree";
    }

    // What the reader accepts, JUCE's reader reads as the same tree: the mapping reader stands in for
    // juce::ValueTree::fromXml. Of a whole mapping with one control replaced, that control is compared.
    if (splice)
    {
        if (reading.result.failed())
            return {};
        const auto node = reading.tree.getChild (data[1] % 3).getChild (data[2] % 18).getChild (data[3] % 226);
        if (! hasPlainNamesOnly (node) || ! juceCanRead (replacement.data(), replacement.size()))
            return {};
        const auto juce = juceTree (replacement.data(), replacement.size());
        if (! juce.hasType (Tags::ctl))
            return {};
        if (const auto d = firstDifference (node, juce); d.isNotEmpty())
            return "JUCE's XML reader reads an accepted control differently: " + d;
        return {};
    }

    // The settings' path (MappingFile::fromText) gives the same verdict on the same text.
    if (size > 0 && std::memchr (text, 0, size) == nullptr && juce::CharPointer_UTF8::isValidString (text, (int) size))
    {
        const auto fromText = MappingFile::fromText (juce::String::fromUTF8 (text, (int) size));
        if (fromText.result.wasOk() != reading.result.wasOk() || (reading.result.failed() && refusal + fromText.result.getErrorMessage() != message))
            return "the file and its text read differently: " + message.quoted() + " against " + fromText.result.getErrorMessage().quoted();
        if (const auto d = firstDifference (reading.tree, fromText.tree); d.isNotEmpty())
            return "the file and its text give different trees: " + d;
    }
    if (reading.result.wasOk() && hasPlainNamesOnly (reading.tree) && juceCanRead (text, size))
    {
        const auto juce = juceTree (text, size);
        if (! juce.isValid())
            return "JUCE's XML reader refuses an accepted mapping";
        if (const auto d = firstDifference (reading.tree, juce); d.isNotEmpty())
            return "JUCE's XML reader reads an accepted mapping differently: " + d;
    }
    return {};
}
} // namespace korvel::fuzz
