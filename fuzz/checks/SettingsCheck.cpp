/*
 * Feeds arbitrary bytes through the settings path and returns a description of the first
 * disagreement, or an empty string when everything agrees. checkSettings first parses the bytes
 * with SettingsFormat::parse and, if that succeeds, writes the values in compressed form and
 * parses them again to compare. It then writes the raw bytes into a settings location under the
 * scratch folder and opens Settings on it. Settings' values, unreadable flag and reason must match
 * what the parse predicted. An unreadable file must be backed up byte for byte, and after one
 * value is added and saved, a second Settings must read back exactly the expected values.
 */
#include "FuzzChecks.h"
#include "MappingSupport.h"

#include "document/Files.h"
#include "document/MappingFile.h"
#include "document/Settings.h"
#include "document/SettingsFormat.h"
#include "document/XmlReader.h"

#include <cstring>

// The settings file as the editor reads it at start: its formats (SettingsFormat::parse), then the
// file itself through Settings in a folder of its own, the mapping kept in it read as the editor
// restores it, a backup of a file that cannot be read, a save, and the values read back.
namespace korvel::fuzz
{
namespace
{
// The key MappingDocument keeps the mapping under.
const juce::String stateKey { "state" };

// Returns an empty string when both arrays hold the same keys with the same values, else a
// description of the first difference. The size check comes first, so a key that only b holds is
// still reported.
juce::String differentValues (const juce::StringPairArray& a, const juce::StringPairArray& b)
{
    if (a.size() != b.size())
        return juce::String (a.size()) + " values against " + juce::String (b.size());
    for (int i = 0; i < a.size(); ++i)
    {
        const auto& key = a.getAllKeys()[i];
        if (! b.containsKey (key) || b[key] != a.getAllValues()[i])
            return "the value of " + key.quoted() + " differs";
    }
    return {};
}

// As Settings checks the values JUCE's XML reader would take.
bool holdsRefusedXml (const juce::StringPairArray& values)
{
    // A value counts only when it both looks like XML and fails xml::check under the mapping
    // limits. One such value makes the whole file expected to be unreadable.
    for (const auto& value : values.getAllValues())
    {
        juce::String why;
        const char* raw = value.toRawUTF8();
        if (SettingsFormat::looksLikeXml (value) && xml::check (raw, std::strlen (raw), xml::Limits::mapping(), why) != xml::Problem::none)
            return true;
    }
    return false;
}
} // namespace

juce::String checkSettings (const uint8_t* data, size_t size, const juce::File& scratch)
{
    const juce::MemoryBlock bytes (data, size);
    juce::StringPairArray parsed;
    // The size cap is the one Settings uses, so the parse here and Settings judge the same bytes
    // alike.
    const auto parse = SettingsFormat::parse (bytes, Settings::maxFileBytes, parsed);
    // A refusal must carry a message and leave parsed empty, since later comparisons treat a
    // refused file as holding no values.
    if (parse.failed() && (parse.getErrorMessage().isEmpty() || parsed.size() != 0))
        return "a refused file without a reason, or with values";
    if (parse.wasOk())
    {
        juce::StringPairArray again;
        // Round trip: accepted values, once written compressed, must parse to the same keys and
        // values.
        if (const auto r = SettingsFormat::parse (SettingsFormat::compressed (parsed), Settings::maxFileBytes, again); r.failed())
            return "the values read are refused once written: " + r.getErrorMessage();
        if (const auto d = differentValues (parsed, again); d.isNotEmpty())
            return "the values read come back differently once written: " + d;
    }

    const auto location = SettingsLocation::inFolder (scratch);
    // The raw bytes, not the parsed values, are what Settings is given, so its own reading is what
    // gets tested.
    if (! location.shared.getParentDirectory().createDirectory() || ! writeBytesToFile (location.shared, bytes))
        return "cannot write " + location.shared.getFullPathName();
    // Settings should read the file exactly when the parse accepted it and no value is XML that
    // the reader refuses.
    const bool readable = parse.wasOk() && ! holdsRefusedXml (parsed);
    const juce::String added { "checked" };
    {
        // This Settings lives in its own block, so it is destroyed before the second one opens the
        // same location.
        Settings settings (location);
        auto& values = settings.getCommonSettings();
        if (settings.sourceIsUnreadable() == readable)
            return readable ? "a readable file counts as unreadable: " + settings.readProblem() : juce::String ("an unreadable file is read");
        if (! readable && settings.readProblem().isEmpty())
            return "an unreadable file without a reason";
        // An unreadable file is expected to yield no values at all.
        if (const auto d = differentValues (values.getAllProperties(), readable ? parsed : juce::StringPairArray()); d.isNotEmpty())
            return "Settings reads other values than the file holds: " + d;

        // As the editor restores the mapping kept there.
        if (const auto state = values.getValue (stateKey); state.isNotEmpty())
        {
            const auto reading = MappingFile::fromText (state);
            // A mapping refused with a reason is acceptable; only a refusal without one counts as
            // a failure.
            if (reading.result.failed() && reading.result.getErrorMessage().isEmpty())
                return "the mapping kept in the settings is refused without a reason";
        }

        if (! readable)
        {
            if (const auto r = settings.keepBackup(); r.failed())
                return "no backup of an unreadable file: " + r.getErrorMessage();
            // The backup sits beside the shared file and must hold the input bytes exactly,
            // compared as raw bytes.
            if (fileText (location.shared.getSiblingFile ("Dorna.conf.bak")) != std::string (reinterpret_cast<const char*> (data), size))
                return "the backup differs from the file";
        }
        // Adding a value gives saveIfNeeded something to write even when the file was read
        // unchanged.
        values.setValue (added, added);
        if (const auto r = settings.saveIfNeeded(); r.failed())
            return "the settings are not saved: " + r.getErrorMessage();
    }
    {
        Settings settings (location);
        auto expected = readable ? parsed : juce::StringPairArray();
        expected.set (added, added);
        if (settings.sourceIsUnreadable())
            return "the file saved is unreadable: " + settings.readProblem();
        if (const auto d = differentValues (settings.getCommonSettings().getAllProperties(), expected); d.isNotEmpty())
            return "the file saved reads back differently: " + d;
    }
    // Both the shared and the per-user folders are removed so the next input starts from nothing.
    for (const auto& folder : { location.shared.getParentDirectory(), location.perUser.getParentDirectory() })
        folder.deleteRecursively();
    return {};
}
} // namespace korvel::fuzz
