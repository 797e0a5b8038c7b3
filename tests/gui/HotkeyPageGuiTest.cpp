/*
 * Drives the editor's hotkey capture window for LCD button 101. The first test hands keys straight
 * to the window's peer; the second sends real key presses and a click through the X server with
 * xdotool and reads the result from a simulated Dorna on virtual MIDI ports. The fixture prepares
 * slot 0 and button 101, opens the main window and shows the HOTKEY page. Each test opens the
 * capture with the page's change button, presses keys, checks the window's message and count, and
 * closes it with Cancel or OK. TearDown closes any capture window a failed test left open before
 * destroying the main window.
 */
#include "editor/pages/KeyEntryWindow.h"
#include "ports/MidiPortsVirtual.h"
#include "sim/SimDorna.h"
#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace korvel;

namespace
{
using test::pumpPosted;
using test::pumpUntil;

// The editor in its window, the LCD button 101 selected on the HOTKEY tab.
class HotkeyPageGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto store = shell.core.store();
        // Slot 0's current is set to 2; the simulated device's held.mode == 2 check in the second
        // test expects this value.
        store.getSlot (0).setProperty (Tags::current, 2, nullptr);
        // Clears lockBy on 101, 117, 133, 149 and 165 (101 + 16 * k for k = 0..4).
        for (int k = 0; k < 5; ++k)
            store.getControl (101 + 16 * k).setProperty (Tags::lockBy, 0, nullptr);
        // The node starts without properties, so the Cancel check compares against an empty node
        // and the OK checks see only what the capture stored.
        clearProps (store.getControl (101));

        window = std::make_unique<MainAppWindow> (mainWindowTitle(), shell.registry, [] {});
        ASSERT_TRUE (test::waitUntilOnScreen (*window));
        main = test::pageOf (*window);
        ASSERT_NE (main, nullptr);
        main->getOuterTabs().setCurrentTabIndex (1);
        main->buttonFor (101)->triggerClick();
        // Selection goes through the message loop, so the test pumps until the session reports 101
        // before it switches the page tab.
        ASSERT_TRUE (pumpUntil ([&] { return main->getSession().selectedControl() == 101; }));
        main->getPageTabs().setCurrentTabIndex (1);
        ASSERT_TRUE (pumpUntil ([&] { return page().isShowing(); }));
    }

    void TearDown() override
    {
        if (window == nullptr)
            return;
        // A test that stopped early may leave the capture modal; ending its modal state and
        // waiting for the page to drop it keeps it from outliving the main window.
        if (auto* w = page().getKeyEntryWindow())
        {
            w->exitModalState (0);
            EXPECT_TRUE (closed());
        }
        window.reset();
        // Runs the messages posted while the window was destroyed, so none reach the next test.
        EXPECT_TRUE (pumpPosted());
    }

    HotkeyPage& page() { return main->getHotkeyPage(); }

    test::ScratchShell shell;
    juce::ValueTree node() { return shell.core.store().getControl (101); }

    // The capture window, modal and taking the keys (from the X server too, for `realKeys`).
    KeyEntryWindow* openCapture (bool realKeys = false)
    {
        page().changeBtn.triggerClick();
        // Waits up to 15000 ms. With realKeys, xdotool's keys reach only the window that the X
        // server shows and gives focus to, so those two conditions are added.
        const bool shown = pumpUntil ([&] {
            auto* w = page().getKeyEntryWindow();
            return w != nullptr && w->isShowing() && w->hasKeyboardFocus (true) && w->isCurrentlyModal()
                   && (! realKeys || (test::isOnScreen (*w) && test::takesKeys (*w)));
        }, 15000);
        EXPECT_TRUE (shown);
        return page().getKeyEntryWindow();
    }

    // A key as the window system hands it to the window, modifiers held.
    static void press (KeyEntryWindow& w, int keyCode, juce::ModifierKeys mods = {})
    {
        // The modifiers are set globally just for this press and then reset, so a later press does
        // not inherit them.
        juce::ModifierKeys::currentModifiers = mods;
        // Key codes below ' ' carry no character. For 'c' the character passed is 'c'.
        const bool typesACharacter = keyCode >= ' ' && keyCode < 0xffff;
        w.getPeer()->handleKeyPress (keyCode, typesACharacter ? (juce::juce_wchar) keyCode : 0);
        juce::ModifierKeys::currentModifiers = {};
        // The window updates its message and count through posted messages, so these run before
        // the caller checks anything.
        EXPECT_TRUE (pumpPosted());
    }

    static juce::TextButton* buttonOf (KeyEntryWindow& w, const juce::String& text)
    {
        // Only direct children are searched. A button that is missing gives nullptr.
        for (auto* c : w.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (c); b != nullptr && b->getButtonText() == text)
                return b;
        return nullptr;
    }

    bool closed() { return pumpUntil ([&] { return page().getKeyEntryWindow() == nullptr; }); }

    std::unique_ptr<MainAppWindow> window;
    MainComp* main = nullptr;
};
} // namespace

TEST_F (HotkeyPageGui, TheWindowTakesEveryKeyAndOnlyItsButtonsCloseIt)
{
    const auto before = node().createCopy();
    auto* w = openCapture();
    ASSERT_NE (w, nullptr);
    EXPECT_EQ (w->getName(), "New hotkey");
    EXPECT_EQ (w->getMessage(), "Please press your key combinations now...");
    for (auto* text : { "OK", "Cancel" })
    {
        auto* b = buttonOf (*w, text);
        ASSERT_NE (b, nullptr) << text;
        // The buttons do not take keyboard focus, so Return or Space reach the capture window as
        // keys to record instead of pressing a button.
        EXPECT_FALSE (b->getWantsKeyboardFocus()) << text;
    }

    // Escape, Return and Tab are keys to record like any other.
    press (*w, juce::KeyPress::escapeKey);
    press (*w, juce::KeyPress::returnKey);
    press (*w, juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (page().getKeyEntryWindow(), w);
    EXPECT_TRUE (w->isCurrentlyModal());
    EXPECT_EQ (w->getMessage(), "ESCAPE, RETURN, SHIFT + TAB");
    EXPECT_EQ (w->count, 3);

    // A fourth press starts again.
    press (*w, 'c');
    EXPECT_EQ (w->getMessage(), "C");
    EXPECT_EQ (w->count, 1);
    // Restarting clears the later slots instead of keeping the earlier presses.
    EXPECT_FALSE (w->keys[1].isValid());
    EXPECT_FALSE (w->keys[2].isValid());

    // A key the Dorna has not is refused where it is pressed.
    press (*w, 0xe9);
    // A refused key leaves the count as it was and only adds an error line below the recorded
    // keys.
    EXPECT_EQ (w->count, 1);
    EXPECT_TRUE (w->getMessage().startsWith ("C\n")) << w->getMessage();
    EXPECT_TRUE (w->getMessage().contains (juce::String::charToString (0xe9))) << w->getMessage();
    EXPECT_TRUE (w->getMessage().contains ("is not a key the Dorna can send")) << w->getMessage();

    // Cancel stores nothing.
    buttonOf (*w, "Cancel")->triggerClick();
    ASSERT_TRUE (closed());
    // Compared with the copy taken before the capture opened.
    EXPECT_TRUE (node().isEquivalentTo (before));

    // OK stores.
    w = openCapture();
    ASSERT_NE (w, nullptr);
    // A new capture window starts empty, even though the last one recorded "C".
    EXPECT_EQ (w->count, 0);
    press (*w, 'a', juce::ModifierKeys::ctrlModifier);
    press (*w, '!', juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (w->getMessage(), "CTRL + A, SHIFT + !");
    buttonOf (*w, "OK")->triggerClick();
    ASSERT_TRUE (closed());
    EXPECT_EQ (node().getProperty (Tags::valueType).toString(), "hotkey");
    EXPECT_EQ ((int) node().getProperty (Tags::ctrl), 1);
    EXPECT_EQ ((int) node().getProperty (Tags::key), 4);
    // "!" is stored as shift plus key code 30, which the label later shows as "SHIFT+1".
    EXPECT_EQ ((int) node().getProperty (Tags::shift2), 1);
    EXPECT_EQ ((int) node().getProperty (Tags::key2), 30);
    EXPECT_EQ ((int) node().getProperty (Tags::key3), 0);
    // The views follow in the editor's one refresh.
    test::settle (*main);
    EXPECT_EQ (page().currKeyLabel.getText(), "CTRL+A\nSHIFT+1\n");
    // Each combination is shortened to modifier letters and its key, with spaces between
    // combinations: ctrl+a gives "cA" and shift+1 gives "s1".
    EXPECT_EQ (main->buttonFor (101)->getButtonText(), "cA s1");
}

// Real key presses through the X server, a real click on "OK", and the result on a simulated Dorna.
TEST_F (HotkeyPageGui, RealKeysMakeAHotkeyThatReachesTheDornaByteExact)
{
    KORVEL_NEED_XDOTOOL();

    // The ports switch to virtual before the simulated device starts on them.
    shell.core.midiPorts.useVirtualPorts();
    auto dorna = sim::SimDorna::startOnVirtualPorts (shell.core.midiPorts);
    auto& link = shell.core.link();
    link.start(); // as the application does once its window shows

    auto* w = openCapture (true);
    ASSERT_NE (w, nullptr);
    juce::ChildProcess keys;
    // Six combinations 40 ms apart make the count go 1, 2, 3, 1, 2, 3, so only the last three
    // remain.
    ASSERT_TRUE (keys.start (juce::StringArray { "xdotool", "key", "--delay", "40", "Escape", "Return", "ctrl+a", "shift+1",
                                                 "alt+Prior", "ctrl+shift+z" }));
    ASSERT_TRUE (keys.waitForProcessToFinish (10000));
    // The fourth press started the recording again.
    ASSERT_TRUE (pumpUntil ([&] { return w->count == 3 && w->getMessage() == "SHIFT + !, ALT + PAGE UP, CTRL + SHIFT + Z"; }))
        << w->getMessage();

    // The position is relative to the capture window, because buttonOf looks only at its direct
    // children and xdotool's --window moves relative to that X window.
    const auto ok = buttonOf (*w, "OK")->getBounds().getCentre();
    // The native handle, written in decimal, is the X window id that xdotool expects.
    const auto xWindow = juce::String ((juce::uint64) (juce::pointer_sized_uint) w->getPeer()->getNativeHandle());
    juce::ChildProcess click;
    ASSERT_TRUE (click.start (juce::StringArray { "xdotool", "mousemove", "--window", xWindow, juce::String (ok.x),
                                                  juce::String (ok.y), "click", "1" }));
    ASSERT_TRUE (click.waitForProcessToFinish (10000));
    ASSERT_TRUE (closed());

    // Record 0 is LCD button 101: 0x40 | modifiers (ctrl 1, shift 2, alt 4) and the key code of each
    // combination, b1 as two nibbles on the wire; its LCD text behind its marker byte.
    const juce::uint8 record[8] = { 0x42, 0x01, 0x0E, 0x44, 0x4B, 0x43, 0x1D, 0x00 };
    // The marker byte comes first, then the shortened combinations padded with spaces.
    const juce::String text = juce::String::charToString (6) + "s1 aP csZ       ";
    const auto deviceHasIt = [&] {
        const auto held = dorna->getSlot (0);
        // Done only when the link reports slot 0 as sent and the device holds mode 2 with the
        // first 8 mapping bytes matching.
        return link.getSlotState (0).phase == DeviceLink::SlotPhase::sent && held.mode == 2
               && held.mappingBlock.getSize() >= 8 && std::memcmp (held.mappingBlock.getData(), record, 8) == 0;
    };
    EXPECT_TRUE (pumpUntil (deviceHasIt, 20000));
    const auto held = dorna->getSlot (0);
    ASSERT_GE (held.mappingBlock.getSize(), 8u);
    // Compared as memory blocks so that a mismatch prints both sides.
    EXPECT_EQ (juce::MemoryBlock (held.mappingBlock.getData(), 8), juce::MemoryBlock (record, 8));
    EXPECT_EQ (held.textAt (0), text);
    EXPECT_EQ (dorna->getMalformedCount(), 0);

    // The window goes first and its posted messages run before the simulated device is destroyed.
    window.reset();
    EXPECT_TRUE (pumpPosted());
    dorna.reset();
}
