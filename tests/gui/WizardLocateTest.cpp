// "Locate..." in the firmware wizard: its chooser opens at the tool in use, else in the home folder
// (it opened in the working folder, "/" for an editor started from a menu), and the tool chosen is
// confirmed at once: the one the upgrade now uses, or why it is not.
#include "support/ScratchFolder.h"
#include "support/Environment.h"
#include "support/FirmwareTestSupport.h"
#include "support/MessagePump.h"
#include "support/RealInput.h"

#include "editor/wizard/FirmwareUpgrade.h"
#include "editor/wizard/FirmwareUpgradeComponent.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::pumpUntil;

namespace
{
class WizardLocate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test::makeScratchFolder ("korvel-locate");
        ASSERT_TRUE (folder.getChildFile ("tools").createDirectory().wasOk());
        tool = folder.getChildFile ("tools").getChildFile ("blhost");
        ASSERT_TRUE (tool.replaceWithText ("#!/bin/sh\n"));
        previousTool = juce::SystemStats::getEnvironmentVariable (toolEnvironmentVariable, {});
        korvel::test::clearEnvironment (toolEnvironmentVariable);
        // Somewhere that is neither home nor the tool's folder.
        previousFolder = juce::File::getCurrentWorkingDirectory();
        folder.setAsCurrentWorkingDirectory();
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        EXPECT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        EXPECT_TRUE (korvel::test::pumpPosted());
        previousFolder.setAsCurrentWorkingDirectory();
        if (previousTool.isNotEmpty())
            korvel::test::setEnvironment (toolEnvironmentVariable, previousTool.toRawUTF8());
        folder.deleteRecursively();
    }

    FirmwareUpgradeComponent* open()
    {
        auto content = std::make_unique<FirmwareUpgradeComponent> (midiPorts, 2054, false, nullptr, UpgradeSession::Options { {}, store });
        content->setUseDesktopChooser (false);
        FirmwareUpgrade::showWizard (std::move (content), wizards, nullptr);
        return wizards.get();
    }

    // Clicks "Locate..." and waits for the chooser's box.
    juce::FileBrowserComponent* locate (FirmwareUpgradeComponent& wizard)
    {
        wizard.getLocateButton().triggerClick();
        if (! pumpUntil ([&] { return wizard.getFileChoice() != nullptr && wizard.getFileChoice()->getBox() != nullptr; }))
            return nullptr;
        return wizard.getFileChoice()->getBrowser();
    }

    static juce::AlertWindow* box() { return dynamic_cast<juce::AlertWindow*> (korvel::test::topModal()); }

    juce::File folder, tool, previousFolder;
    juce::String previousTool;
    ports::MidiPorts midiPorts;
    FirmwareUpgrade::WizardHolder wizards; // after the ports: an open wizard goes first
    std::shared_ptr<korvel::test::RememberedTool> store = std::make_shared<korvel::test::RememberedTool>();
};
} // namespace

TEST_F (WizardLocate, OpensAtTheToolInUseOrHomeAndConfirmsTheChoice)
{
    EXPECT_EQ (FirmwareUpgradeComponent::locateStart (tool.getFullPathName()), tool);
    for (const auto& none : { juce::String(), juce::String ("blhost"), folder.getChildFile ("gone/blhost").getFullPathName() })
        EXPECT_EQ (FirmwareUpgradeComponent::locateStart (none), juce::File::getSpecialLocation (juce::File::userHomeDirectory)) << none;

    auto* wizard = open();
    ASSERT_NE (wizard, nullptr);
    ASSERT_TRUE (wizard->getLocateButton().isVisible());
    ASSERT_TRUE (wizard->getSession().tool.getToolPath().isEmpty()) << "a tool was found: " << wizard->getSession().tool.getToolPath();

    // No tool yet: the home folder.
    auto* browser = locate (*wizard);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    // The tool chosen as a user does: its folder, its name, the box's button.
    browser->setRoot (tool.getParentDirectory());
    browser->setFileName (tool.getFileName());
    auto* choose = korvel::test::findButton (*wizard->getFileChoice()->getBox(), browser->getActionVerb());
    ASSERT_NE (choose, nullptr);
    choose->triggerClick();

    ASSERT_TRUE (pumpUntil ([&] { return box() != nullptr; })) << "no confirmation";
    EXPECT_EQ (box()->getName(), "Bootloader tool");
    EXPECT_TRUE (box()->getDescription().contains (tool.getFullPathName())) << box()->getDescription();
    EXPECT_EQ (box()->getAlertType(), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (wizard->getSession().tool.getToolPath(), tool.getFullPathName());
    EXPECT_EQ (store->kept, tool.getFullPathName());
    box()->exitModalState (1);
    ASSERT_TRUE (pumpUntil ([&] { return box() == nullptr; }));

    // Next time it opens at that tool.
    browser = locate (*wizard);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), tool.getParentDirectory());
    EXPECT_EQ (browser->getSelectedFile (0), tool);
}

// A tool named in KORVEL_BLHOST comes first: the choice is kept, and the box says it is not used.
TEST_F (WizardLocate, AChoiceThatDoesNotCountIsSaidSo)
{
    const auto first = folder.getChildFile ("first-blhost");
    ASSERT_TRUE (first.replaceWithText ("#!/bin/sh\n"));
    korvel::test::setEnvironment (toolEnvironmentVariable, first.getFullPathName().toRawUTF8());
    auto* wizard = open();
    ASSERT_NE (wizard, nullptr);

    wizard->toolChosen (tool);
    ASSERT_TRUE (pumpUntil ([&] { return box() != nullptr; }));
    EXPECT_EQ (box()->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (box()->getDescription().contains (tool.getFullPathName()));
    EXPECT_TRUE (box()->getDescription().contains (first.getFullPathName())) << box()->getDescription();
    EXPECT_EQ (wizard->getSession().tool.getToolPath(), first.getFullPathName());
    korvel::test::clearEnvironment (toolEnvironmentVariable);
}
