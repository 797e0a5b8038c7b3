#pragma once

#include "ProgressBarLook.h"

#include "editor/FileChoice.h"

#include "firmware/DeviceLinkControl.h"
#include "firmware/UpgradeRunner.h"
#include "firmware/UpgradeSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The firmware upgrade wizard's window content: the heading, the progress bar, the five steps with their
// buttons and descriptions, "Update Device Name" and, for products written with the bootloader tool,
// "Locate..." to choose that tool. The wizard owns its upgrade session; the steps run in its
// korvel::UpgradeRunner on a worker thread, and this window shows their progress and answers their
// questions with dialogs.
//
// Keys: Escape gives up the current wait, A automatic mode, M downloads on/off, O any product of the
// maker, S serial mode, T test mode, F1 the About box. The window can be closed whenever no step runs;
// the device link given stays paused for the window's whole life.
namespace korvel
{
class FirmwareUpgradeComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::ApplicationCommandTarget,
                                 private UpgradeUi
{
public:
    FirmwareUpgradeComponent (ports::MidiPorts& ports, int pid, bool download, DeviceLinkControl* link = nullptr,
                              UpgradeSession::Options options = {});
    ~FirmwareUpgradeComponent() override;

    static juce::String getProjName() { return "Arvix Firmware Upgrader"; }
    static juce::String getProjVersion() { return "1.68"; }
    static juce::String getProjYear() { return "2016-2025"; }

    void resized() override;
    void paint (juce::Graphics&) override {}
    // The window's title follows the steps' once the wizard is in its window.
    void parentHierarchyChanged() override { stateChanged(); }
    void buttonClicked (juce::Button* button) override;
    // The wizard's keys, declared as its commands: Escape, F1 (About) and A, M, O, S, T (the switches).
    enum Command : juce::CommandID
    {
        escape = 0x4c01,
        about,
        toggleAuto,
        toggleDownload,
        toggleAnyMaker,
        toggleSerial,
        toggleTest
    };
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commands; }
    ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override;
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
    bool perform (const InvocationInfo&) override;
    // Closes the window unless a step is running.
    void userTriedToCloseWindow() override;
    void quit();
    void showAboutDlg();
    // "Locate...": the bootloader tool chosen (the file chooser's answer; a default File changes
    // nothing), confirmed in a message box: the tool the upgrade now uses, or why it is not that one.
    void toolChosen (const juce::File& tool);
    // Where "Locate..." opens, given the tool in use: at that tool, else in the home folder (JUCE's
    // chooser would open in the working folder, "/" for a program started from a menu).
    static juce::File locateStart (const juce::String& toolInUse);
    // The file chooser last opened ("Locate...", a firmware file), or null.
    korvel::FileChoice* getFileChoice() const noexcept { return chooser.get(); }
    // false: JUCE's own chooser box even where the desktop has one (tests).
    void setUseDesktopChooser (bool use) noexcept { useDesktopChooser = use; }

    UpgradeSession& getSession() { return session; }
    UpgradeRunner& getRunner() { return runner; }
    juce::TextButton& getStepButton (int index) { return *stepButtons[index]; }
    juce::TextButton& getUpdateNameButton() { return updateName; }
    juce::TextButton& getLocateButton() { return locate; }
    juce::Label& getHeadingLabel() { return heading; }
    juce::Label& getDescription (int index) { return *descriptions[index]; }
    juce::ProgressBar& getProgressBar() { return progressBar; }
    double getShownProgress() const { return progress; }

private:
    // UpgradeUi, on the message thread
    void stateChanged() override;
    void stepStarted (int step, const juce::String& buttonName) override;
    void stepEnded (int step) override;
    void showMessage (BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done) override;
    void askYesNo (const juce::String& title, const juce::String& text, std::function<void (bool)> done) override;
    void chooseDevice (const DeviceList& devices, const juce::String& filter, bool autoAccept, std::function<void (DeviceChoice)> done) override;
    void chooseFirmware (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept, std::function<void (FirmwareChoice)> done) override;
    void chooseFile (const juce::File& start, std::function<void (juce::File)> done) override;

    void explainDeviceNames();
    void chooseTool();
    void showToolInTooltip (const ToolLocation& where);

    // Declared first: the link is paused before anything else exists and resumed after all is gone.
    ScopedLinkPause linkPause;
    UpgradeSession session;
    juce::TooltipWindow tooltips { this, 0 };
    juce::OwnedArray<juce::Label> headers, numbers, descriptions;
    juce::OwnedArray<juce::TextButton> stepButtons;
    juce::TextButton updateName, locate;
    juce::Label heading;
    double progress = 0.0;
    ProgressBarLook progressLook; // outlives the bar
    juce::ProgressBar progressBar { progress };
    std::unique_ptr<korvel::FileChoice> chooser;
    bool useDesktopChooser = true;
    bool closing = false;
    // Declared last: its worker stops before anything it reaches goes.
    UpgradeRunner runner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeComponent)
    juce::ApplicationCommandManager commands;
};
} // namespace korvel
