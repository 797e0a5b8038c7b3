/*
 * Builds the factory mapping once by saving a default CtlStore's state and scanning the saved text
 * with the project's XML reader. The scan records the byte range of each control's element and of
 * each slot's "current" value, so withControlReplaced can splice text without parsing again.
 * difference walks two trees in order and stops at the first mismatch. encodeEverySlot sends each
 * slot that has a mode through encodeSlotSysex and decodeSlotSysex and compares what comes back.
 */
#include "MappingSupport.h"

#include "document/MappingFile.h"
#include "document/XmlReader.h"
#include "link/SlotSysex.h"
#include "link/SlotSysexDecoder.h"
#include "model/CtlStore.h"

namespace korvel::fuzz
{
namespace
{
// Throws instead of returning a partial result, because every later splice indexes into these
// ranges.
FactoryMapping makeFactory (const juce::File& scratch)
{
    FactoryMapping f;
    f.tree = CtlStore().getState();
    const auto file = scratch.getChildFile ("factory.korvel");
    if (const auto r = MappingFile::write (f.tree, file); r.failed())
        throw std::runtime_error (r.getErrorMessage().toStdString());
    f.text = fileText (file);
    file.deleteFile();

    xml::Reader reader (f.text.data(), f.text.size(), xml::Limits::mapping());
    // begin lives across iterations: it is set when an element at depth 4 starts and paired with
    // that element's end when it closes.
    for (size_t begin = 0;;)
    {
        const auto e = reader.next();
        if (e == xml::Reader::Event::end)
            break;
        if (e == xml::Reader::Event::error)
            throw std::runtime_error (("the factory mapping does not read: " + reader.reason()).toStdString());
        if (e == xml::Reader::Event::startElement && reader.depth() == 4)
            begin = reader.elementBegin();
        if (e == xml::Reader::Event::startElement && reader.depth() == 2)
            for (int i = 0; i < reader.numAttributes(); ++i)
                if (reader.attributeName (i) == "current")
                {
                    const auto value = reader.attributeRaw (i);
                    // The offset comes from pointer arithmetic, so it is right only while
                    // attributeRaw returns a view into f.text itself.
                    f.slotModes.emplace_back ((size_t) (value.data() - f.text.data()), value.size());
                }
        if (e == xml::Reader::Event::endElement && reader.depth() == 4)
            f.controls.emplace_back (begin, reader.elementEnd());
    }
    // Expects 3 × 18 × 226 = 12204 controls, one for every slot, mode and control index in the
    // order indexOf uses, and exactly one "current" for each of the 3 slots.
    if (f.controls.size() != FactoryMapping::indexOf (2, 18, 226) + 1 || f.slotModes.size() != 3)
        throw std::runtime_error ("the factory mapping has " + std::to_string (f.controls.size()) + " controls and "
                                  + std::to_string (f.slotModes.size()) + " slots with a mode");
    return f;
}

// For example, parent "/a" with a child of type "b" at index 2 gives "/a/b[2]".
juce::String placeOf (const juce::String& parent, const juce::ValueTree& node, int index)
{
    return parent + "/" + node.getType().toString() + "[" + juce::String (index) + "]";
}

// Property order counts, and values are compared as strings, so the number 5 and the text "5"
// match. Only the first mismatch is reported, with its path.
juce::String difference (const juce::ValueTree& a, const juce::ValueTree& b, const juce::String& place)
{
    if (a.getType() != b.getType())
        return place + ": element " + a.getType().toString().quoted() + " against " + b.getType().toString().quoted();
    if (a.getNumProperties() != b.getNumProperties())
        return place + ": " + juce::String (a.getNumProperties()) + " properties against " + juce::String (b.getNumProperties());
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);
        if (name != b.getPropertyName (i))
            return place + ": property " + juce::String (i) + " is " + name.toString().quoted() + " against "
                   + b.getPropertyName (i).toString().quoted();
        const auto va = a.getProperty (name).toString(), vb = b.getProperty (name).toString();
        if (va != vb)
            return place + ": " + name.toString() + " is " + va.quoted() + " against " + vb.quoted();
    }
    if (a.getNumChildren() != b.getNumChildren())
        return place + ": " + juce::String (a.getNumChildren()) + " children against " + juce::String (b.getNumChildren());
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (auto d = difference (a.getChild (i), b.getChild (i), placeOf (place, a.getChild (i), i)); d.isNotEmpty())
            return d;
    return {};
}
} // namespace

const FactoryMapping& factoryMapping (const juce::File& scratch)
{
    // Built on the first call only; a scratch folder passed on any later call is ignored.
    static const FactoryMapping factory = makeFactory (scratch);
    return factory;
}

std::string withControlReplaced (const FactoryMapping& factory, const uint8_t* choice, std::string_view replacement)
{
    // For example, bytes 4, 20 and 230 give slot 1, mode 3 and control 5, that is, element (1·18 +
    // 2)·226 + 4 = 4524.
    const int slot = choice[0] % 3, mode = 1 + choice[1] % 18, cid = 1 + choice[2] % 226;
    const auto [begin, end] = factory.controls[FactoryMapping::indexOf (slot, mode, cid)];
    const auto [current, currentSize] = factory.slotModes[(size_t) slot];
    std::string text;
    text.reserve (factory.text.size() + replacement.size());
    text.append (factory.text, 0, current);
    text.append (std::to_string (mode));
    // The length is unsigned, so this needs the slot's "current" value to end before the control
    // begins; the scan order puts it there.
    text.append (factory.text, current + currentSize, begin - current - currentSize);
    text.append (replacement);
    text.append (factory.text, end, std::string::npos);
    return text;
}

juce::String firstDifference (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.isValid() != b.isValid())
        return a.isValid() ? "the second tree is missing" : "the first tree is missing";
    // Two missing trees count as equal.
    return a.isValid() ? difference (a, b, "/" + a.getType().toString()) : juce::String();
}

juce::String encodeEverySlot (juce::ValueTree tree)
{
    const CtlStore store (tree);
    for (int slot = 0; slot < 3; ++slot)
    {
        const auto mode = store.getModeOfSlot (slot);
        // A slot without a valid mode has nothing to encode and is skipped.
        if (! mode.isValid())
            continue;
        const auto sysex = encodeSlotSysex (store, slot);
        const auto at = "slot " + juce::String (slot) + " (" + mode.getSlug() + "): ";
        if (sysex.mode != (int) mode)
            return at + "encoded as mode " + juce::String (sysex.mode);
        const auto decoding = decodeSlotSysex (sysex.bytes);
        if (decoding.result.failed())
            return at + "decode refuses what encode wrote: " + decoding.result.getErrorMessage();
        const auto& d = decoding.decoded;
        // The decoded slot, mode and digest must all equal what was encoded.
        if (d.slot != slot || (int) d.mode != (int) mode || d.digest != sysex.digest)
            return at + "decoded as slot " + juce::String (d.slot) + " mode " + juce::String ((int) d.mode) + " digest "
                   + juce::String (d.digest) + ", encoded with digest " + juce::String (sysex.digest);
    }
    return {};
}

std::string fileText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A missing or unreadable file gives the same empty string as an empty one.
    if (! file.loadFileAsData (bytes))
        return {};
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
} // namespace korvel::fuzz
