/*
 * Reads and writes the settings file itself rather than through JUCE's properties files. load runs
 * once, on the first call of any getter: it picks the file to write and the file to read, and it
 * fills values only when the whole source parses and each XML-like value passes the reader's
 * mapping checks. Writes go whole through replaceFileSafely. They happen either in saveIfNeeded,
 * or split into prepareWrite on the message thread, writeValues on any thread and noteWritten back
 * on the message thread. Once keepBackup has failed, each later write first retries the copy and
 * stops while it still fails.
 */
#include "Settings.h"

#include "SettingsFormat.h"
#include "XmlReader.h"

#include <cstring>

namespace korvel
{
namespace
{
// Bounds the names tried for a copy: .bak, then .bak2 up to .bak100; when all are held by other
// files, the copy fails.
constexpr int maxBackups = 100;
} // namespace

// Can the file be replaced through a temporary file beside it? Creates its folder; tries the rest.
bool Settings::canWrite (const juce::File& file)
{
    if (file == juce::File())
        return false;
    const auto dir = file.getParentDirectory();
    if (! dir.isDirectory() && dir.createDirectory().failed())
        return false;
    return files::canReplace (file);
}

juce::PropertiesFile::Options Settings::storageOptions()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Dorna";
    o.filenameSuffix = ".conf";
    o.folderName = "Arvix/Dorna";
    o.osxLibrarySubFolder = "Application Support";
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
    // Runs once; after it, target stays fixed and source changes only when a write succeeds.
    if (loaded)
        return;
    loaded = true;

    // Example: shared file not writable, no per-user file yet; target is the per-user file and
    // source the shared one, so the first save moves the shared values into the user's file.
    target = writable (location.shared) ? location.shared : location.perUser;
    // Like JUCE's user settings, which fall back to the shared ones until they exist.
    source = (target == location.shared || target.exists()) ? target : location.shared;

    // A missing source is no error: values stay empty and nothing counts as unreadable.
    if (files::kindOf (source, false) == files::Kind::missing)
        return;

    // Every refusal returns before values are filled, so a damaged file is never half loaded; the
    // flag and reason are what sourceIsUnreadable and readProblem report.
    const auto refuse = [this] (const juce::String& why) {
        unreadable = true;
        problem = why;
    };
    const auto contents = files::readWhole (source, maxFileBytes);
    if (contents.result.failed())
        return refuse (contents.result.getErrorMessage());

    juce::StringPairArray read;
    if (auto r = SettingsFormat::parse (contents.data, maxFileBytes, read); r.failed())
        return refuse (r.getErrorMessage());

    // JUCE's XML reader recurses once per level and slows down on some text: it only ever sees
    // values that passed the same checks as a mapping file.
    for (int i = 0; i < read.size(); ++i)
    {
        const auto& value = read.getAllValues()[i];
        // Only values starting, after white space, with '<' are checked; other text is kept
        // whatever it holds.
        if (! SettingsFormat::looksLikeXml (value))
            continue;
        juce::String why;
        const char* raw = value.toRawUTF8(); // JUCE counts the bytes of a string one by one
        if (xml::check (raw, std::strlen (raw), xml::Limits::mapping(), why) != xml::Problem::none)
            return refuse ("the value of " + read.getAllKeys()[i].quoted() + " is refused as XML (" + why + ")");
    }

    {
        const juce::ScopedLock lock (values.getLock());
        values.getAllProperties().addArray (read);
    }
    // The values just read count as unchanged, so saveIfNeeded does not write them straight back.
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

juce::String Settings::readProblem()
{
    load();
    return problem;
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
    // A failed backup stops here, before the folder or the file is touched.
    if (auto r = backUpIfStillNeeded(); r.failed())
        return r;
    if (target.getParentDirectory().createDirectory().failed())
        return juce::Result::fail ("Could not create the folder of " + target.getFullPathName());

    // On failure nothing is reset: changed stays set, so the next saveIfNeeded tries again.
    auto r = replaceFileSafely (target, serialise (values), writer);
    if (r.wasOk())
    {
        values.changed = false;
        source = target;
        unreadable = false;
    }
    return r;
}

juce::Result Settings::backUpIfStillNeeded()
{
    // A backup that failed is tried again before each write (the disk may have room now); until it
    // is made, the file it would keep is never written over.
    if (! writeBlocked)
        return juce::Result::ok();
    if (const auto r = keepBackup(); r.failed())
        return juce::Result::fail (r.getErrorMessage() + ", so " + target.getFullPathName() + " is left untouched");
    return juce::Result::ok();
}

juce::Result Settings::keepBackup()
{
    const auto r = copySourceAside();
    // Only this sets or clears the block, so saves before any keepBackup call never make a copy.
    writeBlocked = r.failed();
    return r;
}

juce::Result Settings::copySourceAside()
{
    load();
    const auto kind = files::kindOf (source, false);
    // Example: with the shared file read and the per-user file as target, the source is never
    // written over and needs no copy.
    if (source != target || kind == files::Kind::missing)
        return juce::Result::ok(); // never written over

    // Read at most once; a source too large or not readable is moved aside whole instead.
    const auto contents = kind == files::Kind::regular ? files::readWhole (source, maxFileBytes) : files::Contents {};
    // haveBytes is false for a file over maxFileBytes or one whose read failed; such a source is
    // renamed aside instead of copied.
    const bool haveBytes = kind == files::Kind::regular && contents.result.wasOk();
    juce::String why = kind == files::Kind::regular ? juce::String() : "it is " + files::describe (kind);

    for (int i = 1; i <= maxBackups && kind == files::Kind::regular; ++i)
    {
        const auto copy = source.getSiblingFile (source.getFileName() + ".bak" + (i > 1 ? juce::String (i) : juce::String()));
        const auto copyKind = files::kindOf (copy, false);
        if (copyKind == files::Kind::regular && haveBytes)
        {
            juce::MemoryBlock held;
            // Sizes are compared first so only a copy of equal length is loaded; an identical
            // earlier copy is reused, not written again.
            if (copy.getSize() == (juce::int64) contents.data.getSize() && copy.loadFileAsData (held) && files::sameBytes (held, contents.data))
            {
                backup = copy;
                return juce::Result::ok();
            }
        }
        // A name held by a different file, or by something not a regular file, is skipped and
        // never overwritten.
        if (copyKind != files::Kind::missing)
            continue;

        if (haveBytes)
        {
            // Written and read back like the settings themselves: a copy that is not whole is none.
            const auto r = replaceFileSafely (copy, contents.data, writer);
            if (r.wasOk())
            {
                backup = copy;
                return juce::Result::ok();
            }
            why = r.getErrorMessage();
        }
        else if (files::renameAside (source, copy))
        {
            backup = copy;
            return juce::Result::ok();
        }
        else
            why = contents.result.getErrorMessage();
        // Only the first free name is tried: a failed write or rename ends the search with its
        // reason.
        break;
    }

    // When every name is taken, why is still empty and the message gives no reason.
    return juce::Result::fail ("Could not keep a copy of " + source.getFullPathName().quoted()
                               + (why.isEmpty() ? juce::String() : ": " + why));
}

juce::Result Settings::prepareWrite (PendingWrite& out)
{
    load();
    if (auto r = backUpIfStillNeeded(); r.failed())
        return r;
    if (target.getParentDirectory().createDirectory().failed())
        return juce::Result::fail ("Could not create the folder of " + target.getFullPathName());
    out.target = target;
    // A copy of the values, so the caller may change it and another thread may write it without
    // touching the live set.
    out.values = values.getAllProperties();
    out.writer = writer;
    return juce::Result::ok();
}

juce::Result Settings::writeValues (const PendingWrite& w)
{
    return replaceFileSafely (w.target, serialise (w.values), w.writer);
}

void Settings::noteWritten()
{
    values.changed = false;
    source = target;
    unreadable = false;
}

juce::MemoryBlock Settings::serialise (juce::PropertySet& props)
{
    // The set's lock is held while its keys and values are packed, so they are read as one
    // consistent set.
    const juce::ScopedLock lock (props.getLock());
    return serialise (props.getAllProperties());
}

juce::MemoryBlock Settings::serialise (const juce::StringPairArray& props)
{
    return SettingsFormat::compressed (props);
}
} // namespace korvel
