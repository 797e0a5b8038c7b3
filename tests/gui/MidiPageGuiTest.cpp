#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
// The editor in its window, driven through the window's own mouse and key events.
class MidiPageGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KORVEL_NEED_XDOTOOL();
        window = std::make_unique<MainAppWindow> (mainWindowTitle(), shell.registry, [] {});
        ASSERT_TRUE (test::waitUntilOnScreen (*window));
        editor = test::pageOf (*window);
        ASSERT_NE (editor, nullptr);
        shell.core.store().getSlot (0).setProperty (Tags::current, 1, nullptr);
        editor->getSession().setSlot (0);
        test::settle (*editor);
    }

    void TearDown() override { window.reset(); }


    // A real click of the left button in the middle of the component, through the X server, then the
    // editor's answer.
    void click (juce::Component& c)
    {
        ASSERT_TRUE (test::clickHandled (c));
        test::settle (*editor);
    }

    void type (const juce::String& text)
    {
        auto* peer = editor->getPeer();
        for (auto ch : text)
        {
            peer->handleKeyPress (juce::KeyPress ((int) ch, {}, ch));
            ASSERT_TRUE (test::pumpPosted());
        }
    }

    MappableButton& pad (int cid) { return *editor->buttonFor (cid); }
    juce::ValueTree node (int cid) { return shell.core.store().getControl (cid); }

    test::ScratchShell shell;
    std::unique_ptr<MainAppWindow> window;
    MainComp* editor = nullptr;
};
} // namespace

TEST_F (MidiPageGui, ANameTypedStaysWithItsPadWhenAnotherPadIsClicked)
{
    for (int cid : { 101, 102 })
    {
        auto t = node (cid);
        clearProps (t);
        t.setProperty (Tags::valueType, "midi", nullptr);
        t.setProperty (Tags::type, "note", nullptr);
        t.setProperty (Tags::chan, 1, nullptr);
        t.setProperty (Tags::value, 60 + cid - 101, nullptr);
        t.setProperty (Tags::name, "", nullptr);
    }
    editor->getOuterTabs().setCurrentTabIndex (1);
    ASSERT_TRUE (korvel::test::pumpUntil ([&] { return pad (101).isShowing() && test::isOnScreen (*window); }));
    click (pad (101));
    ASSERT_EQ (editor->getSession().selectedControl(), 101);
    auto& tabs = editor->getPageTabs();
    tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
    test::settle (*editor);

    auto& page = editor->getMidiPage();
    ASSERT_TRUE (page.nameEditor.isShowing());
    click (page.nameEditor);
    ASSERT_NE (page.nameEditor.getCurrentTextEditor(), nullptr);
    // Too many characters, one of them not printable ASCII: the first sixteen printable ones are kept.
    type (juce::String::fromUTF8 ("Kick \xc3\xa9" "drum 12345678"));
    click (pad (102));

    EXPECT_EQ (node (101)[Tags::name].toString(), "Kick drum 123456");
    EXPECT_EQ (node (102)[Tags::name].toString(), "");
    // The pad clicked is the one being edited.
    EXPECT_EQ (editor->getSession().selectedControl(), 102);
    EXPECT_TRUE (pad (102).getToggleState());
    EXPECT_FALSE (pad (101).getToggleState());
    EXPECT_EQ (page.nameEditor.getText(), "");
    EXPECT_EQ (pad (101).getButtonText(), "Kick drum 123456");
}
