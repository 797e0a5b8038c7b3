#pragma once

#include "firmware/UpgradeUi.h"

#include <mutex>
#include <vector>

// A stand-in for the wizard's window: it answers every question at once by a script and keeps what it
// was shown. korvel-cli runs the upgrade steps through it; tests use it to drive and check them.
namespace korvel::sim
{
class ScriptedUpgradeUi : public korvel::UpgradeUi
{
public:
    struct Box
    {
        korvel::BoxKind kind;
        juce::String title, text;
    };

    // The script (set before a run).
    juce::File fileToPick;     // the file-chooser's answer; a default File cancels
    int firmwareIndex = -1;    // the firmware dialog's answer; -1: its preselection
    bool acceptFirmware = true;
    int deviceIndex = -1;      // the device dialog's answer; -1: its preselection
    bool acceptDevice = true;
    bool answerYes = true;
    // Told every event as one line ("step 1 Start", "box Firmware Upgrade: ...", ...).
    std::function<void (const juce::String&)> onEvent;
    std::function<void (int)> onStepEnded;

    // What happened.
    std::vector<Box> getBoxes() const;
    juce::StringArray getEvents() const;
    std::vector<korvel::DeviceList> getDeviceLists() const;
    int getStateChanges() const;
    bool hasFinished() const;
    juce::Result getFinalResult() const;
    void clear();

    // korvel::UpgradeUi
    void stateChanged() override;
    void stepStarted (int step, const juce::String& buttonName) override;
    void stepEnded (int step) override;
    void showMessage (korvel::BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done) override;
    void askYesNo (const juce::String& title, const juce::String& text, std::function<void (bool)> done) override;
    void chooseDevice (const korvel::DeviceList& devices, const juce::String& filter, bool autoAccept,
                       std::function<void (korvel::DeviceChoice)> done) override;
    void chooseFirmware (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept,
                         std::function<void (korvel::FirmwareChoice)> done) override;
    void chooseFile (const juce::File& start, std::function<void (juce::File)> done) override;
    void upgradeFinished (const juce::Result& result) override;
    // Said as "written N%" once in every tenth.
    void transferProgress (int percent) override;

private:
    void event (const juce::String& line);

    mutable std::mutex lock;
    std::vector<Box> boxes;
    juce::StringArray events;
    std::vector<korvel::DeviceList> deviceLists;
    int stateChanges = 0;
    int lastPercentSaid = -1;
    bool finished = false;
    juce::Result finalResult = juce::Result::ok();
};
} // namespace korvel::sim
