#pragma once

#include "SerialWorker.h"
#include "Settings.h"
#include "TreeSnapshot.h"
#include "model/CtlStore.h"

#include <juce_events/juce_events.h>

#include <optional>

namespace korvel
{
// The one mapping tree of the editor: it keeps the tree in the settings file between runs (saved a
// short quiet time after changes, written on a thread of its own from a copy), reads and writes
// mapping files, tells which slot an edit belongs to, and keeps the undo history every edit goes
// through. Message thread only.
class MappingDocument : private juce::ValueTree::Listener,
                        private juce::Timer,
                        private juce::AsyncUpdater
{
public:
    // A fresh tree, and every factory value the document's store makes, are those made for `host`.
    explicit MappingDocument (SettingsLocation where, HostPlatform host = runningPlatform());
    // Writes what is not saved yet (after the write under way, if any).
    ~MappingDocument() override;

    juce::ValueTree getTree() const { return tree; }
    CtlStore getStore() { return CtlStore (tree, hostPlatform); }
    HostPlatform getHostPlatform() const noexcept { return hostPlatform; }
    // The selected slot (0-2), kept in the tree and the settings, and each slot's mode (invalid when
    // the slot has none or does not exist). Slots outside 0-2 are never selected: the stored tree must
    // stay loadable. Selecting a slot is no undoable edit.
    int getCurrentSlot() const;
    void setCurrentSlot (int slot);
    CtlMode getModeOfSlot (int slot) const;
    // Edits made with it can be undone; one user action is one transaction.
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    static constexpr int undoSteps = 200;

    // The settings held a mapping of this version, which is now the tree.
    bool wasRestored() const noexcept { return restored; }
    // Why the stored mapping could not be used, and where the settings file was kept: empty when
    // there was none to use or it was used. A mapping of another version is dropped without a word.
    const juce::String& getRestoreProblem() const noexcept { return restoreProblem; }

    // Writes the whole tree as a mapping file.
    juce::Result saveToFile (const juce::File& file);
    // Reads a mapping file. A file that is not a whole, valid mapping is refused with the reason and
    // changes nothing. A loaded file keeps the selected slot and is one undoable step.
    juce::Result loadFile (const juce::File& file);
    juce::Result loadXml (const juce::XmlElement& xml);
    // The mapping file last loaded or saved in this run; none at first.
    const juce::File& getFile() const noexcept { return mappingFile; }
    // Makes `newTree` the tree outright, without undo (tools and tests); when `isChange`, it is
    // saved soon and every slot counts as edited.
    void replaceTree (juce::ValueTree newTree, bool isChange);

    // Writes the tree to the settings file now, on this thread, when it changed since it was last
    // stored.
    juce::Result saveSettings();
    // Changes are saved once the tree was quiet for quietMs, and at most latestMs after the first
    // unsaved change.
    void setAutosaveDelays (int quietMs, int latestMs);
    bool hasUnsavedChanges() const noexcept { return savedGeneration != generation; }
    // What the autosave does: copies the tree here and has the copy written on the writer thread.
    void saveSettingsInBackground();
    // Blocks until a save under way has been written and its result taken in (tests, closing).
    void finishBackgroundSave();

    Settings& getSettings() noexcept { return settings; }
    // A value of the editor's own kept beside the mapping in the settings file (a folder, a tool's
    // path); written at once, in the background, with the mapping as it is.
    juce::String getSetting (const juce::String& key) { return settings.getCommonSettings().getValue (key); }
    void storeSetting (const juce::String& key, const juce::String& value);
    // Why the last attempt to write the settings failed; empty once they are written. Attempts are
    // made again every few seconds while it fails, and at close.
    const juce::String& getSaveProblem() const noexcept { return saveProblem; }

    // Told on the message thread which slot an edit (or an undo) changed; every slot when the slots
    // themselves were replaced.
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void slotEdited (int slot) = 0;
        // The root was replaced (replaceTree): handles on the old tree are stale.
        virtual void treeReplaced() {}
        // Writing the settings started or stopped failing (getSaveProblem).
        virtual void saveProblemChanged() {}
    };
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    // The slot index a node lies in, or -1 (the root, or a node outside the tree).
    int slotOf (const juce::ValueTree& node) const;

private:
    void restoreSettings();
    void applyLoaded (juce::ValueTree loaded);
    // A change at `node`; `structural` when its children changed rather than its properties.
    void edited (const juce::ValueTree& node, bool structural);
    void allSlotsEdited();
    void noteChange();
    void scheduleSave();
    void noteSaveResult (const juce::Result& r);
    void timerCallback() override;
    void handleAsyncUpdate() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier&) override { edited (node, false); }
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override { edited (parent, true); }
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override { edited (parent, true); }
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override { edited (parent, true); }

    Settings settings;
    HostPlatform hostPlatform;
    juce::ValueTree tree;
    juce::UndoManager undoManager { 1, undoSteps };
    juce::ListenerList<Listener> listeners;
    bool restored = false;
    juce::String restoreProblem;
    juce::String saveProblem;
    juce::File mappingFile;
    bool treeIsStored = false; // the settings file holds the tree as it was at savedGeneration

    int quietMs = 2000, latestMs = 5000;
    static constexpr int retryMs = 10000;
    // Changes counted; the count the settings file holds; the count a background save is writing.
    juce::int64 generation = 0, savedGeneration = 0, writingGeneration = -1;
    juce::uint32 firstChange = 0, lastChange = 0;
    juce::uint32 scheduledFor = 0; // when the save timer goes off, while it runs

    TreeSnapshot changes;
    TreeSnapshot::Writer snapshotWriter; // the writer thread's

    std::mutex resultLock;
    std::optional<std::pair<juce::int64, juce::Result>> writeResult; // from the writer thread
    SerialWorker writer { "Korvel settings writer" };

    JUCE_DECLARE_NON_COPYABLE (MappingDocument)
};
} // namespace korvel
