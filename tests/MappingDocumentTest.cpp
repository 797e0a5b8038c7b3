/*
 * Tests the mapping document inside an EditorCore. It covers which tree a first run, a restored
 * file, a file of another version or a damaged file gives; which of the three slots the link marks
 * for sending; and how settings are saved. Saving is checked in the background after a quiet time
 * or a longest delay, on failure, during a write and with the per-user fallback. Edits are checked
 * for the slot they are attributed to, and undo for its history. Each test gets its own scratch
 * folder with a shared and a per-user settings path. A core loads the settings when constructed
 * and, as the first test shows, writes them when destroyed, so making and dropping cores stands in
 * for separate runs of the editor.
 */
#include "support/ScratchFolder.h"
#include "core/EditorCore.h"
#include "document/MappingFile.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace korvel;

namespace
{
// changedSlots() returns one flag per slot. allChanged means the link would send all three slots;
// noneChanged means it would send none.
const std::array<bool, 3> allChanged { true, true, true };
const std::array<bool, 3> noneChanged {};

// An editor core (document, link, host) on settings in a folder of the test's own, opened and
// closed as the editor would be.
class MappingDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test::makeScratchFolder ("korvel-doc");
        where = { folder.getChildFile ("shared/Arvix/Dorna/Dorna.conf"), folder.getChildFile ("user/Arvix/Dorna/Dorna.conf") };
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    // Every call makes an independent core on the same settings paths and MIDI ports, so a second
    // call reads what the first one left on disk.
    std::unique_ptr<EditorCore> newCore() { return std::make_unique<EditorCore> (where, midiPorts); }

    // The reference factory mapping that every fallback case is compared with.
    static juce::ValueTree factoryTree() { return CtlStore().getState(); }

    // n = 1 gives "Dorna.conf.bak" and n = 2 gives "Dorna.conf.bak2"; the second name is used to
    // prove that no second copy was made.
    juce::File backupOf (const juce::File& f, int n = 1) const
    {
        return f.getSiblingFile (f.getFileName() + ".bak" + (n > 1 ? juce::String (n) : juce::String()));
    }

    // Reads the shared file through its own PropertiesFile, so it shows what is really on disk
    // rather than the document's in-memory tree.
    juce::ValueTree stateOnDisk() const
    {
        juce::PropertiesFile file (where.shared, Settings::storageOptions());
        return juce::ValueTree::fromXml (file.getValue ("state"));
    }

    // A settings file holding `state` (and nothing else), written the way JUCE writes it.
    void writeSettings (const juce::String& state)
    {
        // A failed ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE (where.shared.getParentDirectory().createDirectory().wasOk());
        juce::PropertiesFile file (where.shared, Settings::storageOptions());
        file.setValue ("state", state);
        ASSERT_TRUE (file.save());
    }

    // Deleted recursively in TearDown, which takes every settings file and backup with it.
    juce::File folder;
    // The shared and per-user settings files the document chooses between.
    SettingsLocation where;
    ports::MidiPorts midiPorts;
};
} // namespace

TEST_F (MappingDocumentTest, FirstRunHasTheFactoryMappingAndNothingChanged)
{
    // First run: no settings file exists yet.
    auto core = newCore();
    EXPECT_TRUE (core->document.getTree().isEquivalentTo (factoryTree()));
    EXPECT_EQ (core->link.changedSlots(), noneChanged);
    EXPECT_FALSE (core->document.hasUnsavedChanges());
    EXPECT_EQ (core->document.getSettings().getSettingsFile(), where.shared);
    EXPECT_FALSE (backupOf (where.shared).exists());

    // Closing writes the settings, which the next run restores and sends.
    core.reset();
    EXPECT_TRUE (where.shared.existsAsFile());
    auto next = newCore();
    EXPECT_TRUE (next->document.getTree().isEquivalentTo (factoryTree()));
    // A restored tree marks every slot for sending, unlike the factory tree of a first run.
    EXPECT_EQ (next->link.changedSlots(), allChanged);
}

// The core's host platform makes the fresh tree and the store's factory values, and is what the link
// announces; a restored tree stays as stored whatever the platform.
TEST_F (MappingDocumentTest, TheHostPlatformHandedInMakesTheFactoryMapping)
{
    const auto mac = CtlStore (HostPlatform::macOS).getState();
    // Guards the loop: if two platforms made equal trees, the checks below could not tell them
    // apart.
    ASSERT_FALSE (mac.isEquivalentTo (CtlStore (HostPlatform::linuxOS).getState()));
    for (auto host : { HostPlatform::macOS, HostPlatform::linuxOS, HostPlatform::windowsOS })
    {
        const auto made = CtlStore (host).getState();
        {
            EditorCore core (where, midiPorts, 2054, host);
            EXPECT_TRUE (core.document.getTree().isEquivalentTo (made)) << hostPlatformSlug (host);
            EXPECT_EQ (core.document.getHostPlatform(), host);
            EXPECT_EQ (core.document.getStore().getHostPlatform(), host);
            EXPECT_EQ (core.link.getAnnouncedPlatform(), host);
        }
        // The second run uses a different platform to show that a restored tree is kept as stored,
        // not rebuilt for the new host.
        const auto other = host == HostPlatform::macOS ? HostPlatform::linuxOS : HostPlatform::macOS;
        EditorCore next (where, midiPorts, 2054, other);
        EXPECT_TRUE (next.document.wasRestored());
        EXPECT_TRUE (next.document.getTree().isEquivalentTo (made)) << hostPlatformSlug (host);
        // Removing both settings folders makes the next platform's first core a true first run
        // again.
        folder.getChildFile ("shared").deleteRecursively();
        folder.getChildFile ("user").deleteRecursively();
    }
}

TEST_F (MappingDocumentTest, RestoredSettingsMarkAllSlotsChanged)
{
    juce::ValueTree edited;
    {
        auto core = newCore();
        core->document.setCurrentSlot (2);
        auto tree = core->document.getTree();
        // Mode 5 on slot 2 is what getModeOfSlot(2) must give after the restore. The daw1 flag and
        // the rename through the store are further edits that must survive.
        tree.getChild (2).setProperty (Tags::current, 5, nullptr);
        tree.getChild (2).setProperty (Tags::daw1, 1, nullptr);
        core->document.getStore().getControlOfSlot (101, 2).setProperty (Tags::name, "Mine", nullptr);
        // The copy is taken inside the block because this core, and with it the live tree, is
        // destroyed when the block ends.
        edited = tree.createCopy();
        ASSERT_TRUE (core->document.saveSettings().wasOk());
    }

    auto core = newCore();
    EXPECT_TRUE (core->document.getTree().isEquivalentTo (edited));
    EXPECT_EQ (core->link.changedSlots(), allChanged);
    EXPECT_EQ (core->document.getCurrentSlot(), 2);
    EXPECT_EQ ((int) core->document.getModeOfSlot (2), 5);
    // A freshly restored tree counts as saved; only later edits make it unsaved.
    EXPECT_FALSE (core->document.hasUnsavedChanges());
}

TEST_F (MappingDocumentTest, AnotherVersionGivesTheFactoryMappingNoFlagsAndABackup)
{
    {
        auto core = newCore();
        // A version string that differs from the current one makes the next run treat the file as
        // another version's.
        core->document.getTree().setProperty (Tags::ver, "1.31", nullptr);
        core->document.getStore().getControlOfSlot (101, 0).setProperty (Tags::name, "Older", nullptr);
        ASSERT_TRUE (core->document.saveSettings().wasOk());
    }
    juce::MemoryBlock stored;
    ASSERT_TRUE (where.shared.loadFileAsData (stored));

    auto core = newCore();
    EXPECT_TRUE (core->document.getTree().isEquivalentTo (factoryTree()));
    EXPECT_EQ (core->link.changedSlots(), noneChanged);
    juce::MemoryBlock kept;
    // The older file is kept byte for byte as the backup, and the factory tree is used instead.
    EXPECT_TRUE (backupOf (where.shared).loadFileAsData (kept) && kept == stored);

    // Saving the factory mapping now leaves the copy as it was.
    core->document.getStore().getControl (1).setProperty (Tags::chan, 2, nullptr);
    ASSERT_TRUE (core->document.saveSettings().wasOk());
    juce::MemoryBlock now;
    EXPECT_TRUE (where.shared.loadFileAsData (now) && now != stored);
    juce::PropertiesFile bak (backupOf (where.shared), Settings::storageOptions());
    const auto xml = bak.getXmlValue ("state");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute (Tags::ver), "1.31");
}

TEST_F (MappingDocumentTest, BadSettingsGiveTheFactoryMappingAndAreKeptBeside)
{
    // A good settings file, to be damaged in various ways.
    juce::MemoryBlock good;
    {
        auto core = newCore();
        core->document.getStore().getControl (2).setProperty (Tags::chan, 9, nullptr);
        ASSERT_TRUE (core->document.saveSettings().wasOk());
        ASSERT_TRUE (where.shared.loadFileAsData (good));
    }
    auto badTree = factoryTree();
    // This chan 19 on control 117 of slot 1 is the tree used by the "a mapping with a bad value"
    // case below.
    CtlStore (badTree).getControlOfSlot (117, 1).setProperty (Tags::chan, 19, nullptr);

    struct Case
    {
        const char* what;
        std::function<void()> damage;
    };
    // Each case damages the good file in its own way. Every one must give the factory tree,
    // nothing to send, a byte-exact backup and no second backup.
    const Case cases[] = {
        { "junk", [&] { where.shared.replaceWithText ("\x01\x02 not a settings file"); } },
        { "cut in half", [&] { where.shared.replaceWithData (good.getData(), good.getSize() / 2); } },
        { "an empty file", [&] { where.shared.replaceWithText (""); } },
        { "state that is not XML", [&] { writeSettings ("<slots current=\"0\""); } },
        { "no state", [&] {
              juce::PropertiesFile file (where.shared, Settings::storageOptions());
              file.removeValue ("state");
              file.setValue ("something", "else");
              file.save();
          } },
        { "state that is not a mapping", [&] { writeSettings ("<slots ver=\"1.32\"/>"); } },
        { "a mapping with a bad value", [&] { writeSettings (badTree.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader())); } },
        // JUCE would decode these and trust the size written in front: -1 bytes, then 2 GB.
        { "a binary attribute of a negative size", [&] { writeSettings ("<slots base64:x=\"-1.AAAA\"/>"); } },
        { "a binary attribute of 2 GB", [&] { writeSettings ("<slots ver=\"1.32\" base64:x=\"2000000000.AA\"/>"); } },
    };

    // The good file is written back first, so every case damages the same starting bytes.
    for (const auto& c : cases)
    {
        where.shared.replaceWithData (good.getData(), good.getSize());
        c.damage();
        juce::MemoryBlock damaged;
        // The damaged bytes are captured so the backup can be compared with exactly what the core
        // found.
        ASSERT_TRUE (where.shared.loadFileAsData (damaged));

        {
            auto core = newCore();
            EXPECT_TRUE (core->document.getTree().isEquivalentTo (factoryTree())) << c.what;
            EXPECT_EQ (core->link.changedSlots(), noneChanged) << c.what;
            juce::MemoryBlock kept;
            EXPECT_TRUE (backupOf (where.shared).loadFileAsData (kept)) << c.what;
            EXPECT_TRUE (kept == damaged) << c.what;
            EXPECT_FALSE (backupOf (where.shared, 2).exists()) << c.what;
            // Said, with where the file went; a file without a mapping has nothing to say.
            const auto& problem = core->document.getRestoreProblem();
            // A file without a state still gets a backup, as checked above, but it reports no
            // problem.
            if (juce::String (c.what) == "no state")
            {
                EXPECT_TRUE (problem.isEmpty()) << problem;
            }
            else
            {
                EXPECT_TRUE (problem.startsWith ("The stored mapping could not be used (")) << c.what << ": " << problem;
                EXPECT_TRUE (problem.endsWith ("The settings file was kept as " + backupOf (where.shared).getFullPathName().quoted() + "."))
                    << c.what << ": " << problem;
            }
        }
        // Closed, it wrote good settings over the damaged ones; the copy stays.
        auto next = newCore();
        // Closing the previous core replaced the damaged file with good settings, so this run
        // restores it and marks every slot.
        EXPECT_EQ (next->link.changedSlots(), allChanged) << c.what;
        juce::MemoryBlock kept;
        EXPECT_TRUE (backupOf (where.shared).loadFileAsData (kept) && kept == damaged) << c.what;
        next.reset();
        // Removes the backup so the next case's backup is a fresh ".bak" rather than a reason for
        // a ".bak2".
        backupOf (where.shared).deleteFile();
    }
}

TEST_F (MappingDocumentTest, ChangesAreSavedInTheBackgroundAfterAQuietTimeAndAtTheLatestAfterAFewSeconds)
{
    auto core = newCore();
    auto& doc = core->document;
    // An explicit save first makes the disk equal to the tree, so the only later difference is the
    // edit under test.
    ASSERT_TRUE (doc.saveSettings().wasOk());
    // Autosave delays of 400 ms and 1000 ms: the first is the quiet time the test measures, the
    // second the latest delay that the edit loop below relies on.
    doc.setAutosaveDelays (400, 1000);

    // One edit: saved once the tree was quiet for a moment, and not before (the time is what is
    // measured here: a save never comes earlier, however loaded the machine).
    const auto editedAt = juce::Time::getMillisecondCounter();
    doc.getStore().getControl (3).setProperty (Tags::chan, 7, nullptr);
    EXPECT_TRUE (doc.hasUnsavedChanges());
    // Control 3 lives at index 2 of slot 0's first mode. Right after the edit, the disk must not
    // hold chan 7 yet.
    EXPECT_NE ((int) stateOnDisk().getChild (0).getChild (0).getChild (2).getProperty (Tags::chan), 7);
    // Runs the message loop for up to 3000 ms until the background save has cleared the unsaved
    // state.
    EXPECT_TRUE (test::pumpUntil ([&] { return ! doc.hasUnsavedChanges(); }, 3000));
    // Elapsed milliseconds since the edit must be at least the 400 ms quiet time.
    EXPECT_GE (juce::Time::getMillisecondCounter() - editedAt, 400u) << "saved before the tree was quiet";
    EXPECT_TRUE (stateOnDisk().isEquivalentTo (doc.getTree()));

    // Edits that never pause (one after every turn of the message loop) are saved all the same, at
    // the latest after the longest delay.
    const auto start = juce::Time::getMillisecondCounter();
    const auto onDisk = [&] {
        juce::MemoryBlock b;
        where.shared.loadFileAsData (b);
        return b;
    };
    const auto before = onDisk();
    bool savedWhileEditing = false;
    // Stops after 4000 ms or at the first change on disk. The value runs 101…199, then 100, so
    // every edit differs from the one before and the tree is never quiet.
    for (int i = 1; juce::Time::getMillisecondCounter() - start < 4000 && ! savedWhileEditing; ++i)
    {
        doc.getStore().getControl (4).setProperty (Tags::value, 100 + i % 100, nullptr);
        // Handles one round of posted messages, so each edit lands on its own turn of the loop.
        ASSERT_TRUE (test::pumpPosted());
        savedWhileEditing = savedWhileEditing || onDisk() != before;
    }
    EXPECT_TRUE (savedWhileEditing);
}

// The background save copies only what changed: after every kind of edit the file holds the tree.
TEST_F (MappingDocumentTest, TheBackgroundSaveWritesExactlyTheTreeAfterEveryKindOfEdit)
{
    auto core = newCore();
    auto& doc = core->document;
    // A handle sharing the document's tree, so edits made through it reach the document. It is
    // reassigned after replaceTree because the old handle no longer refers to the document's tree.
    auto tree = doc.getTree();
    const auto file = folder.getChildFile ("other.korvel");
    auto other = factoryTree();
    // The file differs from the factory tree in slot 2's mode, so loading it is a real change.
    other.getChild (2).setProperty (Tags::current, 9, nullptr);
    ASSERT_TRUE (MappingFile::write (other, file).wasOk());

    const struct { const char* what; std::function<void()> edit; } edits[] = {
        { "nothing yet", [] {} },
        { "a control", [&] { tree.getChild (1).getChild (4).getChild (100).setProperty (Tags::name, "X", nullptr); } },
        { "another slot's control", [&] { tree.getChild (2).getChild (17).getChild (0).setProperty (Tags::value, 3, nullptr); } },
        { "a mode node", [&] { tree.getChild (0).getChild (2).setProperty (Tags::protocol, 1, nullptr); } },
        { "a slot", [&] { tree.getChild (2).setProperty (Tags::daw1, 1, nullptr); } },
        { "the root", [&] { tree.setProperty (Tags::current, 2, nullptr); } },
        { "a control added", [&] { tree.getChild (0).getChild (0).appendChild (juce::ValueTree (Tags::ctl), nullptr); } },
        { "a control removed", [&] { tree.getChild (0).getChild (0).removeChild (226, nullptr); } },
        { "modes moved", [&] { tree.getChild (1).moveChild (0, 5, nullptr); } },
        { "modes moved back", [&] { tree.getChild (1).moveChild (5, 0, nullptr); } },
        { "a file loaded", [&] { ASSERT_TRUE (doc.loadFile (file).wasOk()); } },
        { "undone", [&] { doc.getUndoManager().undo(); } },
        { "a new tree", [&] { doc.replaceTree (other.createCopy(), true); tree = doc.getTree(); } },
        { "after it", [&] { tree.getChild (0).getChild (0).getChild (0).setProperty (Tags::name, "Y", nullptr); } },
    };
    for (const auto& e : edits)
    {
        e.edit();
        // Forces a background save, then waits for it, so the file can be checked right away
        // instead of after a timer.
        doc.saveSettingsInBackground();
        doc.finishBackgroundSave();
        EXPECT_FALSE (doc.hasUnsavedChanges()) << e.what;
        juce::PropertiesFile stored (where.shared, Settings::storageOptions());
        // The file must hold exactly the single-line, header-less XML of the current tree,
        // whatever the kind of edit.
        EXPECT_EQ (stored.getValue ("state"), tree.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader()))
            << e.what;
    }
}

TEST_F (MappingDocumentTest, AnEditMadeWhileTheCopyIsWrittenStaysUnsavedUntilItIsWrittenToo)
{
    auto core = newCore();
    auto& doc = core->document;
    // Delays of 1 ms start the autosave almost at once after the first edit.
    doc.setAutosaveDelays (1, 1);

    // The writer is held up until the edit below is made.
    std::promise<void> release;
    // A shared future lets the writer lambda be copied while each copy waits on the same release.
    auto released = release.get_future().share();
    // Atomic because the writer sets it while the pump loop reads it.
    std::atomic<bool> writing { false };
    // The replacement writer reports that it started, then blocks until the second edit has been
    // made.
    doc.getSettings().setWriter ([released, &writing] (const juce::File& f, const juce::MemoryBlock& d) {
        writing = true;
        released.wait();
        return writeBytesToFile (f, d);
    });
    doc.getStore().getControl (9).setProperty (Tags::chan, 3, nullptr);
    ASSERT_TRUE (test::pumpUntil ([&] { return writing.load(); })) << "the save of chan 3 has started";
    // Made while the first copy is still being written; it must not be lost by the save that is in
    // flight.
    doc.getStore().getControl (9).setProperty (Tags::value, 55, nullptr);
    release.set_value();

    EXPECT_TRUE (test::pumpUntil ([&] { return ! doc.hasUnsavedChanges(); }, 3000));
    // Control 9 is index 8 of slot 0's first mode; both edits must end up on disk.
    const auto ctl = stateOnDisk().getChild (0).getChild (0).getChild (8);
    EXPECT_EQ ((int) ctl.getProperty (Tags::chan), 3);
    EXPECT_EQ ((int) ctl.getProperty (Tags::value), 55);
}

TEST_F (MappingDocumentTest, AFailedSaveKeepsTheFileAndTheChangePending)
{
    auto core = newCore();
    auto& doc = core->document;
    ASSERT_TRUE (doc.saveSettings().wasOk());
    const auto bytes = [this] {
        juce::MemoryBlock b;
        where.shared.loadFileAsData (b);
        return b;
    };
    // The bytes of the last good save; every failed save below must leave them unchanged.
    const auto before = bytes();

    std::atomic<int> attempts { 0 };
    // Each attempt truncates the file it is handed to a third and reports failure. The checks
    // below show the settings file's own bytes stay as they were anyway.
    doc.getSettings().setWriter ([&attempts] (const juce::File& f, const juce::MemoryBlock& d) {
        ++attempts;
        f.replaceWithData (d.getData(), d.getSize() / 3);
        return false;
    });
    // Counts notifications about the save problem. The count reaches 1 at the first failure and 2
    // only when a successful save clears the problem; the background failure in between adds none.
    struct Told : MappingDocument::Listener
    {
        void slotEdited (int) override {}
        void saveProblemChanged() override { ++times; }
        int times = 0;
    } told;
    doc.addListener (&told);
    doc.getStore().getControl (6).setProperty (Tags::chan, 3, nullptr);
    const auto failed = doc.saveSettings();
    EXPECT_TRUE (failed.failed());
    EXPECT_TRUE (doc.hasUnsavedChanges());
    EXPECT_TRUE (bytes() == before);
    // The reason is kept for the editor to show, with the file it is about.
    EXPECT_EQ (doc.getSaveProblem(), failed.getErrorMessage());
    EXPECT_TRUE (doc.getSaveProblem().contains (where.shared.getFileName())) << doc.getSaveProblem();
    EXPECT_EQ (told.times, 1);

    // The same in the background.
    doc.setAutosaveDelays (1, 1);
    doc.getStore().getControl (6).setProperty (Tags::chan, 4, nullptr);
    // The attempt count is captured so the pump waits for a new, background attempt rather than
    // the earlier one.
    const auto tried = attempts.load();
    ASSERT_TRUE (test::pumpUntil ([&] { return attempts > tried; })) << "the background save was tried";
    // Waits for the background attempt to end before checking its outcome.
    doc.finishBackgroundSave();
    EXPECT_TRUE (doc.hasUnsavedChanges());
    EXPECT_TRUE (bytes() == before);
    EXPECT_TRUE (doc.getSaveProblem().isNotEmpty());

    // A real writer again, so the pending change can now be saved and the problem cleared.
    doc.getSettings().setWriter (writeBytesToFile);
    EXPECT_TRUE (doc.saveSettings().wasOk());
    EXPECT_FALSE (doc.hasUnsavedChanges());
    EXPECT_FALSE (bytes() == before);
    EXPECT_TRUE (doc.getSaveProblem().isEmpty());
    EXPECT_EQ (told.times, 2);
    doc.removeListener (&told);
}

TEST_F (MappingDocumentTest, AnUnwritableSharedFileKeepsTheSettingsInThePerUserFile)
{
    // A file named "shared" stands where the shared settings folder has to go, so that folder
    // cannot be created.
    ASSERT_TRUE (folder.getChildFile ("shared").replaceWithText ("a file where a folder should be"));
    {
        auto core = newCore();
        EXPECT_EQ (core->document.getSettings().getSettingsFile(), where.perUser);
        // Not saved explicitly; this edit reaches disk only through the save the core makes when
        // it is destroyed.
        core->document.getStore().getControl (7).setProperty (Tags::chan, 4, nullptr);
    }
    EXPECT_TRUE (where.perUser.existsAsFile());

    auto core = newCore();
    EXPECT_EQ ((int) core->document.getStore().getControl (7).getProperty (Tags::chan), 4);
    EXPECT_EQ (core->link.changedSlots(), allChanged);
}

TEST_F (MappingDocumentTest, EveryEditMarksTheSlotItBelongsTo)
{
    auto core = newCore();
    auto& doc = core->document;
    auto tree = doc.getTree();
    // Each case names the slot its edit must mark, or -1 for a root-level edit that marks no slot.
    const struct { const char* what; int slot; std::function<void()> edit; } cases[] = {
        { "a control's property", 1, [&] { tree.getChild (1).getChild (4).getChild (100).setProperty (Tags::name, "X", nullptr); } },
        { "the slot's mode", 2, [&] { tree.getChild (2).setProperty (Tags::current, 6, nullptr); } },
        { "a send flag", 0, [&] { tree.getChild (0).setProperty (Tags::daw2, 1, nullptr); } },
        { "a mode node", 1, [&] { tree.getChild (1).getChild (0).setProperty (Tags::protocol, 1, nullptr); } },
        { "a control added", 2, [&] { tree.getChild (2).getChild (0).appendChild (juce::ValueTree (Tags::ctl), nullptr); } },
        { "the selected slot", -1, [&] { tree.setProperty (Tags::current, 2, nullptr); } },
        { "the version", -1, [&] { tree.setProperty (Tags::ver, mappingFormatVersion, nullptr); } },
    };
    for (const auto& c : cases)
    {
        // Clears every flag first, so only this case's edit can set one.
        for (int s = 0; s < 3; ++s) core->link.clearChanged (s);
        c.edit();
        std::array<bool, 3> expected {};
        if (c.slot >= 0)
            expected[(size_t) c.slot] = true;
        EXPECT_EQ (core->link.changedSlots(), expected) << c.what;
        // Every edit, with or without a slot, makes the document unsaved.
        EXPECT_TRUE (doc.hasUnsavedChanges()) << c.what;
    }
    // A deep control node resolves to its slot by its ancestry. The root, and a slot node that is
    // not in the tree, both give -1.
    EXPECT_EQ (doc.slotOf (tree.getChild (2).getChild (17).getChild (225)), 2);
    EXPECT_EQ (doc.slotOf (tree), -1);
    EXPECT_EQ (doc.slotOf (juce::ValueTree (Tags::slot)), -1);
}

TEST_F (MappingDocumentTest, ALoadIsOneUndoableStepAndUndoMarksTheSlotsAgain)
{
    auto core = newCore();
    auto& doc = core->document;
    auto& undo = doc.getUndoManager();
    const auto before = doc.getTree().createCopy();

    undo.beginNewTransaction ("Rename");
    doc.getStore().getControlOfSlot (101, 1).setProperty (Tags::name, "Mine", &undo);
    // Closes the "Rename" step so that the load becomes a step of its own.
    undo.beginNewTransaction();
    const auto renamed = doc.getTree().createCopy();

    auto other = factoryTree();
    other.getChild (0).setProperty (Tags::current, 4, nullptr);
    const auto file = folder.getChildFile ("m.korvel");
    ASSERT_TRUE (MappingFile::write (other, file).wasOk());
    // Set without an undo manager, so it is in no step. The load keeps it, and it appears in the
    // tree expected after the undo as well.
    doc.getTree().setProperty (Tags::current, 1, nullptr);
    ASSERT_TRUE (doc.loadFile (file).wasOk());
    EXPECT_EQ ((int) core->document.getModeOfSlot (0), 4);
    EXPECT_EQ (core->document.getCurrentSlot(), 1);

    EXPECT_EQ (undo.getUndoDescription(), "Load File");
    for (int s = 0; s < 3; ++s) core->link.clearChanged (s);
    // Undoing the load restores the renamed tree and marks every slot, since the whole tree was
    // replaced.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (core->link.changedSlots(), allChanged);
    auto expected = renamed.createCopy();
    expected.setProperty (Tags::current, 1, nullptr);
    EXPECT_TRUE (doc.getTree().isEquivalentTo (expected));

    for (int s = 0; s < 3; ++s) core->link.clearChanged (s);
    // Undoing the rename touches only slot 1's control, so only slot 1 is marked.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (core->link.changedSlots(), (std::array<bool, 3> { false, true, false }));
    EXPECT_EQ (doc.getStore().getControlOfSlot (101, 1).getProperty (Tags::name).toString(),
               before.getChild (1).getChild (0).getChild (100).getProperty (Tags::name).toString());

    // Redoes the rename, then the load, which brings back mode 4 on slot 0.
    ASSERT_TRUE (undo.redo());
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ ((int) core->document.getModeOfSlot (0), 4);
}

TEST_F (MappingDocumentTest, HistoryKeepsTheLastTwoHundredSteps)
{
    auto core = newCore();
    auto& undo = core->document.getUndoManager();
    auto ctl = core->document.getStore().getControl (5);
    // 250 one-edit steps, more than the history holds.
    for (int i = 1; i <= 250; ++i)
    {
        undo.beginNewTransaction ("Step " + juce::String (i));
        ctl.setProperty (Tags::value, i, &undo);
    }
    undo.beginNewTransaction();
    int steps = 0;
    while (undo.undo())
        ++steps;
    EXPECT_EQ (steps, MappingDocument::undoSteps);
    // With undoSteps at 200, steps 51 to 250 are kept, so undoing all of them leaves the value set
    // by step 50.
    EXPECT_EQ ((int) ctl.getProperty (Tags::value), 50);
}
