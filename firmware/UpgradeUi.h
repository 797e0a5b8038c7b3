#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

// What the upgrade steps ask of their window (or of korvel-cli). The steps run on a worker thread; the
// UI is called on the message thread (or, for a UI that says so, directly on the worker) and answers
// every question once through its callback, from any thread. A step waits for the answer.
namespace korvel
{
enum class BoxKind
{
    plain,
    info,
    warning
};

// The device dialog's list: what the user sees and the port behind each entry, in the same order.
struct DeviceList
{
    juce::StringArray shown;
    juce::StringArray ports;
    std::vector<bool> acceptable; // whether "OK" may take each entry
    int preselected = 0;
    bool found = false; // the preselection was found rather than fallen back to

    bool accepts (int index) const { return index >= 0 && (size_t) index < acceptable.size() && acceptable[(size_t) index]; }
};

struct DeviceChoice
{
    bool ok = false;
    int index = -1;
    juce::String shown; // the name as the list shows it
    juce::String port;  // the port behind that entry
};

struct FirmwareChoice
{
    bool ok = false;
    int index = -1; // the catalogue entry chosen; -1 when none was selected
};

class UpgradeUi
{
public:
    virtual ~UpgradeUi() = default;

    // Progress, enablement, title or heading changed; read them from the steps.
    virtual void stateChanged() = 0;
    // A step (1..5) begins, with its button's text, or ends.
    virtual void stepStarted (int, const juce::String& /*buttonName*/) {}
    virtual void stepEnded (int) {}
    // The writing in step 5 has come this far (0..100), said once for each whole percent.
    virtual void transferProgress (int /*percent*/) {}

    virtual void showMessage (BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done) = 0;
    virtual void askYesNo (const juce::String& title, const juce::String& text, std::function<void (bool)> done) = 0;
    // Offers devices.ports behind devices.shown; with autoAccept the preselection is taken at once.
    // Without devices.found the user is warned first that no target was found.
    virtual void chooseDevice (const DeviceList& devices, const juce::String& filter, bool autoAccept,
                               std::function<void (DeviceChoice)> done) = 0;
    virtual void chooseFirmware (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept,
                                 std::function<void (FirmwareChoice)> done) = 0;
    // A firmware file ("*.bin"); a default File when cancelled.
    virtual void chooseFile (const juce::File& start, std::function<void (juce::File)> done) = 0;

    // Step 5's outcome, before its box.
    virtual void upgradeFinished (const juce::Result&) {}
};
} // namespace korvel
