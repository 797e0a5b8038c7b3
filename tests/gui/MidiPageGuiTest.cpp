#include "support/MessagePump.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace NsDorna;

namespace
{
void pump (int ms = 50) { NsDorna::test::pump (ms); }

// The editor in its window, driven through the window's own mouse and key events.
class MidiPageGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<MainAppWindow> (mainWindowTitle(), shell.registry, [] {});
        pump();
        editor = test::pageOf (*window);
        ASSERT_NE (editor, nullptr);
        shell.core.store().getSlot (0).setProperty (Tags::current, 1, nullptr);
        editor->getSession().setSlot (0);
        pump();
    }

    void TearDown() override { window.reset(); }

    void mouse (juce::Component& c, juce::ModifierKeys buttons)
    {
        auto* peer = c.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = peer->globalToLocal (c.localPointToGlobal (c.getLocalBounds().getCentre()).toFloat());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    // Moves there, presses and releases the left button, letting the editor answer in between.
    void click (juce::Component& c)
    {
        mouse (c, {});
        pump (20);
        mouse (c, juce::ModifierKeys::leftButtonModifier);
        pump (20);
        mouse (c, {});
        pump (300);
    }

    void type (const juce::String& text)
    {
        auto* peer = editor->getPeer();
        for (auto ch : text)
        {
            peer->handleKeyPress (juce::KeyPress ((int) ch, {}, ch));
            pump (5);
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
    pump();
    click (pad (101));
    ASSERT_EQ (editor->getSession().selectedControl(), 101);
    auto& tabs = editor->getPageTabs();
    tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
    pump();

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
