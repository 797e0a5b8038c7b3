#include "MappingDocument.h"

#include "FileEditLock.h"
#include "MappingFile.h"

namespace korvel
{
namespace
{
const juce::String stateKey { "state" };

// The text JUCE's PropertySet keeps for an XML value.
juce::String stateText (const juce::ValueTree& tree)
{
    const auto xml = tree.createXml();
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String();
}
} // namespace

MappingDocument::MappingDocument (SettingsLocation where, HostPlatform host) : settings (std::move (where)), hostPlatform (host)
{
    restoreSettings();
    tree.addListener (this);
}

MappingDocument::~MappingDocument()
{
    stopTimer();
    tree.removeListener (this);
    finishBackgroundSave();
    cancelPendingUpdate();
    saveSettings();
}

void MappingDocument::restoreSettings()
{
    // Read straight from the text by our own reader (linear, no recursion, refuses what is not a
    // mapping); the factory tree is built only when nothing usable is stored.
    const auto state = settings.getCommonSettings().getValue (stateKey);
    juce::String refusal = settings.sourceIsUnreadable() ? settings.readProblem() : juce::String();
    if (state.isNotEmpty())
    {
        auto reading = MappingFile::fromText (state);
        if (reading.result.wasOk() && reading.tree.getProperty (Tags::ver).toString() == mappingFormatVersion)
        {
            tree = reading.tree;
            restored = true;
            treeIsStored = true;
        }
        else if (reading.result.failed())
            refusal = reading.result.getErrorMessage();
    }

    if (! restored)
    {
        tree = CtlStore (hostPlatform).getState();
        const auto kept = settings.keepBackup();
        if (refusal.isNotEmpty())
            restoreProblem = "The stored mapping could not be used (" + refusal + "), so the editor starts with the factory mapping. "
                             + (kept.failed() ? kept.getErrorMessage() + "."
                                              : settings.getBackupFile() != juce::File()
                                                    ? "The settings file was kept as " + settings.getBackupFile().getFullPathName().quoted() + "."
                                                    : juce::String());
    }
}

juce::Result MappingDocument::saveToFile (const juce::File& file)
{
    // korvel-cli may be changing the file: the message thread never waits for it.
    const FileEditLock lock (file, std::chrono::milliseconds (0));
    if (lock.result().failed())
        return juce::Result::fail (juce::String (MappingFile::writeFailed) + ": " + lock.result().getErrorMessage());
    const auto r = MappingFile::write (tree, file);
    if (r.wasOk())
        mappingFile = file;
    return r;
}

juce::Result MappingDocument::loadFile (const juce::File& file)
{
    auto reading = MappingFile::read (file);
    if (reading.result.failed())
        return reading.result;
    applyLoaded (reading.tree);
    mappingFile = file;
    return juce::Result::ok();
}

juce::Result MappingDocument::loadXml (const juce::XmlElement& xml)
{
    auto reading = MappingFile::fromXml (xml);
    if (reading.result.failed())
        return juce::Result::fail (juce::String (MappingFile::loadFailed) + ": " + reading.result.getErrorMessage());
    applyLoaded (reading.tree);
    return juce::Result::ok();
}

void MappingDocument::applyLoaded (juce::ValueTree loaded)
{
    // The slot selected before stays selected.
    loaded.setProperty (Tags::current, tree.getProperty (Tags::current, defaultSlot), nullptr);
    // The file passed every check of this version's schema; stamped, it survives the next start.
    loaded.setProperty (Tags::ver, mappingFormatVersion, nullptr);

    // The loaded slots move into the tree (no copy), as one undoable step.
    undoManager.beginNewTransaction ("Load File");
    tree.copyPropertiesFrom (loaded, &undoManager);
    tree.removeAllChildren (&undoManager);
    while (loaded.getNumChildren() > 0)
    {
        auto slot = loaded.getChild (0);
        loaded.removeChild (0, nullptr);
        tree.appendChild (slot, &undoManager);
    }
    undoManager.beginNewTransaction();
}

void MappingDocument::replaceTree (juce::ValueTree newTree, bool isChange)
{
    tree.removeListener (this);
    tree = newTree;
    tree.addListener (this);
    changes.markAllChanged();
    undoManager.clearUndoHistory();
    listeners.call ([] (Listener& l) { l.treeReplaced(); });
    if (isChange)
    {
        noteChange();
        allSlotsEdited();
    }
}

int MappingDocument::getCurrentSlot() const
{
    const int s = tree.getProperty (Tags::current, defaultSlot);
    return checkSlotIndex() (s) ? s : defaultSlot;
}

void MappingDocument::setCurrentSlot (int slot)
{
    if (checkSlotIndex() (slot))
        tree.setProperty (Tags::current, slot, nullptr);
}

CtlMode MappingDocument::getModeOfSlot (int slot) const
{
    return checkSlotIndex() (slot) ? CtlMode ((int) tree.getChild (slot).getProperty (Tags::current, 0)) : CtlMode();
}

int MappingDocument::slotOf (const juce::ValueTree& node) const
{
    for (auto t = node; t.isValid(); t = t.getParent())
        if (t.hasType (Tags::slot))
            return t.getParent() == tree ? tree.indexOf (t) : -1;
    return -1;
}

void MappingDocument::edited (const juce::ValueTree& node, bool structural)
{
    changes.noteChange (tree, node, structural);
    noteChange();
    if (node == tree)
    {
        // Slots added, removed or reordered: every slot may differ now. The root's own properties
        // (the selected slot, the version) belong to no slot.
        if (structural)
            allSlotsEdited();
        return;
    }
    const int slot = slotOf (node);
    if (checkSlotIndex() (slot))
        listeners.call ([slot] (Listener& l) { l.slotEdited (slot); });
}

void MappingDocument::allSlotsEdited()
{
    for (int s = firstSlot; s <= lastSlot; ++s)
        listeners.call ([s] (Listener& l) { l.slotEdited (s); });
}

//==============================================================================
void MappingDocument::storeSetting (const juce::String& key, const juce::String& value)
{
    auto& values = settings.getCommonSettings();
    if (values.containsKey (key) && values.getValue (key) == value)
        return;
    values.setValue (key, value);
    // Written at once, in the background, with the mapping as it is now.
    noteChange();
    saveSettingsInBackground();
}

juce::Result MappingDocument::saveSettings()
{
    finishBackgroundSave();
    if (treeIsStored && ! hasUnsavedChanges())
        return juce::Result::ok(); // the file holds the tree already: no need to build its XML

    const auto text = stateText (tree);
    if (text.isEmpty())
        return juce::Result::ok();

    settings.getCommonSettings().setValue (stateKey, text);
    auto r = settings.saveIfNeeded();
    if (r.wasOk())
    {
        savedGeneration = generation;
        treeIsStored = true;
        stopTimer();
    }
    noteSaveResult (r);
    return r;
}

void MappingDocument::noteSaveResult (const juce::Result& r)
{
    const auto problem = r.failed() ? r.getErrorMessage() : juce::String();
    if (problem == saveProblem)
        return;
    saveProblem = problem;
    listeners.call ([] (Listener& l) { l.saveProblemChanged(); });
}

void MappingDocument::setAutosaveDelays (int quiet, int latest)
{
    quietMs = juce::jmax (1, quiet);
    latestMs = juce::jmax (quietMs, latest);
    if (hasUnsavedChanges())
        scheduleSave();
}

void MappingDocument::noteChange()
{
    const auto now = juce::Time::getMillisecondCounter();
    // The first change the settings file (or the copy being written) does not hold.
    if (! hasUnsavedChanges() || generation == writingGeneration)
        firstChange = now;
    ++generation;
    lastChange = now;
    scheduleSave();
}

void MappingDocument::scheduleSave()
{
    const auto due = juce::jmin (lastChange + (juce::uint32) quietMs, firstChange + (juce::uint32) latestMs);
    // A timer set to go off by then is left as it is: set again at every edit, a timer due at once would
    // be put off by each, and edits on every turn of the loop would never be saved. One that goes off
    // early finds the save not yet due and waits on.
    if (isTimerRunning() && (juce::int32) (scheduledFor - due) <= 0)
        return;
    scheduledFor = due;
    const auto now = juce::Time::getMillisecondCounter();
    startTimer (due > now ? (int) (due - now) : 1);
}

void MappingDocument::timerCallback()
{
    stopTimer();
    if (! hasUnsavedChanges() || writingGeneration >= 0)
        return; // nothing to do, or the result of the write under way reschedules

    const auto now = juce::Time::getMillisecondCounter();
    const auto due = juce::jmin (lastChange + (juce::uint32) quietMs, firstChange + (juce::uint32) latestMs);
    if (now < due)
    {
        scheduleSave();
        return;
    }
    saveSettingsInBackground();
}

void MappingDocument::saveSettingsInBackground()
{
    if (writingGeneration >= 0)
        return; // its result schedules the next save
    Settings::PendingWrite write;
    if (const auto r = settings.prepareWrite (write); r.failed())
    {
        noteSaveResult (r);
        scheduledFor = juce::Time::getMillisecondCounter() + (juce::uint32) retryMs;
        startTimer (retryMs); // still pending: tried again later and at close
        return;
    }

    // Only what changed is copied here; the XML, the compression and the file go to the writer.
    auto parts = changes.take (tree);
    const auto gen = generation;
    writingGeneration = gen;
    writer.post ([this, parts = std::move (parts), gen, write]() mutable {
        auto r = juce::Result::fail ("the settings could not be put together");
        if (const auto text = snapshotWriter.toXmlText (std::move (parts)))
        {
            write.values.set (stateKey, *text);
            r = Settings::writeValues (write);
        }
        {
            const std::lock_guard<std::mutex> l (resultLock);
            writeResult.emplace (gen, r);
        }
        triggerAsyncUpdate();
    });
}

void MappingDocument::handleAsyncUpdate()
{
    std::optional<std::pair<juce::int64, juce::Result>> done;
    {
        const std::lock_guard<std::mutex> l (resultLock);
        std::swap (done, writeResult);
    }
    if (! done)
        return;

    writingGeneration = -1;
    if (done->second.wasOk())
    {
        savedGeneration = juce::jmax (savedGeneration, done->first);
        treeIsStored = true;
        settings.noteWritten();
        noteSaveResult (juce::Result::ok());
        if (hasUnsavedChanges())
            scheduleSave(); // edited while it was being written
    }
    else
    {
        changes.markAllChanged(); // the writer may have kept nothing
        noteSaveResult (done->second);
        scheduledFor = juce::Time::getMillisecondCounter() + (juce::uint32) retryMs;
        startTimer (retryMs);
    }
}

void MappingDocument::finishBackgroundSave()
{
    writer.waitUntilIdle();
    cancelPendingUpdate();
    handleAsyncUpdate();
}
} // namespace korvel
