/*
 * Turns mapping text, files and XML into checked trees, and writes trees back as mapping files.
 * Each reader hands the input to mappingFromText or mappingFromXml, which build and validate the
 * tree. Each reader also rewrites any failure through printable, so file text in a message shows
 * control characters escaped; only read adds the loadFailed prefix, through refused. Writing
 * renders the tree to XML in memory and hands the bytes to replaceFileSafely.
 */
#include "MappingFile.h"

#include "MappingXml.h"
#include "MessageText.h"
#include "TreeXmlWriter.h"
#include "model/CtlStore.h"
#include "model/MappingValidator.h"

#include <cstring>

namespace korvel::MappingFile
{
namespace
{
// The tree is left empty, so a refusal never carries a partial mapping.
Reading refused (const juce::String& reason)
{
    return { juce::Result::fail (juce::String (loadFailed) + ": " + printable (reason)), {} };
}
} // namespace

Reading fromXml (const juce::XmlElement& xml)
{
    Reading reading;
    reading.result = mappingFromXml (xml, reading.tree);
    if (reading.result.failed())
        reading.result = juce::Result::fail (printable (reading.result.getErrorMessage()));
    return reading;
}

Reading fromText (const juce::String& text, SlotNaming naming)
{
    Reading reading;
    const char* raw = text.toRawUTF8();
    // The length comes from strlen, so the text ends at its first NUL character.
    reading.result = mappingFromText (raw, std::strlen (raw), reading.tree, naming);
    if (reading.result.failed())
        reading.result = juce::Result::fail (printable (reading.result.getErrorMessage()));
    return reading;
}

Reading read (const juce::File& file, SlotNaming naming)
{
    const auto contents = files::readWhole (file, maxFileBytes);
    // Tested first, so an oversized file is refused with its byte count whatever else the result
    // says.
    if (contents.tooLarge)
        return refused ("the file is too large to be a mapping (" + juce::String (contents.size) + " bytes)");
    if (contents.result.failed())
        return refused (contents.result.getErrorMessage());
    // An empty file is refused here with its own reason rather than as malformed XML.
    if (contents.data.isEmpty())
        return refused ("the file is empty");

    Reading reading;
    reading.result = mappingFromText (static_cast<const char*> (contents.data.getData()), contents.data.getSize(), reading.tree, naming);
    if (reading.result.failed())
        return refused (reading.result.getErrorMessage());
    return reading;
}

juce::Result write (const juce::ValueTree& tree, const juce::File& file, const WriteBytes& writeBytes, const ReplaceOptions& options)
{
    // An invalid tree has nothing to write and gives the save message without a reason.
    if (! tree.isValid())
        return juce::Result::fail (noXmlToSave);

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    // The text JUCE's XML writer gives, written straight from the tree.
    juce::MemoryOutputStream text;
    writeTreeAsXml (tree, text, format);

    // The failure's reason is made printable and put after writeFailed.
    if (auto r = replaceFileSafely (file, text.getMemoryBlock(), writeBytes, options); r.failed())
        return juce::Result::fail (juce::String (writeFailed) + ": " + printable (r.getErrorMessage()));
    return juce::Result::ok();
}

juce::String describeSlots (const juce::ValueTree& tree)
{
    // CtlStore takes a non-const handle; a ValueTree copy refers to the same data, so the tree is
    // read in place, not duplicated.
    auto copy = tree;
    const CtlStore store (copy);
    juce::StringArray parts;
    for (int s = firstSlot; s <= lastSlot; ++s)
    {
        const auto mode = store.getModeOfSlot (s);
        // A slot without a valid mode is named "none".
        parts.add ("slot " + juce::String (s) + " " + (mode.isValid() ? mode.getSlug() : juce::String ("none")));
    }
    return parts.joinIntoString (", ");
}
} // namespace korvel::MappingFile
