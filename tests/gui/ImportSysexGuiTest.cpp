// "Import SysEx..." driven as a musician does it, through the X server: a right click, the menu's item
// chosen with the keys, the file chooser's name box clicked and a path typed.
#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace korvel;

using test::clickHandled;
using test::clickHandledAt;
using test::pumpUntil;
using test::topModal;
using test::xdotool;

TEST (ImportSysexGui, AChosenFileBecomesTheCurrentSlotAsOneStepAndGoesOut)
{
    KORVEL_NEED_XDOTOOL();

    test::ScratchShell shell;
    auto& document = shell.core.document();
    auto& link = shell.core.link();

    // A slot made elsewhere: slot 3 in Logic Pro with a named LCD button, exported as the Dorna gets it.
    document.getTree().getChild (2).setProperty (Tags::current, 4, nullptr);
    document.getStore().getControlOfSlot (140, 2).setProperty (Tags::name, "FROM SYX", nullptr);
    const auto file = shell.core.folder.getChildFile ("logic.syx");
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    ASSERT_TRUE (test::waitUntilOnScreen (window));
    auto* page = test::pageOf (window);
    ASSERT_NE (page, nullptr);
    page->getSession().setSlot (2);
    ASSERT_TRUE (page->exportSysex (file).wasOk());
    page->getSession().setSlot (0);
    test::settle (*page);
    const auto before = document.getTree().createCopy();
    for (int s = 0; s < 3; ++s)
        link.clearChanged (s);

    // The context menu, opened by a right click on the page, and its "Import SysEx..." chosen with
    // the keys: Down from the top, once for each item up to it (separators and disabled items are
    // passed over).
    juce::StringArray keys { "key", "--delay", "60" };
    {
        bool found = false;
        const auto menu = page->buildMenu();
        for (juce::PopupMenu::MenuItemIterator item (menu); ! found && item.next();)
        {
            if (! item.getItem().isSeparator && item.getItem().isEnabled)
                keys.add ("Down");
            found = item.getItem().commandManager != nullptr && item.getItem().itemID == EditorCommands::importSysex;
        }
        ASSERT_TRUE (found) << "the menu has Import SysEx...";
        keys.add ("Return");
    }
    window.toFront (true);
    ASSERT_TRUE (pumpUntil ([&] { return test::takesKeys (*page); })) << "the editor has the keys";
    ASSERT_TRUE (clickHandledAt (*page, { 760, 25 }, 3)); // the page's own background, right of the product picture
    ASSERT_TRUE (pumpUntil ([] { return topModal() != nullptr && test::isOnScreen (*topModal()); })) << "the menu is shown";
    ASSERT_TRUE (xdotool (keys));

    juce::FileChooserDialogBox* chooser = nullptr;
    ASSERT_TRUE (pumpUntil ([&] { return (chooser = dynamic_cast<juce::FileChooserDialogBox*> (topModal())) != nullptr; }, 10000));
    EXPECT_EQ (chooser->getName(), "Import SysEx");
    auto* nameBox = test::findChild<juce::TextEditor> (*chooser);
    ASSERT_NE (nameBox, nullptr);
    ASSERT_TRUE (test::waitUntilOnScreen (*chooser));
    ASSERT_TRUE (clickHandled (*nameBox, 1));
    ASSERT_TRUE (pumpUntil ([&] { return test::takesKeys (*nameBox); })) << "the name box has the keys";
    ASSERT_TRUE (xdotool ({ "key", "ctrl+a" }));
    ASSERT_TRUE (xdotool ({ "type", "--delay", "5", file.getFullPathName() }));
    ASSERT_TRUE (pumpUntil ([&] { return nameBox->getText() == file.getFullPathName(); })) << nameBox->getText();
    // The first Return goes to the file's folder and leaves its name in the box, the second opens it.
    ASSERT_TRUE (xdotool ({ "key", "Return" }));
    ASSERT_TRUE (pumpUntil ([&] { return topModal() != chooser || nameBox->getText() == file.getFileName(); }));
    if (topModal() == chooser)
    {
        ASSERT_TRUE (xdotool ({ "key", "Return" }));
    }

    ASSERT_TRUE (pumpUntil ([&] { return document.getModeOfSlot (0) == 4; }, 10000)) << page->getLastMessage();
    page->refreshNow();
    EXPECT_EQ (document.getStore().getControl (140).getProperty (Tags::name).toString(), "FROM SYX");
    EXPECT_EQ (page->buttonFor (140)->getLabelText(), "FROM SYX") << "the LCD button shows it";
    EXPECT_TRUE (link.isChanged (0)) << "it goes to the device";
    EXPECT_EQ (document.getUndoManager().getUndoDescription(), "Import SysEx");
    EXPECT_EQ (document.getSetting ("lastFolder"), file.getParentDirectory().getFullPathName()) << "the next chooser opens there";

    // One step back gives the slot as it was.
    ASSERT_TRUE (document.getUndoManager().undo());
    auto now = document.getTree().createCopy();
    now.setProperty (Tags::current, before.getProperty (Tags::current), nullptr);
    EXPECT_TRUE (now.isEquivalentTo (before));
}
