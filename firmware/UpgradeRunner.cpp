/*
 * Runs the session's steps on one worker thread and bridges them to UpgradeUi. runStep and
 * runClose claim the single run with running.exchange, join the previous worker and start a new
 * one. A step's return value names the next step to chain to, and Escape or shutdown stops the
 * chain. Everything meant for the UI goes through post, and questions block the worker in ask
 * until the UI answers or shutdown begins. Window state lives under stateLock so any thread can
 * read it.
 */
#include "UpgradeRunner.h"
#include "DevicePreselect.h"
#include "FirmwareTexts.h"
#include "StepTexts.h"

#include <juce_events/juce_events.h>

#include <condition_variable>

namespace korvel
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

    // Only the first answer is kept; a late or repeated callback is dropped. The notify comes
    // after the lock is released, so the woken waiter can take it at once.
    void set (T v)
    {
        {
            std::lock_guard<std::mutex> l (lock);
            if (has)
                return;
            value = std::move (v);
            has = true;
        }
        answered.notify_all();
    }
};
} // namespace

UpgradeRunner::UpgradeRunner (UpgradeSession& s, UpgradeUi& u, UiThreading t) : sessionRef (s), ui (u), threading (t)
{
    for (int i = 0; i < (int) steps.size(); ++i)
        steps[(size_t) i] = makeStep (i + 1);
    heading = Texts::StrHeading;
}

UpgradeRunner::~UpgradeRunner() { shutdown(); }

// ---- Runs ---------------------------------------------------------------------------------------

bool UpgradeRunner::runStep (int step)
{
    // running.exchange comes last, so a call rejected by the earlier tests never claims the run;
    // when it returns true, another run already holds it.
    if (step < 1 || step > UpgradeHelpers::numSteps || ending || closed || running.exchange (true))
        return false;
    if (worker.joinable())
        worker.join();

    // A fresh run is never cancelled by an earlier Escape.
    sessionRef.escapePressed = false;
    cancel.rearm();
    worker = std::thread ([this, step] {
        for (int next = step; next != 0;)
        {
            const auto name = UpgradeHelpers::buttonNameForStep (next - 1, sessionRef.downloadsFirmware);
            post ([this, next, name] { ui.stepStarted (next, name); });
            const int after = runOne (next);
            post ([this, next] { ui.stepEnded (next); });
            // A step returns the next step to run or 0; chaining also stops once Escape or
            // shutdown is seen.
            next = after != 0 && ! escapedOrEnding() ? after : 0;
        }
        running = false;
        notifyUi();
    });
    notifyUi();
    return true;
}

int UpgradeRunner::runOne (int step)
{
    // A download broken off by an Escape that an earlier step has dealt with does not stay broken off.
    if (! escapedOrEnding())
        cancel.rearm();
    {
        std::lock_guard<std::mutex> l (stateLock);
        // Reset so that the first percent of this step's transfer is always posted.
        lastPercent = -1;
    }
    return steps[(size_t) step - 1]->run (*this);
}

void UpgradeRunner::waitUntilIdle()
{
    // When called from the worker itself (a UI callback in direct mode), joining itself would
    // fail, so it returns instead.
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
}

bool UpgradeRunner::runClose (std::function<void()> done)
{
    if (ending || running.exchange (true))
        return false;
    if (worker.joinable())
        worker.join();
    // done goes through post: in direct mode it runs on the worker, and on the message thread it
    // is dropped if alive has been cleared by then.
    worker = std::thread ([this, done = std::move (done)] {
        finishClose();
        running = false;
        post (done);
    });
    notifyUi();
    return true;
}

void UpgradeRunner::shutdown()
{
    // Only the first call raises Escape and cancels a fetch. Later calls, such as the destructor
    // after an explicit shutdown, just join and find closing already done.
    if (! ending.exchange (true))
    {
        sessionRef.escapePressed = true;
        cancel.cancel();
    }
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
    finishClose();
    *alive = false;
}

void UpgradeRunner::finishClose()
{
    // The closed flag makes the closing rules run once, whether they are reached through runClose
    // or shutdown.
    if (closed.exchange (true))
        return;
    auto& s = sessionRef;
    if (s.catalogue.usesBootloaderTool)
    {
        // Tool products are reset only while a device sits in the bootloader; other products have
        // all firmware-mode ports reset instead.
        if (s.resetOnClose)
            s.tool.blhostRun ("reset", "524288");
        s.resetOnClose = false;
    }
    else
        resetAllFirmwareModePorts (s.midiPorts, s.catalogue);
    s.handler.reset();
}

// ---- Waits --------------------------------------------------------------------------------------

bool UpgradeRunner::escapedOrEnding() const { return sessionRef.escapePressed || ending; }

bool UpgradeRunner::waitUnlessEscaped (int ms)
{
    // Example: ms 100 at waitScale 0.5 sets a 50 ms deadline. It sleeps in slices of 1 to 10 ms
    // and checks Escape and shutdown between them.
    const auto end = juce::Time::getMillisecondCounterHiRes() + sessionRef.scaledMs (ms);
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (escapedOrEnding())
            return false;
        juce::Thread::sleep (juce::jlimit (1, 10, (int) (end - juce::Time::getMillisecondCounterHiRes())));
    }
    return ! escapedOrEnding();
}

// ---- The UI -------------------------------------------------------------------------------------

void UpgradeRunner::post (std::function<void()> fn)
{
    if (threading == UiThreading::direct)
    {
        fn();
        return;
    }
    // alive is captured by value, so a callback queued before shutdown finds it false and does
    // nothing instead of touching a destroyed runner.
    juce::MessageManager::callAsync ([a = alive, fn = std::move (fn)] {
        if (*a)
            fn();
    });
}

void UpgradeRunner::notifyUi()
{
    if (threading == UiThreading::direct)
    {
        ui.stateChanged();
        return;
    }
    // At most one stateChanged is queued at a time. The flag is cleared before the call, so a
    // change made during it queues another.
    if (! uiUpdatePending.exchange (true))
        post ([this] {
            uiUpdatePending = false;
            ui.stateChanged();
        });
}

template <typename T>
T UpgradeRunner::ask (std::function<void (std::function<void (T)>)> launch, T fallback)
{
    if (ending)
        return fallback;
    // The slot is shared so the UI's callback can still land in it after ask has returned the
    // fallback.
    auto slot = std::make_shared<AnswerSlot<T>>();
    post ([launch = std::move (launch), slot] { launch ([slot] (T answer) { slot->set (std::move (answer)); }); });

    std::unique_lock<std::mutex> l (slot->lock);
    // Wakes every 50 ms to notice shutdown. In direct mode, an answer given inside launch is
    // already there and no wait happens.
    while (! slot->has)
        if (! slot->answered.wait_for (l, std::chrono::milliseconds (50), [&] { return slot->has; }) && ending)
            return fallback;
    return slot->value;
}

void UpgradeRunner::box (BoxKind kind, const juce::String& title, const juce::String& text)
{
    // The answer only says the message was dismissed; the worker waits for it and then ignores it.
    ask<bool> ([this, kind, title, text] (std::function<void (bool)> done) { ui.showMessage (kind, title, text, [done] { done (true); }); },
               false);
}

bool UpgradeRunner::askYesNo (const juce::String& title, const juce::String& text)
{
    return ask<bool> ([this, title, text] (std::function<void (bool)> done) { ui.askYesNo (title, text, done); }, false);
}

juce::File UpgradeRunner::chooseFile (const juce::File& start)
{
    return ask<juce::File> ([this, start] (std::function<void (juce::File)> done) { ui.chooseFile (start, done); }, {});
}

DeviceChoice UpgradeRunner::chooseDevice (const juce::String& filter)
{
    auto& s = sessionRef;
    DeviceList list;
    // Up to three listings, with a scaled 150 ms pause before each repeat, stopping at the first
    // that finds a device.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (attempt > 0)
            s.pause (150);
        list = listDevicesForDialog (s.midiPorts, s.currPid, filter, s.catalogue);
        if (list.found)
            break;
    }
    const bool autoAccept = list.found && s.catalogue.automaticMode;
    return ask<DeviceChoice> (
        [this, list, filter, autoAccept] (std::function<void (DeviceChoice)> done) { ui.chooseDevice (list, filter, autoAccept, done); },
        {});
}

FirmwareChoice UpgradeRunner::chooseFirmware (int selectedIndex, bool autoAccept)
{
    // The UI receives a deep copy, so it never shares the worker's tree.
    const auto copy = sessionRef.firmwares.createCopy();
    return ask<FirmwareChoice> (
        [this, copy, selectedIndex, autoAccept] (std::function<void (FirmwareChoice)> done) {
            ui.chooseFirmware (copy, selectedIndex, autoAccept, done);
        },
        {});
}

void UpgradeRunner::upgradeFinished (const juce::Result& result)
{
    post ([this, result] { ui.upgradeFinished (result); });
}

// ---- State --------------------------------------------------------------------------------------

int UpgradeRunner::getCurrentStep() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return currentStep;
}

double UpgradeRunner::getProgress() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return progress;
}

bool UpgradeRunner::isStepButtonEnabled (int index) const
{
    if (running || sessionRef.uiProtected || ! juce::isPositiveAndBelow (index, UpgradeHelpers::numSteps))
        return false;
    std::lock_guard<std::mutex> l (stateLock);
    if ((disabledMask & (1 << index)) != 0)
        return false;
    // Example: with currentStep 2, buttons 0 to 3 are enabled; before any step only button 0 is. A
    // set bit of disabledMask or a protected UI overrides this.
    return currentStep < 0 ? index == 0 : index <= currentStep + 1;
}

juce::String UpgradeRunner::getWindowName() const
{
    const auto& s = sessionRef;
    juce::String name (Texts::StrUpgradeTitle);
    if (s.catalogue.testMode)
        name << ".";
    if (! s.downloadsFirmware)
        name << " [M]";
    if (s.serialMode)
        name << juce::String::formatted ("[%d/%d]", s.successfulUpgrades.load(), 20);
    return name;
}

juce::String UpgradeRunner::getTitle() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return titlePart.isEmpty() ? getWindowName() : getWindowName() + ": " + titlePart;
}

juce::String UpgradeRunner::getHeading() const
{
    std::lock_guard<std::mutex> l (stateLock);
    return heading;
}

void UpgradeRunner::updateProgress (int step)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        // Each progress update re-enables every button that disableButtons turned off.
        disabledMask = 0;
        if (step < 0)
        {
            currentStep = -1;
            progress = 0.0;
        }
        else
        {
            // Example: step 2 gives 3/5 = 0.6; step 4, the last, gives 1.0 and counts a success in
            // automatic mode.
            progress = (step + 1) / (double) UpgradeHelpers::numSteps;
            currentStep = step;
            if (sessionRef.catalogue.automaticMode && step == 4)
                ++sessionRef.successfulUpgrades;
        }
    }
    notifyUi();
}

void UpgradeRunner::setStepProgress (int step, juce::int64 done, juce::int64 total)
{
    const double part = total > 0 ? juce::jlimit (0.0, 1.0, (double) done / (double) total) : 0.0;
    int percent = -1;
    {
        std::lock_guard<std::mutex> l (stateLock);
        // Example: step 4 with done 512 of 1024 gives 0.8 + 0.5 * 0.2 = 0.9 and percent 50. A
        // total of 0 or less counts as no progress.
        progress = step / (double) UpgradeHelpers::numSteps + part * 0.2;
        // The writing of step 5 is told in whole percents as well.
        if (step == 4 && (int) (part * 100.0) != lastPercent)
            percent = lastPercent = (int) (part * 100.0);
    }
    // The transfer percent is posted only when its whole value changes, not on every call.
    if (percent >= 0)
        post ([this, percent] { ui.transferProgress (percent); });
    notifyUi();
}

void UpgradeRunner::setHeading (const juce::String& text)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        heading = text;
    }
    notifyUi();
}

void UpgradeRunner::setWizardTitle (const juce::String& text)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        titlePart = text;
    }
    notifyUi();
}

void UpgradeRunner::disableButtons (std::initializer_list<int> indexes)
{
    {
        std::lock_guard<std::mutex> l (stateLock);
        for (auto i : indexes)
            disabledMask |= 1 << i;
    }
    notifyUi();
}

void UpgradeRunner::protectUI (bool on)
{
    sessionRef.uiProtected = on;
    notifyUi();
}

// ---- Keys ---------------------------------------------------------------------------------------

void UpgradeRunner::escape()
{
    sessionRef.escapePressed = true;
    sessionRef.serialMode = false;
    cancel.cancel();
    notifyUi();
}

// A switch of the session flips only between runs.
bool UpgradeRunner::flipWhileIdle (std::atomic<bool>& flag)
{
    if (running)
        return false;
    flag = ! flag;
    notifyUi();
    return true;
}

bool UpgradeRunner::toggleAuto() { return flipWhileIdle (sessionRef.catalogue.automaticMode); }
bool UpgradeRunner::toggleDownload() { return flipWhileIdle (sessionRef.downloadsFirmware); }
bool UpgradeRunner::toggleAnyArvix() { return flipWhileIdle (sessionRef.acceptsAnyMakerProduct); }

void UpgradeRunner::toggleSerial()
{
    // Unlike the other switches, this one flips even while a step runs.
    sessionRef.serialMode = ! sessionRef.serialMode;
    sessionRef.escapePressed = false;
    notifyUi();
}

bool UpgradeRunner::toggleTest()
{
    if (running)
        return false;
    sessionRef.catalogue.testMode = ! sessionRef.catalogue.testMode;
    if (sessionRef.catalogue.testMode)
        sessionRef.product = sessionRef.currPid.load();
    notifyUi();
    return true;
}
} // namespace korvel
