#pragma once

#include "StepContext.h"
#include "UpgradeStep.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// Drives an upgrade session's five steps on a worker thread of its own, one run at a time, and hands
// progress and questions to the window (UpgradeUi): every change is told and every question asked on
// the message thread, or, for a UI that wants it (korvel-cli, tests), directly on the worker. The window
// stays responsive and Escape works while a step waits for a device; no step runs a message loop.
// The wizard's window and korvel-cli both drive their upgrades through it.
namespace korvel
{
class UpgradeRunner : private StepContext
{
public:
    enum class UiThreading
    {
        messageThread, // the UI is called on the message thread (a window)
        direct         // the UI is called on the worker itself (korvel-cli, tests)
    };

    UpgradeRunner (UpgradeSession& session, UpgradeUi& ui, UiThreading threading);
    // Waits for a running step (see shutdown) and applies the closing rules.
    ~UpgradeRunner() override;

    UpgradeSession& getSession() { return sessionRef; }

    // Starts step 1..5 (and, in automatic mode, the ones it chains to) on the worker. False while a
    // step runs or after shutdown.
    bool runStep (int step);
    bool isRunning() const { return running.load(); }
    // Blocks until no step runs (tests, korvel-cli).
    void waitUntilIdle();
    // The window may close: no step is running.
    bool canClose() const { return ! isRunning(); }

    // Closing: runs the closing rules on the worker, then calls done on the UI's thread. False while a
    // step runs.
    bool runClose (std::function<void()> done);
    // Ends the wizard: open questions are answered as cancelled, waits for a device give up, a transfer
    // that has begun writing runs to its end; then the closing rules run, if runClose has not run them.
    void shutdown();

    // ---- The window's state (any thread) ----
    int getCurrentStep() const;
    double getProgress() const;
    bool isStepButtonEnabled (int index) const;
    // getWindowName(), then ": " and the title part when there is one.
    juce::String getTitle() const;
    juce::String getWindowName() const;
    juce::String getHeading() const;
    int getPid() const { return sessionRef.currPid.load(); }
    int getOpeningPid() const { return sessionRef.openingPid; }
    bool getDownloadsFirmware() const { return sessionRef.downloadsFirmware.load(); }
    juce::String getDeviceName() const { return sessionRef.getDeviceName(); }

    // ---- Keys (message thread). The mode switches take effect only between steps. ----
    void escape();         // Escape: escapePressed set, serial mode off, a download broken off
    bool toggleAuto();     // A
    bool toggleDownload(); // M
    bool toggleAnyArvix(); // O
    void toggleSerial();   // S: serial mode toggled, escapePressed cleared
    bool toggleTest();     // T

    // ---- Progress (also used by the steps) ----
    void updateProgress (int step) override;
    void setStepProgress (int step, juce::int64 done, juce::int64 total) override;
    void setHeading (const juce::String& text) override;
    void setWizardTitle (const juce::String& text) override;

private:
    // StepContext
    UpgradeSession& session() override { return sessionRef; }
    void protectUI (bool on) override;
    void disableButtons (std::initializer_list<int> indexes) override;
    void box (BoxKind kind, const juce::String& title, const juce::String& text) override;
    bool askYesNo (const juce::String& title, const juce::String& text) override;
    DeviceChoice chooseDevice (const juce::String& filter) override;
    FirmwareChoice chooseFirmware (int selectedIndex, bool autoAccept) override;
    juce::File chooseFile (const juce::File& start) override;
    void upgradeFinished (const juce::Result& result) override;
    bool waitUnlessEscaped (int ms) override;
    bool escapedOrEnding() const override;
    FetchCancel& fetchCancel() override { return cancel; }

    int runOne (int step);
    void finishClose();
    void post (std::function<void()> fn);
    void notifyUi();
    bool flipWhileIdle (std::atomic<bool>& flag);
    template <typename T>
    T ask (std::function<void (std::function<void (T)>)> launch, T fallback);

    UpgradeSession& sessionRef;
    UpgradeUi& ui;
    const UiThreading threading;
    std::array<std::unique_ptr<UpgradeStep>, 5> steps;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> uiUpdatePending { false };

    // The window's state, under stateLock
    mutable std::mutex stateLock;
    int currentStep = -1;
    double progress = 0.0;
    int disabledMask = 0;
    int lastPercent = -1; // of the transfer in step 5, as last told
    juce::String titlePart, heading;

    // Runs
    std::thread worker;
    std::atomic<bool> running { false };
    std::atomic<bool> ending { false };
    std::atomic<bool> closed { false };
    FetchCancel cancel;

    JUCE_DECLARE_NON_COPYABLE (UpgradeRunner)
};
} // namespace korvel
