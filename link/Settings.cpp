/*
 * Keeps the settings as a compressed binary properties file that is loaded lazily on the first
 * accessor call and written by replacing the file through a verified temporary beside it. load
 * picks a target to write (the shared file if writable, else the per-user one) and a source to
 * read, which falls back to the shared file until the per-user one exists. keepBackup copies the
 * source aside before it is written over, and a failed backup blocks the saves after it. A save
 * runs either at once through saveIfNeeded or in three steps, prepareWrite, writeValues and
 * noteWritten, where writeValues uses only the PendingWrite it is given.
 */
#include "Settings.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace NsDorna
{
namespace
{
// Written uncompressed as the first int of every serialised block, ahead of the gzip stream.
constexpr int compressedMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');
// Caps the backup names keepBackup tries: .bak, then .bak2 up to .bak100.
constexpr int maxBackups = 100;

// Flushes the file's data to disk with fsync on POSIX systems; if the file cannot be opened, or on
// other platforms, it does nothing.
void syncToDisk (const juce::File& file)
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
#else
    juce::ignoreUnused (file);
#endif
}
} // namespace

// Can the file be replaced through a temporary file beside it? Creates its folder, nothing else.
bool Settings::canWrite (const juce::File& file)
{
    // Rejects an empty File and a folder standing where the file should be.
    if (file == juce::File() || file.isDirectory())
        return false;
    const auto dir = file.getParentDirectory();
    if (! dir.isDirectory() && dir.createDirectory().failed())
        return false;
    // A missing file counts as writable when its folder is; an existing one must also be writable
    // itself.
    return dir.hasWriteAccess() && (! file.exists() || file.hasWriteAccess());
}

bool writeBytesToFile (const juce::File& file, const juce::MemoryBlock& data)
{
    {
        // The stream lives in this block so that it is closed before syncToDisk opens the file
        // again.
        juce::FileOutputStream out (file);
        // A FileOutputStream starts at the end of an existing file, so rewinding and truncating
        // make a shorter block replace a longer file with no old tail left over.
        if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
            return false;
        if (! out.write (data.getData(), data.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    syncToDisk (file);
    return true;
}

juce::Result replaceFileSafely (const juce::File& target, const juce::MemoryBlock& data, const WriteBytes& write)
{
    // The temporary sits in the target's folder, e.g. x.conf.saving for x.conf, so the final
    // replace stays within one folder.
    const auto temp = target.getSiblingFile (target.getFileName() + ".saving");
    // Every failure deletes the temporary, so a failed save leaves only the old target.
    const auto failWith = [&temp] (const juce::String& message) {
        temp.deleteFile();
        return juce::Result::fail (message);
    };

    // Removes any temporary that an earlier failed save left behind.
    temp.deleteFile();
    if (! write (temp, data))
        return failWith ("Could not write " + temp.getFullPathName());

    juce::MemoryBlock written;
    // Reads the temporary back and compares it byte for byte, so a short or damaged write never
    // replaces the target.
    if (! temp.loadFileAsData (written) || written != data)
        return failWith ("The file " + temp.getFullPathName() + " was not written whole");

    if (! temp.replaceFileIn (target))
        return failWith ("Could not replace " + target.getFullPathName());
    return juce::Result::ok();
}

juce::PropertiesFile::Options Settings::storageOptions()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Dorna";
    o.filenameSuffix = ".conf";
    o.folderName = "Arvix/Dorna";
    o.osxLibrarySubFolder = "Application Support";
    // Shared storage by default; standardLocation clears this flag to get the per-user path.
    o.commonToAllUsers = true;
    o.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    return o;
}

SettingsLocation Settings::standardLocation()
{
    auto o = storageOptions();
    SettingsLocation where;
    where.shared = o.getDefaultFile();
    o.commonToAllUsers = false;
    where.perUser = o.getDefaultFile();
    return where;
}

Settings::Settings() : Settings (standardLocation()) {}

Settings::Settings (SettingsLocation where) : location (std::move (where))
{
    setStorageParameters (storageOptions());
}

Settings::~Settings() = default;

void Settings::load()
{
    // The body runs once, on the first call of any accessor, so the location must be settled
    // before then.
    if (loaded)
        return;
    loaded = true;

    // Writes go to the shared file when it is writable, otherwise to the per-user one.
    target = writable (location.shared) ? location.shared : location.perUser;
    // Like JUCE's user settings, which fall back to the shared ones until they exist.
    source = (target == location.shared || target.exists()) ? target : location.shared;

    // With no file yet, the values stay empty and unreadable stays false.
    if (! source.exists())
        return;

    auto options = storageOptions();
    // The reader only reads: it never saves back or schedules a save of its own.
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    juce::PropertiesFile file (source, options);
    // A file that exists but does not parse is marked unreadable; whatever properties it did yield
    // are still taken.
    unreadable = source.isDirectory() || ! file.isValidFile();
    values.addAllPropertiesFrom (file);
    // Values just loaded do not count as changes to save.
    values.changed = false;
}

juce::File Settings::getSettingsFile()
{
    load();
    return target;
}

juce::File Settings::getSourceFile()
{
    load();
    return source;
}

bool Settings::sourceIsUnreadable()
{
    load();
    return unreadable;
}

juce::PropertySet& Settings::getCommonSettings()
{
    load();
    return values;
}

bool Settings::needsToBeSaved()
{
    load();
    return values.changed;
}

juce::Result Settings::saveIfNeeded()
{
    load();
    if (! values.changed)
        return juce::Result::ok();
    // After keepBackup has failed, saving is refused so the file that has no copy is not
    // overwritten.
    if (writeBlocked)
        return juce::Result::fail ("The settings file " + target.getFullPathName()
                                   + " could not be backed up, so it is left untouched");
    // createDirectory also succeeds when the folder already exists, so this fails only when it
    // cannot be made.
    if (target.getParentDirectory().createDirectory().failed())
        return juce::Result::fail ("Could not create the folder of " + target.getFullPathName());

    auto r = replaceFileSafely (target, serialise (values), writer);
    if (r.wasOk())
    {
        values.changed = false;
        source = target;
        unreadable = false;
    }
    return r;
}

juce::Result Settings::keepBackup()
{
    load();
    // Only a file about to be written over needs a copy: a source other than the target, or no
    // file at all, is left alone.
    if (source != target || ! source.exists())
        return juce::Result::ok(); // never written over

    for (int i = 1; i <= maxBackups; ++i)
    {
        // Names run x.conf.bak, x.conf.bak2, x.conf.bak3 and so on.
        const auto copy = source.getSiblingFile (source.getFileName() + ".bak" + (i > 1 ? juce::String (i) : juce::String()));
        if (copy.existsAsFile())
        {
            // An identical copy already kept ends the search; a differing one is passed over for
            // the next name.
            if (copy.hasIdenticalContentTo (source))
                return juce::Result::ok();
            continue;
        }
        // A file that cannot be read can still be moved aside whole.
        if (source.copyFileTo (copy) || source.moveFileTo (copy))
            return juce::Result::ok();
        // Copy and move both failed for a free name, so later names are not tried.
        break;
    }

    writeBlocked = true;
    return juce::Result::fail ("Could not keep a copy of " + source.getFullPathName());
}

juce::Result Settings::prepareWrite (PendingWrite& out)
{
    load();
    if (writeBlocked)
        return juce::Result::fail ("The settings file " + target.getFullPathName()
                                   + " could not be backed up, so it is left untouched");
    if (target.getParentDirectory().createDirectory().failed())
        return juce::Result::fail ("Could not create the folder of " + target.getFullPathName());
    out.target = target;
    out.values = values.getAllProperties();
    out.writer = writer;
    return juce::Result::ok();
}

// Uses only the PendingWrite, no member of this object; after success the caller follows with
// noteWritten.
juce::Result Settings::writeValues (const PendingWrite& w)
{
    return replaceFileSafely (w.target, serialise (w.values), w.writer);
}

// Does for the three-step write what saveIfNeeded does after its own successful write.
void Settings::noteWritten()
{
    values.changed = false;
    source = target;
    unreadable = false;
}

juce::MemoryBlock Settings::serialise (juce::PropertySet& props)
{
    // Holds the set's lock so that keys and values are read as one consistent pair of arrays.
    const juce::ScopedLock lock (props.getLock());
    return serialise (props.getAllProperties());
}

// Layout: the magic int, then at gzip level 6 the key count followed by each key and its value as
// strings.
juce::MemoryBlock Settings::serialise (const juce::StringPairArray& props)
{
    const auto& keys = props.getAllKeys();
    const auto& texts = props.getAllValues();

    juce::MemoryOutputStream out;
    out.writeInt (compressedMagic);
    {
        juce::GZIPCompressorOutputStream zipped (out, 6);
        zipped.writeInt (keys.size());
        for (int i = 0; i < keys.size(); ++i)
        {
            zipped.writeString (keys[i]);
            zipped.writeString (texts[i]);
        }
        zipped.flush();
    }
    // The compressor's block has ended, so the gzip stream is complete before the bytes are taken.
    return out.getMemoryBlock();
}
} // namespace NsDorna
