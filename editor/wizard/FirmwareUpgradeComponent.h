#pragma once

#include "firmware/DeviceLinkControl.h"
#include "firmware/UpgradeSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The firmware upgrade wizard's window content: the heading, the progress bar, the five steps with their
// buttons and descriptions, and "Update Device Name". The steps themselves run in arvix::UpgradeSteps
// on a worker thread; this window shows their progress and answers their questions with dialogs.
//
// Keys: Escape gives up the current wait, A automatic mode, M downloads on/off, O any product of the
// maker, S serial mode, T test mode, F1 the About box. The window can be closed whenever no step runs;
// the device link given stays paused for the window's whole life.
namespace arvix
{
class FirmwareUpgradeComponent : public juce::Component, public juce::Button::Listener, private UpgradeUi
{
public:
    FirmwareUpgradeComponent (int pid, bool download, DeviceLinkControl* link = nullptr, UpgradeSteps::Options options = {});
    ~FirmwareUpgradeComponent() override;

    static juce::String getProjName() { return "Arvix Firmware Upgrader"; }
    static juce::String getProjVersion() { return "1.68"; }
    static juce::String getProjYear() { return "2016-2025"; }

    void resized() override;
    void paint (juce::Graphics&) override {}
    // The window's title follows the steps' once the wizard is in its window.
    void parentHierarchyChanged() override { stateChanged(); }
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Closes the window unless a step is running.
    void userTriedToCloseWindow() override;
    void quit();
    void showAboutDlg();

    UpgradeSteps& getSteps() { return *steps; }
    juce::TextButton& getStepButton (int index) { return *stepButtons[index]; }
    juce::TextButton& getUpdateNameButton() { return updateName; }
    juce::Label& getHeadingLabel() { return heading; }
    juce::Label& getDescription (int index) { return *descriptions[index]; }
    double getShownProgress() const { return progress; }

private:
    // UpgradeUi, on the message thread
    void stateChanged() override;
    void stepStarted (int step) override;
    void stepEnded (int step) override;
    void showMessage (BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done) override;
    void askYesNo (const juce::String& title, const juce::String& text, std::function<void (bool)> done) override;
    void chooseDevice (const DeviceList& devices, const juce::String& filter, bool autoAccept, std::function<void (DeviceChoice)> done) override;
    void chooseFirmware (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept, std::function<void (FirmwareChoice)> done) override;
    void chooseFile (const juce::File& start, std::function<void (juce::File)> done) override;

    void explainDeviceNames();

    // Declared first: the link is paused before anything else exists and resumed after all is gone.
    ScopedLinkPause linkPause;
    juce::TooltipWindow tooltips { this, 0 };
    juce::OwnedArray<juce::Label> headers, numbers, descriptions;
    juce::OwnedArray<juce::TextButton> stepButtons;
    juce::TextButton updateName;
    juce::Label heading;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    std::unique_ptr<juce::FileChooser> chooser;
    bool closing = false;
    std::unique_ptr<UpgradeSteps> steps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeComponent)
};
} // namespace arvix
