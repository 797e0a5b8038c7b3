#include "QuitSignals.h"

#include <juce_events/juce_events.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Windows has no signals: a console's Ctrl+C (or its window closing) comes as a console control event
// on a thread of its own, and a log-off or shutdown as WM_QUERYENDSESSION and WM_ENDSESSION to every
// top-level window. The process may end as soon as WM_ENDSESSION returns, or a few seconds after a
// console's close event: those quits run to their end before the answer.
namespace korvel
{
namespace QuitSignals
{
namespace
{
constexpr const wchar_t* windowClassName = L"KorvelSessionWatcher";

struct Watcher
{
    std::function<void()> quit;
    HWND window = nullptr;
    std::atomic<bool> watching { false };
    std::atomic<bool> asked { false };
    // Set once the quit has run (the watching stopped): a console close waits for it.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
};

Watcher& watcher()
{
    static Watcher w;
    return w;
}

void quitOnce (Watcher& w)
{
    if (! w.asked.exchange (true) && w.quit)
        w.quit();
}

LRESULT CALLBACK sessionWindowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            // On the message thread, at once: after this returns the process may be gone.
            if (wParam != FALSE)
                quitOnce (watcher());
            return 0;
        default: return DefWindowProcW (window, message, wParam, lParam);
    }
}

BOOL WINAPI consoleEvent (DWORD event)
{
    auto& w = watcher();
    if (! w.watching)
        return FALSE;
    if (! w.asked.exchange (true))
        juce::MessageManager::callAsync ([&w] {
            if (w.quit)
                w.quit();
        });
    // The console's window closing, a log-off or a shutdown end the process when this returns (or
    // after Windows' grace of about five seconds): wait for the settings to be written.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    {
        std::unique_lock<std::mutex> l (w.lock);
        w.finished.wait_for (l, std::chrono::seconds (4), [&w] { return w.done; });
    }
    return TRUE;
}
} // namespace

// Nothing to block; instead an editor started from a console joins it, so that the console's Ctrl+C
// (and its closing) reach the editor as they reach console programs.
bool block()
{
    if (GetConsoleWindow() == nullptr)
        AttachConsole (ATTACH_PARENT_PROCESS);
    return true;
}

void startWatching (std::function<void()> quit)
{
    auto& w = watcher();
    if (w.watching)
        return;
    w.quit = std::move (quit);
    w.asked = false;
    {
        std::lock_guard<std::mutex> l (w.lock);
        w.done = false;
    }

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.lpfnWndProc = sessionWindowProc;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.lpszClassName = windowClassName;
    RegisterClassExW (&windowClass); // fails harmlessly when registered by an earlier start
    // A top-level window (never shown): message-only windows are not told of the session's end.
    w.window = CreateWindowExW (0, windowClassName, L"Korvel", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetConsoleCtrlHandler (consoleEvent, TRUE);
    w.watching = true;
}

void stopWatching()
{
    auto& w = watcher();
    if (! w.watching)
        return;
    w.watching = false;
    SetConsoleCtrlHandler (consoleEvent, FALSE);
    if (w.window != nullptr)
        DestroyWindow (w.window);
    w.window = nullptr;
    {
        std::lock_guard<std::mutex> l (w.lock);
        w.done = true;
    }
    w.finished.notify_all();
}
} // namespace QuitSignals
} // namespace korvel
