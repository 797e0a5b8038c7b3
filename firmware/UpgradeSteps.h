#pragma once

#include "HttpFetch.h"
#include "MidiFirmwareHandler.h"
#include "UpgradeUi.h"

#include "device/Product.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The five steps of the firmware upgrade wizard and the wizard's state: Start (choose the device),
// Enter (switch it into its firmware-upgrade mode), Activate (reach it there), Select Version or Load
// File (obtain the image) and Upgrade (write it). Products written with the bootloader tool (the Dorna)
// switch automatic mode on, which chains the steps; others are written over MIDI.
//
// Steps run on a worker thread of their own, one run at a time; the window (UpgradeUi) is told of every
// change and asked every question on the message thread, so it stays responsive and Escape works while
// a step waits for a device. No step runs a message loop.
namespace arvix
{
class UpgradeSteps : private TransferProgress
{
public:
    enum class UiThreading
    {
        messageThread, // the UI is called on the message thread (a window)
        direct         // the UI is called on the worker itself (korvel-cli, tests)
    };

    struct Options
    {
        juce::String toolPath;   // the bootloader tool; empty: toolPathFor (defaultAppRoot())
        UiThreading threading = UiThreading::messageThread;
    };

    // Sets the process-wide flags a wizard opening sets (catalogue switch, tool mode, automatic mode for
    // bootloader-tool products, downloads, ...).
    UpgradeSteps (int pid, bool download, UpgradeUi& ui, Options options);
    // Waits for a running step (see shutdown) and applies the closing rules.
    ~UpgradeSteps() override;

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
    int getPid() const { return currPid.load(); }
    int getOpeningPid() const { return openingPid; }
    bool getDownloadQ() const { return downloadQ; }
    juce::String getDeviceName() const;

    // ---- Keys (message thread). The mode switches take effect only between steps. ----
    void escape();      // Escape: bEsc set, serial mode off, a download broken off
    bool toggleAuto();  // A
    bool toggleDownload(); // M
    bool toggleAnyArvix(); // O
    void toggleSerial(); // S: serial mode toggled, bEsc cleared
    bool toggleTest();  // T

    // ---- Progress (also used by the steps) ----
    void updateProgress (int step);
    void setPartialProgress2 (int step, juce::int64 done, juce::int64 total) override;
    void setHeading (const juce::String& text) override;
    void SetTitle (const juce::String& text);

private:
    friend struct StepsAccess;
    int runOne (int step); // the step's own work; the step to chain to, or 0

    int doStep1();
    int doStep2();
    int doStep3();
    int doStep4();
    int doStep5();
    int goonStep1 (int pid);

    // Step helpers
    void setDevice (const juce::String& shown, const juce::String& port);
    bool findByTool (juce::String& message, bool& showDialog);
    void waitForMidiPorts();
    int judgeChoice (const DeviceChoice& choice, bool& found, juce::String& message, bool& askToLeave);
    bool enterByTool (juce::String& message);
    bool enterOverMidi (juce::String& message);
    bool waitForDeviceReturn (int countBefore);
    juce::String cpuRefusal() const;
    struct ImageOutcome
    {
        juce::String message { "OK" };
        bool error = false, pick = false, upToDate = false, obtained = false, cancelled = false;
    };
    void obtainImageForTool (ImageOutcome&);
    void obtainImageOverMidi (ImageOutcome&);
    void pickFile (ImageOutcome&);
    void disableButtons (std::initializer_list<int> indexes);
    void protectUI (bool on);
    void setPidAndProd (int pid);
    MidiInputHandler& handlerOrNew();
    void finishClose();

    // Waits that give up on Escape (or shutdown): false when they did.
    bool waitUnlessEscaped (int ms);
    bool escapedOrEnding() const;
    // A wait of the device's pace.
    static void pause (int ms);

    // Questions to the UI; on shutdown the fallback answer.
    void post (std::function<void()> fn);
    void notifyUi();
    void box (BoxKind kind, const juce::String& title, const juce::String& text);
    bool askYesNo (const juce::String& title, const juce::String& text);
    DeviceChoice chooseDevice (const juce::String& filter);
    FirmwareChoice chooseFirmware (int selectedIndex, bool autoAccept);
    juce::File chooseFile (const juce::File& start);
    template <typename T>
    T ask (std::function<void (std::function<void (T)>)> launch, T fallback);

    UpgradeUi& ui;
    const Options options;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> uiUpdatePending { false };

    // Product
    Product product;
    std::atomic<int> currPid;
    const int openingPid;
    int savedPid;
    bool downloadQ;

    // Window state, under stateLock
    mutable std::mutex stateLock;
    int currentStep = -1;
    double progress = 0.0;
    int disabledMask = 0;
    juce::String titlePart, heading;
    juce::String deviceName; // as the list showed it

    // Worker-only state
    juce::String devicePort;   // the port behind deviceName
    juce::String fwugPortName; // the firmware-mode port (MIDI products)
    juce::File imageFile;      // the file last picked
    juce::File downloadedFile; // an image this wizard downloaded into the caches folder
    juce::ValueTree firmwares;
    std::unique_ptr<MidiInputHandler> handler;
    bool step4Running = false;

    // Runs
    std::thread worker;
    std::atomic<bool> running { false };
    std::atomic<bool> ending { false };
    std::atomic<bool> closed { false };
    FetchCancel fetchCancel;

    JUCE_DECLARE_NON_COPYABLE (UpgradeSteps)
};
} // namespace arvix
