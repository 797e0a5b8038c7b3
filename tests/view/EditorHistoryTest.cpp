/*
 * Checks that each editor action is one named undo step, and tests paste, DAW copy, SysEx export
 * and import, the title and the file chooser. The actions run on an EditorFixture and are checked
 * against the document tree, its undo manager and the link's changed flags. The history test
 * records the tree after each action, then undoes back to the start and redoes to the end,
 * comparing each step with the recorded trees. The other tests compare editor results with the
 * store, the status and title text, the command-line encoder's output or a stored setting.
 */
#include "editor/surface/MappableDragButton.h"
#include "document/MappingFile.h"
#include "support/CliRunner.h"
#include "support/EditorFixture.h"

using namespace korvel;

namespace
{
// Adds nothing to test::EditorFixture; it groups the tests below under their own name.
class EditorHistoryTest : public test::EditorFixture
{
};
} // namespace

// Every kind of action, undone back to the start and redone to the end, step by step.
TEST_F (EditorHistoryTest, EveryActionIsOneStepThatUndoAndRedoRetrace)
{
    // Slot 1 needs a DAW before any mapping action is accepted.
    chooseMode (2);
    const auto file = core->folder.getChildFile ("other.korvel");
    // A default state with current 7 on slot child 1, written out for the Load File action.
    auto other = CtlStore().getState();
    other.getChild (1).setProperty (Tags::current, 7, nullptr);
    ASSERT_TRUE (MappingFile::write (other, file).wasOk());

    // Each action must leave the undo manager's description equal to its name. Undo walks this
    // list backwards.
    const struct { const char* name; std::function<void()> act; } actions[] = {
        { "Assign Function", [&] { click (lcd (130)); click (*freeFunction()); } },
        { "Lock", [&] { click (lcd (131)); editor->doLock(); } },
        { "Swap", [&] { swapValueTreeOfMappable (editor->getContext(), 101, 102); } },
        { "Clear", [&] { click (lcd (103)); editor->clearCurrentButton(); } },
        { "Reset to Default", [&] { editor->resetToDefault(); } },
        { "Mode Change", [&] { chooseMode (9); } },
        { "Paste", [&] { click (lcd (104)); editor->copySelected(); click (lcd (170)); editor->pasteOnSelected(); } },
        { "Copy DAW to Slot 3", [&] { editor->copyDawToSlot (2); } },
        { "Load File", [&] { editor->loadFile (file); } },
        { "Send Flag", [&] { click (editor->getMixerSection().sendBtns[1]); } },
    };

    auto& um = document().getUndoManager();
    // History is cleared after the setup, so exactly one undo per action must leave nothing to
    // undo.
    um.clearUndoHistory();
    // states[0] is the tree before any action and states[i] the tree after action i. Undoing
    // action i must return to states[i - 1], and redoing it must reach states[i] again.
    std::vector<juce::ValueTree> states { document().getTree().createCopy() };
    for (const auto& a : actions)
    {
        a.act();
        EXPECT_EQ (um.getUndoDescription(), a.name);
        states.push_back (document().getTree().createCopy());
        // An action that changed nothing would let its undo check pass for free, so each action
        // must change the tree.
        EXPECT_FALSE (states.back().isEquivalentTo (states[states.size() - 2])) << a.name << " changed nothing";
    }

    const auto same = [this] (const juce::ValueTree& expected) {
        // The selected slot is no mapping edit and no step of its own.
        auto now = document().getTree().createCopy();
        // Tags::current is overwritten with the expected value before comparing, so a slot switch
        // made along the way does not count as a difference.
        now.setProperty (Tags::current, expected.getProperty (Tags::current), nullptr);
        return now.isEquivalentTo (expected);
    };
    for (int i = (int) std::size (actions); i > 0; --i)
    {
        // Flags are cleared before each undo, so only what that undo marks is seen. Any of slots 0
        // to 2 may be the marked one.
        clearChangedFlags();
        press (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 'z'));
        EXPECT_TRUE (same (states[(size_t) i - 1])) << "undo of " << actions[i - 1].name;
        EXPECT_TRUE (link().isChanged (0) || link().isChanged (1) || link().isChanged (2)) << "undo of " << actions[i - 1].name << " marks its slot";
    }
    // After ten undos nothing may remain. An action split into two steps would leave a step behind
    // or fail the description check above.
    EXPECT_FALSE (um.canUndo());
    for (int i = 1; i <= (int) std::size (actions); ++i)
    {
        press (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 'Z'));
        EXPECT_TRUE (same (states[(size_t) i])) << "redo of " << actions[i - 1].name;
    }
}

TEST_F (EditorHistoryTest, PasteGoesOnlyWhereItFits)
{
    chooseMode (1);
    auto& mixer = editor->getMixerSection();
    // Writes a MIDI CC mapping on channel 3 with the given value straight into a control's node.
    const auto setMidi = [this] (int cid, int value) {
        auto t = node (cid);
        t.setProperty (Tags::valueType, "midi", nullptr);
        t.setProperty (Tags::type, "cc", nullptr);
        t.setProperty (Tags::chan, 3, nullptr);
        t.setProperty (Tags::value, value, nullptr);
    };
    // The paste below expects 21, so knob(1) must show control 2 in the starting layer.
    setMidi (2, 21);
    click (knob (1));
    editor->copySelected();

    // Knob to knob, in another layer.
    click (mixer.layerBtns[3]);
    click (knob (5));
    const int target = knob (5).getControlId();
    editor->pasteOnSelected();
    // The target takes the copied value 21 but keeps its own id and its kind.
    EXPECT_EQ ((int) node (target).getProperty (Tags::value), 21);
    EXPECT_EQ ((int) node (target).getProperty (Tags::id), target);
    EXPECT_EQ (node (target).getProperty (Tags::kind).toString(), "knob");

    // Knob to a button, a fader: refused, with a reason.
    const struct { MappableButton* onto; const char* says; } refusals[] = {
        { &mixer.getMonButtons()[0], "can only be pasted onto a knob" },
        { &mixer.getFaderButton(), "can only be pasted onto a knob" },
        { &lcd (140), "can only be pasted onto a knob" },
    };
    // Each refusal must leave a message giving the reason and leave the target node equivalent to
    // its copy from before.
    for (const auto& r : refusals)
    {
        const auto before = node (r.onto->getControlId()).createCopy();
        click (*r.onto);
        editor->pasteOnSelected();
        EXPECT_TRUE (editor->getLastMessage().contains (r.says)) << editor->getLastMessage();
        EXPECT_TRUE (node (r.onto->getControlId()).isEquivalentTo (before));
    }

    // LCD button to LCD button: onto a follower it goes to the owner.
    click (lcd (108));
    // Locking 108 makes 140 one of its followers, so pasting onto 140 writes 108's node and leaves
    // 108's lockBy at 108.
    editor->doLock();
    click (lcd (150));
    editor->copySelected();
    click (lcd (140)); // follows 108
    editor->pasteOnSelected();
    const auto copied = node (150);
    EXPECT_EQ (node (108).getProperty (Tags::name), copied.getProperty (Tags::name));
    EXPECT_EQ ((int) node (108).getProperty (Tags::lockBy), 108) << "the lock stays";

    // Another slot in the same DAW takes it; a slot in another DAW does not.
    click (mixer.slotBtns[1]);
    // Slot 2 gets the same mode 1, so the clipboard fits there. Slot 3 gets mode 5, another DAW,
    // and the refusal names the DAW the clipboard was made for.
    chooseMode (1);
    click (lcd (120));
    editor->pasteOnSelected();
    EXPECT_EQ (node (120).getProperty (Tags::name), copied.getProperty (Tags::name));
    click (mixer.slotBtns[2]);
    chooseMode (5);
    click (lcd (120));
    editor->pasteOnSelected();
    EXPECT_TRUE (editor->getLastMessage().contains ("made for Bitwig")) << editor->getLastMessage();

    // A fixed HUI button takes nothing.
    chooseMode (3);
    click (lcd (111));
    editor->copySelected();
    click (lcd (112));
    editor->pasteOnSelected();
    EXPECT_TRUE (editor->getLastMessage().contains ("fixed function")) << editor->getLastMessage();
}

TEST_F (EditorHistoryTest, CopyingADawToAnotherSlotGivesItTheSameModeAndMapping)
{
    // Mode 4 and a renamed control 140 in slot 1 are copied to slot index 2. That slot's mode, its
    // child 3 and its button caption must all follow.
    chooseMode (4);
    node (140).setProperty (Tags::name, "Mine", nullptr);
    editor->copyDawToSlot (2);
    settle();
    EXPECT_EQ ((int) store().getModeOfSlot (2), 4);
    EXPECT_TRUE (store().getSlot (2).getChild (3).isEquivalentTo (store().getSlot (0).getChild (3)));
    EXPECT_EQ (editor->getMixerSection().slotBtns[2].getButtonText(), "Logic Pro");
}

TEST_F (EditorHistoryTest, ExportedSysexIsWhatKorvelCliEncodes)
{
    // The command-line program must exist; without it the test stops here.
    ASSERT_TRUE (korvel::test::cliProgram().existsAsFile());
    chooseMode (3);
    click (editor->getMixerSection().sendBtns[2]);
    node (120).setProperty (Tags::name, "EXPORT", nullptr);

    // The export writes to this path with .syx added, and that is the file compared below.
    const auto exported = core->folder.getChildFile ("slot1"); // no extension: ".syx" is added
    ASSERT_TRUE (editor->exportSysex (exported).wasOk());
    const auto mapping = core->folder.getChildFile ("mine.korvel");
    // The same document is saved as a mapping file, and the command line encodes its slot 0 into
    // cli.syx in the same folder. Exit code 0 is required before the files are compared.
    ASSERT_TRUE (document().saveToFile (mapping).wasOk());
    const auto r = korvel::test::runCli ({ "encode", "mine.korvel", "--slot", "0", "--out", "cli.syx" }, core->folder);
    ASSERT_EQ (r.exitCode, 0) << r.err;

    EXPECT_TRUE (korvel::test::sameFileBytes (exported.withFileExtension ("syx"), core->folder.getChildFile ("cli.syx"), 3000));
}

TEST_F (EditorHistoryTest, TitleAndStatusTellWhatWaitsToBeSent)
{
    // A slot with no mode has nothing waiting. Choosing mode 2 marks slot 1 as waiting, in both
    // the title's " *" and the status text.
    EXPECT_FALSE (editor->currentTitle().endsWith ("*")) << "a slot without a DAW waits for nothing";
    EXPECT_EQ (editor->getStatusText(), "No Dorna connected");
    chooseMode (2);
    EXPECT_TRUE (editor->currentTitle().endsWith (" *"));
    EXPECT_EQ (editor->getStatusText(), "No Dorna connected, waiting: slot 1");

    // Sent: the mark goes.
    link().markChanged (0);
    link().clearChanged (0);
    EXPECT_FALSE (editor->currentTitle().endsWith ("*"));
}

TEST_F (EditorHistoryTest, ARefusedSysexFileSaysWhyAndChangesNothing)
{
    chooseMode (3);
    // The tree copy and the cleared flags are what a refused import must leave untouched.
    const auto before = document().getTree().createCopy();
    const auto file = core->folder.getChildFile ("not.syx");
    ASSERT_TRUE (file.replaceWithText ("this is no SysEx"));
    clearChangedFlags();
    EXPECT_TRUE (editor->importSysex (file).failed());
    EXPECT_TRUE (editor->getLastMessage().startsWith ("Error: ")) << editor->getLastMessage();
    EXPECT_TRUE (document().getTree().isEquivalentTo (before));
    EXPECT_FALSE (link().isChanged (0));
}

TEST_F (EditorHistoryTest, FileChoosersOpenInTheFolderLastUsed)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // With no folder stored, the chooser starts in the documents folder, or in the home folder
    // when that is no directory.
    EXPECT_EQ (editor->chooserFolder(), documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    // Kept in the settings, for the next run too.
    const auto folder = core->folder.getChildFile ("mappings");
    ASSERT_TRUE (folder.createDirectory());
    // Stored under lastFolder. The editor is destroyed and the core reopened, so the new editor
    // can only find the folder in the saved settings.
    document().storeSetting ("lastFolder", folder.getFullPathName());
    EXPECT_EQ (editor->chooserFolder(), folder);
    editor.reset();
    core->reopen();
    editor = std::make_unique<MainComp> (core->document(), core->link(), 2054);
    EXPECT_EQ (editor->chooserFolder(), folder);

    // A folder that is gone is not offered.
    folder.deleteRecursively();
    // Once the folder is deleted, chooserFolder must return a different folder.
    EXPECT_NE (editor->chooserFolder(), folder);
}
