/*
 * Runs the wizard's steps on a single worker thread and carries state and questions between it and
 * the window. runStep and runClose claim the running flag, join the finished earlier worker and
 * start a new one. The worker reports step starts, ends and state changes through post and
 * notifyUi. Questions go through ask, which posts the dialog to the UI's thread and blocks on an
 * AnswerSlot until the callback answers or shutdown returns the fallback. State read from any
 * thread sits under stateLock; Escape and shutdown cut waits short through bEsc, ending and
 * fetchCancel.
 */
#include "UpgradeSteps.h"
#include "DevicePreselect.h"
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "StepTexts.h"
#include "SystemChecks.h"
#include "ToolRunner.h"

#include "device/ProductState.h"

#include <juce_events/juce_events.h>

namespace arvix
{
namespace
{
// One answer to a question, handed from the UI's thread to the waiting worker.
template <typename T>
struct AnswerSlot
{
    std::mutex lock;
    std::condition_variable answered;
    bool has = false;
    T value {};

    void set (T v)
    {
        {
            std::lock_guard<std::mutex> l (lock);
            // The first answer wins; a second call from the UI is ignored rather than overwriting
            // it.
            if (has)
                return;
            value = std::move (v);
            has = true;
        }
        answered.notify_all();
    }
};
} // namespace

UpgradeSteps::UpgradeSteps (int pid, bool download, UpgradeUi& u, Options o)
    : ui (u), options (std::move (o)), product (pid), currPid (pid), openingPid (pid), savedPid (pid), downloadQ (download)
{
    g_forTargetDeviceQ = specialPidQ (pid) ? 1 : 0;
    newMacQ = isNewMac();
    blhostQ = blhostP (pid);
    // Bootloader-tool products force automatic mode, so their steps chain.
    if (blhostQ)
        bAuto = true;
    // An explicit tool path in the options wins over the default location.
    g_blhost = options.toolPath.isNotEmpty() ? options.toolPath : toolPathFor (defaultAppRoot());
    bTest_fwug = false;
    bEsc = false;
    _num_UpgradeSuccess = 0;
    bForAnyArvix = true;
    bResetTitle = true;
    g_downloadQ = download;
    firmwares = juce::ValueTree ("firmwares");
    heading = Texts::StrHeading;
}

// Joins the worker through shutdown before any member it uses is destroyed.
UpgradeSteps::~UpgradeSteps() { shutdown(); }

// ---- Runs ---------------------------------------------------------------------------------------

bool UpgradeSteps::runStep (int step)
{
    // The exchange comes last, so running is claimed only when every other check passes; an old
    // value of true means another run owns the worker.
    if (step < 1 || step > UpgradeHelpers::numSteps || ending || closed || running.exchange (true))
        return false;
    // The earlier worker has cleared running but may still be inside notifyUi; assigning over a
    // joinable std::thread would terminate the program.
    if (worker.joinable())
        worker.join();

    // A fresh run is never cancelled by an earlier Escape.
    bEsc = false;
    fetchCancel.rearm();
    worker = std::thread ([this, step] {
        for (int next = step; next != 0;)
        {
            post ([this, next] { ui.stepStarted (next); });
            const int after = runOne (next);
            post ([this, next] { ui.stepEnded (next); });
            // Chaining: runOne(1) returning 2 goes on to step 2 unless Escape or shutdown came in
            // meanwhile, which ends the loop.
            next = after != 0 && ! escapedOrEnding() ? after : 0;
        }
        // Cleared before notifyUi, so the UI's refresh already sees the buttons enabled.
        running = false;
        notifyUi();
    });
    // Tells the UI at once that a run has begun, so its buttons go off.
    notifyUi();
    return true;
}

int UpgradeSteps::runOne (int step)
{
    // A download broken off by an Escape that an earlier step has dealt with does not stay broken off.
    if (! escapedOrEnding())
        fetchCancel.rearm();
    switch (step)
    {
        case 1: return doStep1();
        case 2: return doStep2();
        case 3: return doStep3();
        case 4: return doStep4();
        case 5: return doStep5();
        default: return 0;
    }
}

void UpgradeSteps::waitUntilIdle()
{
    // Joining its own thread would throw std::system_error, so a call from the worker returns
    // without waiting.
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
}

bool UpgradeSteps::runClose (std::function<void()> done)
{
    // closed is not checked here; finishClose's own guard keeps the closing rules to one run.
    if (ending || running.exchange (true))
        return false;
    if (worker.joinable())
        worker.join();
    worker = std::thread ([this, done = std::move (done)] {
        finishClose();
        running = false;
        // In direct mode done runs on the worker itself.
        post (done);
    });
    notifyUi();
    return true;
}

void UpgradeSteps::shutdown()
{
    // Only the first shutdown sets Escape and cancels the download; ending also makes open
    // questions return their fallbacks.
    if (! ending.exchange (true))
    {
        bEsc = true;
        fetchCancel.cancel();
    }
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
    // A no-op if runClose already closed; afterwards alive goes false so callbacks still queued on
    // the message thread are dropped.
    finishClose();
    *alive = false;
}

void UpgradeSteps::finishClose()
{
    // The exchange keeps the closing rules to one run even if runClose's worker and shutdown get
    // here at the same time.
    if (closed.exchange (true))
        return;
    if (blhostQ)
    {
        // The tool's reset goes out only when a step asked for it; the flag is cleared so it isn't
        // sent twice.
        if (bToReset)
            blhostRun ("reset", "524288");
        bToReset = false;
    }
    else
        resetAllFwug0();
    // The MIDI handler is released after the closing rules that may use it.
    handler.reset();
}

// ---- Waits --------------------------------------------------------------------------------------

bool UpgradeSteps::escapedOrEnding() const { return bEsc || ending; }

bool UpgradeSteps::waitUnlessEscaped (int ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + scaledMs (ms);
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (escapedOrEnding())
            return false;
        // Sleeps 1 to 10 ms: 37 ms left sleeps 10, and 0.4 ms left truncates to 0 and is raised to
        // 1, so Escape is seen within about 10 ms.
        juce::Thread::sleep (juce::jlimit (1, 10, (int) (end - juce::Time::getMillisecondCounterHiRes())));
    }
    // Catches an Escape that came during the last slice.
    return ! escapedOrEnding();
}

void UpgradeSteps::pause (int ms) { juce::Thread::sleep (scaledMs (ms)); }

// ---- The UI -------------------------------------------------------------------------------------

void UpgradeSteps::post (std::function<void()> fn)
{
    if (options.threading == UiThreading::direct)
    {
        fn();
        return;
    }
    // The shared alive flag outlives this object, so a call that runs after shutdown sees false
    // and never touches it.
    juce::MessageManager::callAsync ([a = alive, fn = std::move (fn)] {
        if (*a)
            fn();
    });
}

void UpgradeSteps::notifyUi()
{
    if (options.threading == UiThreading::direct)
    {
        ui.stateChanged();
        return;
    }
    // Coalesces updates: 50 progress changes before the message thread runs give one stateChanged.
    // The flag is cleared before the call, so a change during it posts again.
    if (! uiUpdatePending.exchange (true))
        post ([this] {
            uiUpdatePending = false;
            ui.stateChanged();
        });
}

template <typename T>
T UpgradeSteps::ask (std::function<void (std::function<void (T)>)> launch, T fallback)
{
    if (ending)
        return fallback;
    // Shared, so the slot survives if the UI answers after the fallback was returned.
    auto slot = std::make_shared<AnswerSlot<T>>();
    post ([launch = std::move (launch), slot] { launch ([slot] (T answer) { slot->set (std::move (answer)); }); });

    std::unique_lock<std::mutex> l (slot->lock);
    while (! slot->has)
        if (! slot->answered.wait_for (l, std::chrono::milliseconds (50), [&] { return slot->has; }) && ending)
            return fallback;
    return slot->value;
}

void UpgradeSteps::box (BoxKind kind, const juce::String& title, const juce::String& text)
{
    // A message box's only answer is true; the result is not used.
    ask<bool> ([this, kind, title, text] (std::function<void (bool)> done) { ui.showMessage (kind, title, text, [done] { done (true); }); },
               false);
}

bool UpgradeSteps::askYesNo (const juce::String& title, const juce::String& text)
{
    return ask<bool> ([this, title, text] (std::function<void (bool)> done) { ui.askYesNo (title, text, done); }, false);
}

juce::File UpgradeSteps::chooseFile (const juce::File& start)
{
    return ask<juce::File> ([this, start] (std::function<void (juce::File)> done) { ui.chooseFile (start, done); }, {});
}

DeviceChoice UpgradeSteps::chooseDevice (const juce::String& filter)
{
    DeviceList list;
    // Up to three listings, 150 ms apart, stopping at the first that found the preselection.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (attempt > 0)
            pause (150);
        list = listDevicesForDialog (currPid, filter);
        if (list.found)
            break;
    }
    // A fallen-back preselection is never taken automatically, even in automatic mode.
    const bool autoAccept = list.found && bAuto;
    return ask<DeviceChoice> (
        [this, list, filter, autoAccept] (std::function<void (DeviceChoice)> done) { ui.chooseDevice (list, filter, autoAccept, done); },
        {});
}

FirmwareChoice UpgradeSteps::chooseFirmware (int selectedIndex, bool autoAccept)
{
    // A deep copy goes to the UI's thread, so the worker may go on changing firmwares.
    const auto copy = firmwares.createCopy();
    return ask<FirmwareChoice> (
        [this, copy, selectedIndex, autoAccept] (std::function<void (FirmwareChoice)> done) {
            ui.chooseFirmware (copy, selectedIndex, autoAccept, done);
        },
        {});
}

// ---- State --------------------------------------------------------------------------------------

int UpgradeSteps::getCurrentStep() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return currentStep;
}

double UpgradeSteps::getProgress() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return progress;
}

bool UpgradeSteps::isStepButtonEnabled (int index) const
{
    // Off while a run is active, while the UI is protected, or for an index outside 0 to numSteps
    // - 1.
    if (running || protectUiQ || ! juce::isPositiveAndBelow (index, UpgradeHelpers::numSteps))
        return false;
    std::lock_guard<std::mutex> l (stateLock);
    // Bit i of the mask disables button i.
    if ((disabledMask & (1 << index)) != 0)
        return false;
    // Only the next step is reachable: currentStep -1 allows index 0 alone, and currentStep 2
    // allows indexes 0 to 3.
    return currentStep < 0 ? index == 0 : index <= currentStep + 1;
}

juce::String UpgradeSteps::getWindowName() const
{
    juce::String name (Texts::StrFwugTitle);
    if (bTest_fwug)
        name << ".";
    if (! g_downloadQ)
        name << " [M]";
    // In serial mode the success count is shown out of 20.
    if (bSerial)
        name << juce::String::formatted ("[%d/%d]", _num_UpgradeSuccess.load(), 20);
    return name;
}

juce::String UpgradeSteps::getTitle() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return titlePart.isEmpty() ? getWindowName() : getWindowName() + ": " + titlePart;
}

juce::String UpgradeSteps::getHeading() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return heading;
}

juce::String UpgradeSteps::getDeviceName() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return deviceName;
}

void UpgradeSteps::setDevice (const juce::String& shown, const juce::String& port)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        deviceName = shown;
    }
    // With no port given, the shown name stands in as the port.
    devicePort = port.isNotEmpty() ? port : shown;
}

void UpgradeSteps::updateProgress (int step)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        // Every progress update re-enables the buttons that disableButtons turned off.
        disabledMask = 0;
        if (step < 0)
        {
            currentStep = -1;
            progress = 0.0;
        }
        else
        {
            // With five steps, step 2 (zero-based) gives 3/5 = 0.6, and step 4 gives 1.0.
            progress = (step + 1) / (double) UpgradeHelpers::numSteps;
            currentStep = step;
            // A success is counted when an automatic run reaches the last step.
            if (bAuto && step == 4)
                ++_num_UpgradeSuccess;
        }
    }
    notifyUi();
}

void UpgradeSteps::setPartialProgress2 (int step, juce::int64 done, juce::int64 total)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        // With five steps, step 4 with 300 of 600 bytes written gives 0.8 + 0.5 × 0.2 = 0.9; a
        // total of 0 leaves just the step's base.
        progress = step / (double) UpgradeHelpers::numSteps + (total > 0 ? (double) done / (double) total : 0.0) * 0.2;
    }
    notifyUi();
}

void UpgradeSteps::setHeading (const juce::String& text)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        heading = text;
    }
    notifyUi();
}

void UpgradeSteps::SetTitle (const juce::String& text)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        titlePart = text;
    }
    notifyUi();
}

void UpgradeSteps::disableButtons (std::initializer_list<int> indexes)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        for (auto i : indexes)
            disabledMask |= 1 << i;
    }
    notifyUi();
}

void UpgradeSteps::protectUI (bool on)
{
    protectUiQ = on;
    notifyUi();
}

void UpgradeSteps::setPidAndProd (int pid)
{
    currPid = pid;
    // The product is rebuilt so that it matches the new pid.
    product = Product (pid);
}

MidiInputHandler& UpgradeSteps::handlerOrNew()
{
    // Created lazily with the pid current at that moment; a later pid change leaves an existing
    // handler as it is.
    if (handler == nullptr)
        handler = std::make_unique<MidiInputHandler> (currPid.load());
    return *handler;
}

juce::String UpgradeSteps::cpuRefusal() const
{
    // An empty result means no refusal; the AMD refusal applies only to products written over
    // MIDI.
    if (isCpuM2Series())
        return Texts::StrM2;
    if (! blhostQ && cpuIsAmdP())
        return Texts::StrAmd;
    return {};
}

// ---- Keys ---------------------------------------------------------------------------------------

void UpgradeSteps::escape()
{
    // Acts whether or not a step runs; the worker sees it at its next check.
    bEsc = true;
    bSerial = false;
    fetchCancel.cancel();
    notifyUi();
}

bool UpgradeSteps::toggleAuto()
{
    // Mode switches are refused during a run, so each run keeps the modes it began with.
    if (running)
        return false;
    bAuto = ! bAuto;
    notifyUi();
    return true;
}

bool UpgradeSteps::toggleDownload()
{
    if (running)
        return false;
    // The global and the member are kept equal.
    g_downloadQ = ! g_downloadQ;
    downloadQ = g_downloadQ;
    notifyUi();
    return true;
}

bool UpgradeSteps::toggleAnyArvix()
{
    if (running)
        return false;
    bForAnyArvix = ! bForAnyArvix;
    return true;
}

void UpgradeSteps::toggleSerial()
{
    bSerial = ! bSerial;
    bEsc = false;
    notifyUi();
}

bool UpgradeSteps::toggleTest()
{
    if (running)
        return false;
    bTest_fwug = ! bTest_fwug;
    // Entering test mode rebuilds the product from the current pid.
    if (bTest_fwug)
        product = Product (currPid.load());
    notifyUi();
    return true;
}
} // namespace arvix
