// An undo or redo shows what it changed, wherever the musician is looking, and names it; menus and
// undo names say what they act on.
#include "MidiPageFixture.h"

using namespace korvel;

namespace
{
constexpr int bitwig = 1;

class UndoInViewTest : public test::MidiPageFixture
{
protected:
    EditorSession& session() { return main->getSession(); }

    // An edit of these controls as the pages make one: through the editor's one path, one step.
    void edit (juce::Array<int> cids, const juce::Identifier& property, const juce::var& value)
    {
        main->getContext().editEach (cids, "Set", [&] (juce::ValueTree& next, int, int) {
            next.setProperty (property, value, nullptr);
            return true;
        });
        settle();
    }

    // Looks elsewhere: another slot, layer, track, tab and control.
    void lookElsewhere()
    {
        session().setSlot (1);
        session().setLayer (5);
        session().setTrack (8);
        main->getOuterTabs().setCurrentTabIndex (main->getOuterTabs().getCurrentTabIndex() == 0 ? 1 : 0);
        session().select (2);
        settle();
    }

    juce::String commandName (juce::CommandID id)
    {
        juce::ApplicationCommandInfo info (id);
        main->getCommandInfo (id, info);
        return info.shortName;
    }
};
} // namespace

TEST_F (UndoInViewTest, UndoAndRedoBringTheChangeIntoViewAndNameIt)
{
    const struct
    {
        std::vector<int> cids;
        juce::Identifier property;
        juce::var value;
        int layer, track, tab; // what must show it (-1: whatever it was)
        const char* named;
    } cases[] = {
        { { 55 }, Tags::chan, 9, 3, -1, 0, "channel of knob 19, slot 1" },       // a knob of layer 3
        { { 46 }, Tags::chan, 9, 2, -1, 0, "channel of mon 10, slot 1" },        // a MON button of layer 2
        { { 23 }, Tags::chan, 11, -1, 4, 0, "channel of fader 5, slot 1" },      // the fader of track 5
        { { 32 }, Tags::chan, 3, -1, 4, 0, "channel of touch 5, slot 1" },       // its touch key
        { { 130 }, Tags::name, "UNDO ME", -1, -1, 1, "name of lcd 130, slot 1" }, // an LCD button
        { { 1, 2, 3 }, Tags::chan, 7, 1, -1, 0, "channel of 3 knobs, slot 1" },   // several: all selected again
    };
    for (const auto& c : cases)
    {
        session().setSlot (0);
        setMode (bitwig);
        const juce::Array<int> cids (c.cids.data(), (int) c.cids.size());
        edit (cids, c.property, c.value);

        for (const bool redo : { false, true })
        {
            lookElsewhere();
            ASSERT_TRUE (main->invoke (redo ? EditorCommands::redo : EditorCommands::undo));
            settle();
            const auto step = juce::String (redo ? "redo of " : "undo of ") + c.named;
            EXPECT_EQ (node (c.cids[0])[c.property] == c.value, redo) << step;
            EXPECT_EQ (session().slot(), 0) << step;
            EXPECT_EQ (session().selectionInReadingOrder(), cids) << step;
            if (c.layer > 0)
                EXPECT_EQ (session().layer(), c.layer) << step;
            if (c.track >= 0)
                EXPECT_EQ (session().track(), c.track) << step;
            EXPECT_EQ (main->getOuterTabs().getCurrentTabIndex(), c.tab) << step;
            for (int cid : c.cids)
                EXPECT_TRUE (main->buttonFor (cid) != nullptr && main->buttonFor (cid)->getToggleState()) << step << ": control " << cid << " shown selected";
            EXPECT_TRUE (main->getStatusText().startsWith (juce::String (redo ? "Redid: " : "Undid: ") + c.named)) << step << ": " << main->getStatusText();
        }
    }
}

TEST_F (UndoInViewTest, AnUndoOfAnotherDawOfTheSlotIsNamedWithoutShowingWhatCannotBeShown)
{
    setMode (bitwig);
    edit ({ 4 }, Tags::chan, 12);
    // The slot has another DAW now: its controls are another DAW's, so the edit cannot be shown.
    setMode (2);
    session().select (7);
    settle();
    ASSERT_TRUE (main->invoke (EditorCommands::undo)); // the DAW's change, made without undo, is not undone
    settle();
    EXPECT_EQ (session().selection(), juce::Array<int> ({ 7 }));
    EXPECT_TRUE (main->getStatusText().startsWith ("Undid: channel of knob 4, slot 1")) << main->getStatusText();
}

TEST_F (UndoInViewTest, CtrlYRedoesAsCtrlShiftZDoes)
{
    setMode (bitwig);
    edit ({ 5 }, Tags::chan, 4);
    for (const auto& key : { juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 'y'),
                             juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 'Z') })
    {
        ASSERT_TRUE (main->getCommandManager().getKeyMappings()->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 'z'), main.get()));
        ASSERT_TRUE (test::pumpUntil ([&] { return ! node (5)[Tags::chan].equals (4); }));
        ASSERT_TRUE (main->getCommandManager().getKeyMappings()->keyPressed (key, main.get())) << key.getTextDescription();
        EXPECT_TRUE (test::pumpUntil ([&] { return node (5)[Tags::chan].equals (4); })) << key.getTextDescription();
    }
}

TEST_F (UndoInViewTest, MenuTextsSayWhatTheyActOn)
{
    setMode (bitwig);
    const struct
    {
        std::vector<int> selected;
        const char* clear;
        const char* reset;
    } cases[] = {
        { { 3 }, "Clear current button (knob 3)", "Reset to factory (knob 3)" },
        { { 1, 2, 3, 4, 5, 6, 7, 8 }, "Clear current button (8 knobs)", "Reset to factory (8 knobs)" },
        { { 101, 117 }, "Clear current button (2 LCD buttons)", "Reset to factory (2 LCD buttons)" },
        { { 207 }, "Clear current button (side 1)", "Reset to factory (side 1)" },
    };
    for (const auto& c : cases)
    {
        session().select (c.selected[0]);
        for (size_t i = 1; i < c.selected.size(); ++i)
            session().toggle (c.selected[i]);
        settle();
        EXPECT_EQ (commandName (EditorCommands::clearButton), c.clear);
        EXPECT_EQ (commandName (EditorCommands::resetControls), c.reset);
    }
    // The whole DAW's reset says so, and asks before it acts (here, without a display, it only asks).
    EXPECT_EQ (commandName (EditorCommands::resetToDefault), "Reset to default (whole DAW)...");
    edit ({ 6 }, Tags::chan, 14);
    ASSERT_TRUE (main->invoke (EditorCommands::resetToDefault));
    settle();
    EXPECT_TRUE (main->getLastMessage().startsWith ("Reset Bitwig in slot 1 to the factory mapping?")) << main->getLastMessage();
    EXPECT_TRUE (node (6)[Tags::chan].equals (14)) << "nothing is reset before the musician says so";
}
