#pragma once

#include <functional>

namespace korvel
{
// SIGTERM, SIGHUP and SIGINT (kill, log-out, Ctrl-C) end the editor the way its close button
// does: settings saved, ports closed, exit status 0. The signals are blocked in every thread and
// one small thread waits for them (sigwait), then hands the quit to the message thread; no code
// runs inside a signal handler. On Windows the same comes from a console's Ctrl+C or close and from
// a log-off or shutdown (QuitSignalsWindows.cpp).
namespace QuitSignals
{
// Blocks the three signals in the calling thread and in every thread started after it. Call it
// before any other thread exists: app/Main.cpp does while its static objects are made.
bool block();

// Starts the waiting thread; `quit` runs on the message thread, once, at the first signal.
// Signals that came before are not lost: they wait, blocked, until then.
void startWatching (std::function<void()> quit);

// Ends the waiting thread (at shut-down); watching may start again afterwards.
void stopWatching();
} // namespace QuitSignals
} // namespace korvel
