#pragma once

#include "Files.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace korvel
{
// The names of the editor's own values in the settings file.
namespace SettingNames
{
// The editor's zoom in per cent ("100", "125", "150", "200"); none: it follows the desktop's scale.
inline const juce::Identifier zoom { "zoom" };
} // namespace SettingNames

// Where the settings file lives: the file shared by all users, and the user's own file that
// takes its place when the shared one cannot be written.
struct SettingsLocation
{
    juce::File shared;
    juce::File perUser;

    // Both files inside one folder of their own (tests, tools): shared/ and user/.
    static SettingsLocation inFolder (const juce::File& folder)
    {
        return { folder.getChildFile ("shared/Dorna.conf"), folder.getChildFile ("user/Dorna.conf") };
    }
};

// The editor's settings file: the properties file of application "Dorna" (".conf") in the
// folder "Arvix/Dorna", shared by all users; when that cannot be written, the user's own file of
// the same options is read and written instead (while it does not exist yet, the shared file is
// read). Files are written only whole (replaceFileSafely); JUCE's own test-save, which would
// overwrite a corrupt file before it could be kept, is never used. Files are read in time linear
// in their size, in any of JUCE's formats, and a value that JUCE's XML reader would take as XML
// is kept only when it is safe for it (not nested deeper than a mapping, no DOCTYPE, well-formed):
// otherwise the file counts as unreadable and is backed up before it is written over.
class Settings : public juce::ApplicationProperties
{
public:
    static juce::PropertiesFile::Options storageOptions();
    // JUCE's places for these options (on Linux /var/Arvix/Dorna/Dorna.conf and
    // ~/Arvix/Dorna/Dorna.conf; on macOS under /Library and ~/Library "Application Support").
    static SettingsLocation standardLocation();

    Settings();
    explicit Settings (SettingsLocation where);
    ~Settings();

    const SettingsLocation& getLocation() const noexcept { return location; }

    // A settings file (and its values unpacked) is far smaller; anything larger is not one.
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    // The file that is written: the shared one when it can be written, else the per-user one.
    // Decided once, on first use, by trying (a probe file beside it); the file is not changed.
    juce::File getSettingsFile();
    // The file the settings were read from.
    juce::File getSourceFile();
    // The source exists but could not be read whole as a properties file, or held a value that
    // was refused; readProblem() says why.
    bool sourceIsUnreadable();
    juce::String readProblem();

    // The settings' values, read from the source on first use.
    juce::PropertySet& getCommonSettings();

    // Writes the values when any changed since they were read or last written.
    juce::Result saveIfNeeded();
    bool needsToBeSaved();

    // Keeps a copy of the source beside it ("Dorna.conf.bak", or "Dorna.conf.bak2" … when an
    // older, different copy is there) before its contents are dropped, when the next save would
    // overwrite it. The copy is written like the settings (through the writer, read back); a
    // source that cannot be read is renamed aside instead. When neither works the source is left
    // untouched: every later write tries the copy again first and writes only once it is made.
    juce::Result keepBackup();
    // The copy keepBackup made or found; none before.
    const juce::File& getBackupFile() const noexcept { return backup; }

    void setWriter (WriteBytes newWriter) { writer = std::move (newWriter); }
    // Whether a file can be written; the ordinary check creates its folder and tries
    // (files::canReplace). Must be set before first use.
    using WritableCheck = std::function<bool (const juce::File&)>;
    void setWritableCheck (WritableCheck check) { writable = std::move (check); }
    static bool canWrite (const juce::File& file);

    // The bytes of a compressed-binary properties file, as juce::PropertiesFile reads them.
    static juce::MemoryBlock serialise (juce::PropertySet& values);
    static juce::MemoryBlock serialise (const juce::StringPairArray& values);

    // A write made on another thread: what to write where, taken on the message thread.
    struct PendingWrite
    {
        juce::File target;
        juce::StringPairArray values;
        WriteBytes writer;
    };
    // The current values (the caller may replace some) and where they go; fails, with the reason,
    // when the settings may not be written now.
    juce::Result prepareWrite (PendingWrite& out);
    // Any thread: writes a prepared set of values whole (replaceFileSafely).
    static juce::Result writeValues (const PendingWrite& write);
    // Message thread, after writeValues succeeded: the file holds the values now.
    void noteWritten();

private:
    // JUCE's own files sit at the standard places whatever this object was pointed at.
    using juce::ApplicationProperties::getUserSettings;
    using juce::ApplicationProperties::closeFiles;

    struct Values : public juce::PropertySet
    {
        void propertyChanged() override { changed = true; }
        bool changed = false;
    };

    void load();
    juce::Result copySourceAside();
    juce::Result backUpIfStillNeeded();

    SettingsLocation location;
    WriteBytes writer = writeBytesToFile;
    WritableCheck writable = canWrite;
    Values values;
    bool loaded = false;
    bool unreadable = false;
    bool writeBlocked = false;
    juce::File backup;
    juce::String problem;
    juce::File target, source;

    JUCE_DECLARE_NON_COPYABLE (Settings)
};
} // namespace korvel
