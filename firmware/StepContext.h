#pragma once

#include "HttpFetch.h"
#include "MidiFirmwareHandler.h"
#include "UpgradeSession.h"
#include "UpgradeUi.h"

#include <initializer_list>

// What a step has besides its session: the window's state, questions to the user, and waits that give
// up on Escape. The runner provides it; a step runs on the runner's worker and blocks on questions.
namespace korvel
{
class StepContext : public TransferProgress
{
public:
    virtual UpgradeSession& session() = 0;

    // The window's state
    virtual void updateProgress (int step) = 0;
    virtual void setWizardTitle (const juce::String& text) = 0;
    virtual void protectUI (bool on) = 0;
    // These step buttons stay disabled until the progress changes again.
    virtual void disableButtons (std::initializer_list<int> indexes) = 0;

    // Questions, answered by the window (or, on shutdown, as cancelled)
    virtual void box (BoxKind kind, const juce::String& title, const juce::String& text) = 0;
    virtual bool askYesNo (const juce::String& title, const juce::String& text) = 0;
    virtual DeviceChoice chooseDevice (const juce::String& filter) = 0;
    virtual FirmwareChoice chooseFirmware (int selectedIndex, bool autoAccept) = 0;
    virtual juce::File chooseFile (const juce::File& start) = 0;
    // Step 5's outcome, before its box.
    virtual void upgradeFinished (const juce::Result& result) = 0;

    // Waits that give up on Escape or when the wizard ends: false when they did.
    virtual bool waitUnlessEscaped (int ms) = 0;
    virtual bool escapedOrEnding() const = 0;
    // Cancels a download on Escape or when the wizard ends.
    virtual FetchCancel& fetchCancel() = 0;
};
} // namespace korvel
