#pragma once

#include "Settings.h"
#include "model/MappingValidator.h"

#include <juce_data_structures/juce_data_structures.h>

// Mapping files: the whole mapping tree as an XML document. A file is checked whole before
// anything uses it, so a wrong file is refused with the reason and never half-applied.
namespace korvel::MappingFile
{
// The editor's texts for a refused file and a failed save; a reason follows after ": ".
inline constexpr const char* loadFailed = "Could not load mapping data";
inline constexpr const char* noXmlToSave = "Could not save current mapping to disk";
inline constexpr const char* writeFailed = "Failed to write mapping file";

// A full mapping is a few megabytes; anything far beyond is not one.
inline constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

// A checked mapping tree, or the reason there is none.
struct Reading
{
    juce::Result result = juce::Result::ok();
    juce::ValueTree tree;
};

// Reads a mapping file; the message of a refusal starts with loadFailed and names the reason:
// a missing file, a folder, something that is not a regular file, the size, the XML (not
// well-formed, cut short, content after the root, a DOCTYPE, nested deeper than a mapping) or
// the validator's verdict. Text from the file appears in it with control characters escaped.
// The file is read in time linear in its size, without recursion, whatever it holds.
Reading read (const juce::File& file, SlotNaming naming = SlotNaming::shown);
// The same for the text of a mapping (the settings' state); the message is the reason alone.
Reading fromText (const juce::String& text, SlotNaming naming = SlotNaming::shown);
// Checks an XML element and turns it into a tree; the message is the validator's.
Reading fromXml (const juce::XmlElement& xml);

// Writes the whole tree, replacing the file only once the new one is written whole. A failure
// reads writeFailed + ": " + the reason.
juce::Result write (const juce::ValueTree& tree, const juce::File& file, const WriteBytes& writeBytes = writeBytesToFile,
                   const ReplaceOptions& options = {});

// One line naming each slot's mode by the slot's index, as korvel-cli numbers slots:
// "slot 0 bitwig, slot 1 none, slot 2 pro-tools".
juce::String describeSlots (const juce::ValueTree& tree);
} // namespace korvel::MappingFile
