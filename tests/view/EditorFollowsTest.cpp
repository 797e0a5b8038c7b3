// Every view shows the document after an edit made anywhere: on one page, by undo or redo, by a file,
// from the context menu, or by code that changes the document without the editor. The oracle is a
// page built afresh on the same document and session: what it shows is what every view must show.
#include "document/MappingFile.h"
#include "editor/surface/MappableDragButton.h"
#include "support/EditorFixture.h"

using namespace korvel;

namespace
{
// Everything a musician can read off the page.
juce::StringArray shownBy (MainComp& page)
{
    // Each line records what the musician can read off one widget: its text, whether it is
    // toggled, disabled or hidden, and its tooltip. The same order is used for the editor and the
    // fresh page, so two lists can be compared index by index.
    juce::StringArray lines;
    // For example, an enabled, visible, toggled slot button captioned 1 with an empty tooltip
    // gives "slot 0: 1 [on] tip ".
    const auto button = [&lines] (const juce::String& what, juce::Button& b) {
        lines.add (what + ": " + b.getButtonText() + (b.getToggleState() ? " [on]" : "") + (b.isEnabled() ? "" : " [off]")
                   + (b.isVisible() ? "" : " [hidden]") + " tip " + b.getTooltip());
    };
    auto& mixer = page.getMixerSection();
    // Mapping buttons are listed by control id and label text, not by button caption, and their
    // visibility is not recorded.
    for (auto* b : mixer.controlButtons())
        lines.add ("control " + juce::String (b->getControlId()) + ": " + b->getLabelText() + (b->getToggleState() ? " [on]" : "")
                   + (b->isEnabled() ? "" : " [off]") + " tip " + b->getTooltip());
    // Three slot and three send buttons, then five layer buttons, all indexed from zero.
    for (int i = 0; i < 3; ++i)
    {
        button ("slot " + juce::String (i), mixer.slotBtns[(size_t) i]);
        button ("send " + juce::String (i), mixer.sendBtns[(size_t) i]);
    }
    for (int i = 0; i < 5; ++i)
        button ("layer " + juce::String (i), mixer.layerBtns[(size_t) i]);
    // Every LCD control id from firstLcdCid to lastLcdCid inclusive. buttonFor is dereferenced, so
    // it must give a button for each id in that range.
    for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
        button ("lcd " + juce::String (cid), *page.buttonFor (cid));
    lines.add ("daw label: " + page.getFuncSection().getDawLabel().getText());

    auto& func = page.getFuncPage();
    lines.add ("mode box: " + func.getModeBox().getText());
    for (int i = 0; i < FuncLayer::numBtns; ++i)
        button ("function " + juce::String (i), func.getLayer().getFuncButton (i));

    auto& midi = page.getMidiPage();
    // Each MIDI box also records its item count, so a view with the right selection but a stale
    // item list still differs.
    for (auto* box : { &midi.typeBox, &midi.chanBox, &midi.valueBox, &midi.rotaBox })
        lines.add ("midi box: " + box->getText() + (box->isEnabled() ? "" : " [off]") + (box->isVisible() ? "" : " [hidden]")
                   + " of " + juce::String (box->getNumItems()));
    for (auto* label : { &midi.typeLabel, &midi.chanLabel, &midi.valueLabel, &midi.nameEditor })
        lines.add ("midi label: " + label->getText() + (label->isEnabled() ? "" : " [off]") + (label->isVisible() ? "" : " [hidden]"));
    lines.add ("midi hint: " + midi.getHint());

    auto& hotkey = page.getHotkeyPage();
    for (auto* label : { &hotkey.nameEditor, &hotkey.currKeyLabel })
        lines.add ("hotkey: " + label->getText() + (label->isEnabled() ? "" : " [off]") + (label->isVisible() ? "" : " [hidden]"));
    button ("change", hotkey.changeBtn);

    // The tab names joined with commas catch a page that shows the wrong number or order of tabs.
    lines.add ("page tabs: " + page.getPageTabs().getTabNames().joinIntoString (","));
    button ("lock", page.getLockButton());
    // An undo's note is the editor's own, which a page made afresh has not: the rest must agree.
    auto status = page.getStatusText();
    // Only the text after the first "; " is kept. For example, "Undid: X; rest" becomes "rest", so
    // that the undo note the fresh page lacks does not count as a difference.
    if (status.startsWith ("Undid: ") || status.startsWith ("Redid: "))
        status = status.fromFirstOccurrenceOf ("; ", false, false);
    lines.add ("status: " + status);
    return lines;
}

// Extends test::EditorFixture, which supplies editor, core, session, settle and the click helpers,
// with the oracle page and a hotkey-recording helper.
class EditorFollowsTest : public test::EditorFixture
{
protected:
    // What a page made now, on the same document and in the same session, shows.
    juce::StringArray freshlyShown()
    {
        // The page is built on the same document and link as the editor, with the same 2054 that
        // EditorHistoryTest passes to a new editor, so it reads the very state under test.
        MainComp fresh (core->document(), core->link(), 2054);
        fresh.setSize (850, 720);
        auto& s = fresh.getSession();
        // The session belongs to the page, so layer, track and each selected control are copied
        // from the editor's session. Without this the fresh page would show its own session's
        // layer, track and selection.
        s.setLayer (session().layer());
        s.setTrack (session().track());
        for (int cid : session().selection())
            s.toggle (cid);
        // Every view is also refreshed by hand. A view that the dispatch forgets is still current
        // here, so the oracle shows the document even where the editor does not.
        fresh.refreshNow();
        // Each view asked directly, so that the oracle does not lean on the dispatch under test.
        fresh.getMixerSection().refresh();
        fresh.getFuncSection().refresh();
        fresh.getFuncPage().refresh();
        fresh.getMidiPage().refresh();
        fresh.getHotkeyPage().refresh();
        return shownBy (fresh);
    }

    void expectInStep (const juce::String& edit)
    {
        // Posted updates are run first, so a refresh that arrives asynchronously is in place
        // before the comparison.
        settle();
        const auto now = shownBy (*editor);
        const auto expected = freshlyShown();
        // The sizes must match before lines are compared by position. ASSERT_EQ returns from this
        // helper only, and the test loop goes on to the next edit.
        ASSERT_EQ (now.size(), expected.size()) << edit;
        int differences = 0;
        // At most five differing lines are reported per edit, so one broken edit does not flood
        // the output.
        for (int i = 0; i < now.size() && differences < 5; ++i)
            if (now[i] != expected[i])
            {
                ++differences;
                ADD_FAILURE() << "after " << edit << ": shows \"" << now[i] << "\" instead of \"" << expected[i] << "\"";
            }
    }

    // The capture window's "OK" with these keys, as the hotkey page gets it.
    void recordHotkey (std::initializer_list<juce::KeyPress> keys)
    {
        // Fills a KeyCapture as the capture window would on OK: the value type is hotkey and the
        // keys are placed from index 0 in the order given.
        KeyCapture capture;
        capture.lastValueType = CtlValueType::hotkey;
        int i = 0;
        for (const auto& k : keys)
            capture.lastKeys[(size_t) i++] = k;
        // keysEntered is called directly with 1, with no window in between.
        editor->getHotkeyPage().keysEntered (1, capture);
    }

};
} // namespace

// The edits run in this order on one editor and build on each other, so moving one changes what
// the later ones act on. After each edit every view must match a freshly built page.
TEST_F (EditorFollowsTest, EveryKindOfEditShowsOnEveryView)
{
    // Slot 1 gets mode 2 first, so the edits have a DAW whose mapping they can change.
    chooseMode (2);
    const auto otherFile = core->folder.getChildFile ("other.korvel");
    {
        // A default state with current set to 5 on child 0 and one control renamed, written as the
        // file that LOAD FILE reads later.
        auto other = CtlStore().getState();
        other.getChild (0).setProperty (Tags::current, 5, nullptr);
        other.getChild (0).getChild (4).getChild (140).setProperty (Tags::name, "FROM FILE", nullptr);
        ASSERT_TRUE (MappingFile::write (other, otherFile).wasOk());
    }
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    // A slot of another DAW as a .syx file, from slot 3.
    const auto syxFile = core->folder.getChildFile ("slot.syx");
    // Slot 3 (index 2) gets current 11 and becomes the session slot only for the export. Slot 1 is
    // current again before any edit runs.
    document().getTree().getChild (2).setProperty (Tags::current, 11, nullptr);
    session().setSlot (2);
    ASSERT_TRUE (editor->exportSysex (syxFile).wasOk());
    session().setSlot (0);

    // The name is what a failure report shows; the lambda performs the edit.
    const struct
    {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        // The musician's case: a function shown on the MIDI page, then a hotkey recorded on the HOTKEY page.
        { "a control with a function selected", [&] { click (lcd (141)); } },
        { "a hotkey recorded on the HOTKEY page", [&] { recordHotkey ({ juce::KeyPress ('a', ctrl, 'a') }); } },
        { "a function given on the FUNCTION page", [&] { click (lcd (142)); settle(); click (*freeFunction (true)); } },
        { "a MIDI type chosen on the MIDI page", [&] { click (knob (2)); editor->getMidiPage().typeBox.setSelectedItemIndex (1, juce::sendNotificationSync); } },
        { "a name typed on the MIDI page", [&] { click (lcd (143)); editor->getMidiPage().nameEditor.setText ("TYPED", juce::sendNotificationSync); } },
        { "a name typed on the HOTKEY page", [&] { click (lcd (144)); editor->getHotkeyPage().nameEditor.setText ("NAMED", juce::sendNotificationSync); } },
        { "undo", [&] {
             // Command+Z undoes the previous edit. The status must then start with the editor's
             // own "Undid: " note, which shownBy strips before comparing.
             press (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 'z'));
             settle();
             EXPECT_TRUE (editor->getStatusText().startsWith ("Undid: ")) << editor->getStatusText();
         } },
        { "redo", [&] {
             // Shift+Command+Z redoes that edit, and the status starts with "Redid: ".
             press (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 'Z'));
             settle();
             EXPECT_TRUE (editor->getStatusText().startsWith ("Redid: ")) << editor->getStatusText();
         } },
        { "LOCK", [&] { click (lcd (145)); editor->doLock(); } },
        { "a swap by dragging", [&] { swapValueTreeOfMappable (editor->getContext(), 101, 146); } },
        { "paste", [&] { click (lcd (141)); editor->copySelected(); click (lcd (147)); editor->pasteOnSelected(); } },
        { "Clear current button", [&] { click (lcd (148)); editor->clearCurrentButton(); } },
        { "a send flag", [&] { click (editor->getMixerSection().sendBtns[2]); } },
        { "Copy this DAW to slot 2", [&] { editor->copyDawToSlot (1); } },
        { "another slot", [&] { click (editor->getMixerSection().slotBtns[1]); } },
        { "a DAW chosen on the FUNCTION page", [&] { chooseMode (6); } },
        { "another knob layer", [&] { click (editor->getMixerSection().layerBtns[3]); } },
        { "LOAD FILE", [&] { editor->loadFile (otherFile); } },
        { "Import SysEx", [&] { editor->importSysex (syxFile); } },
        { "Reset to default", [&] { editor->resetToDefault(); } },
        { "Remove this DAW", [&] { editor->removeThisDaw(); } },
        { "an edit of the document from outside the editor", [&] {
             // Written straight into the tree and the store without the editor, so only the
             // editor's listening to the document can bring its views in step.
             document().getTree().getChild (0).setProperty (Tags::current, 4, nullptr);
             document().getStore().getControlOfSlot (150, 0).setProperty (Tags::name, "OUTSIDE", nullptr);
         } },
        { "a tree replaced by the document", [&] {
             // A whole new default state with current 9 replaces the tree, so views holding nodes
             // of the old tree must pick up the new ones.
             auto replaced = CtlStore().getState();
             replaced.getChild (0).setProperty (Tags::current, 9, nullptr);
             document().replaceTree (replaced, true);
         } },
    };
    for (const auto& e : edits)
    {
        // Each edit is checked before the next one runs, so a failure is reported under the name
        // of the edit that caused it.
        e.edit();
        expectInStep (e.name);
    }
}
