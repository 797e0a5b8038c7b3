/*
 * Brings a decoded slot into a mapping, either straight into a tree or through importSysexFile on
 * the editor's document. The document import must be one undoable step that reports the one slot
 * it changed to listeners. Each test gets a fresh scratch folder holding slot 0's SysEx with knob
 * 3 changed, and the document keeps its settings there. Refused files must leave the tree, the
 * undo history and the listener untouched.
 */
#include "support/ScratchFolder.h"
#include "document/MappingDocument.h"
#include "link/SysexImport.h"
#include "support/SysexFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

// A slot's SysEx brought into a mapping: into a tree (korvel-cli import) and into the editor's
// document as one undoable step.
namespace
{
juce::String xmlOf (const juce::ValueTree& node) { return node.createXml()->toString(); }

// The messages of slot 0 in Cubase with knob 3 changed.
juce::MemoryBlock cubaseSlot()
{
    auto tree = treeWithMode (0, 2);
    // Slot 0, mode 2 (child 1), control 3 (child 2). The channel 2 and value 17 set here are what
    // the tests look for after an import.
    auto knob = tree.getChild (0).getChild (1).getChild (2);
    knob.setProperty (Tags::chan, 2, nullptr);
    knob.setProperty (Tags::value, 17, nullptr);
    return sysexOf (tree, 0);
}

struct SlotsEdited : MappingDocument::Listener
{
    // Records each slot the document reports as edited. It is a set, so repeated reports of one
    // slot count once.
    void slotEdited (int slot) override { slots.insert (slot); }
    std::set<int> slots;
};

class SysexImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test::makeScratchFolder ("korvel-import");
        document = std::make_unique<MappingDocument> (SettingsLocation::inFolder (folder));
        document->addListener (&edited);
        syx = folder.getChildFile ("slot.syx");
        ASSERT_TRUE (syx.replaceWithData (cubaseSlot().getData(), cubaseSlot().getSize()));
    }
    void TearDown() override
    {
        // The listener is removed before the document is reset, and the document is gone before
        // its settings folder is deleted.
        document->removeListener (&edited);
        document.reset();
        folder.deleteRecursively();
    }

    juce::File folder, syx;
    std::unique_ptr<MappingDocument> document;
    SlotsEdited edited;
};
} // namespace

TEST_F (SysexImport, IntoAnotherSlotLeavesEverythingElse)
{
    const auto decoding = decodeSlotSysex (cubaseSlot());
    ASSERT_TRUE (decoding.result.wasOk());
    auto tree = CtlStore().getState();
    // Slot 2 starts in mode 5, so the import's switch of its current mode to 2 shows.
    tree.getChild (2).setProperty (Tags::current, 5, nullptr);
    const auto before = tree.createCopy();

    // No undo manager is passed, so the tree is changed directly.
    applyDecodedSlot (tree, 2, decoding.decoded, nullptr);

    const auto slot = tree.getChild (2);
    EXPECT_EQ ((int) slot.getProperty (Tags::current), 2);
    EXPECT_EQ ((int) slot.getChild (1).getChild (2).getProperty (Tags::value), 17);
    // The flags the messages carry (slot 0's own), and slot 2 keeps its own set.
    EXPECT_EQ ((int) slot.getProperty (Tags::daw1), 1);
    EXPECT_EQ ((int) slot.getProperty (Tags::daw2), 0);
    EXPECT_EQ ((int) slot.getProperty (Tags::daw3), 1);
    // Slots 0 and 1, and every mode of slot 2 except the imported one, must match the copy taken
    // before.
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ (xmlOf (tree.getChild (s)), xmlOf (before.getChild (s))) << "slot " << s;
    for (int m = 1; m <= modeCount; ++m)
        if (m != 2)
        {
            EXPECT_EQ (xmlOf (slot.getChild (m - 1)), xmlOf (before.getChild (2).getChild (m - 1))) << "mode " << m;
        }
}

TEST_F (SysexImport, TheEditorsImportIsOneUndoableStep)
{
    const auto before = xmlOf (document->getTree());
    // The file holds slot 0 but is imported into slot 1; the data lands in the slot asked for.
    ASSERT_TRUE (importSysexFile (*document, syx, 1).wasOk());

    auto store = document->getStore();
    EXPECT_EQ ((int) store.getModeOfSlot (1), 2);
    EXPECT_EQ ((int) store.getControlOfSlot (3, 1).getProperty (Tags::value), 17);
    // Only slot 1 is reported, and only once.
    EXPECT_EQ (edited.slots, std::set<int> { 1 });
    EXPECT_EQ (document->getUndoManager().getUndoDescription(), "Import SysEx");

    // A single undo restores the whole tree and leaves nothing more to undo, so the import was one
    // transaction. Redo brings knob 3's value back.
    ASSERT_TRUE (document->getUndoManager().undo());
    EXPECT_EQ (xmlOf (document->getTree()), before);
    EXPECT_FALSE (document->getUndoManager().canUndo());
    ASSERT_TRUE (document->getUndoManager().redo());
    EXPECT_EQ ((int) document->getStore().getControlOfSlot (3, 1).getProperty (Tags::value), 17);
}

TEST_F (SysexImport, ARefusedFileChangesNothing)
{
    auto messages = messagesOf (cubaseSlot());
    messages.pop_back(); // no digest store
    const auto broken = folder.getChildFile ("broken.syx");
    ASSERT_TRUE (broken.replaceWithData (joined (messages).getData(), joined (messages).getSize()));
    const auto before = xmlOf (document->getTree());

    // The missing file has no expected reason, so only its failure is checked.
    for (const auto& [file, slot, reason] : { std::tuple { broken, 1, "a part of the slot is missing: the digest store" },
                                             std::tuple { folder.getChildFile ("none.syx"), 1, "" },
                                             std::tuple { syx, 3, "slot 3 does not exist: the slots are 0-2" } })
    {
        const auto r = importSysexFile (*document, file, slot);
        EXPECT_TRUE (r.failed());
        if (juce::String (reason).isNotEmpty())
        {
            EXPECT_EQ (r.getErrorMessage(), reason);
        }
    }
    // After all three refusals, the tree, undo history and listener must be untouched.
    EXPECT_EQ (xmlOf (document->getTree()), before);
    EXPECT_FALSE (document->getUndoManager().canUndo());
    EXPECT_TRUE (edited.slots.empty());
}
