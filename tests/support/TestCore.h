#pragma once

#include "ScratchFolder.h"
#include "MessagePump.h"
#include "core/EditorCore.h"

#include <juce_events/juce_events.h>

namespace korvel::test
{
// One tick of the device-link timer, as the timer gives it, then what the tick started on the link's
// worker (a transfer, the host-platform announcement) has ended and its end has been handled.
inline bool tickAndSettle (DeviceLink& link)
{
    link.timerTick();
    return pumpUntil ([&link] { return ! link.isTransferRunning() && ! link.isAnnouncing(); });
}

// The editor's core as the application owns it, keeping its settings in a temporary folder of its
// own, removed afterwards, on the test's MIDI ports or on ports of its own (the system's until a
// test selects others).
struct ScratchCore
{
    ScratchCore() : ScratchCore (ownPorts) {}
    explicit ScratchCore (ports::MidiPorts& p)
        : folder (makeScratchFolder ("korvel-core")), midiPorts (p)
    {
        open();
    }
    ~ScratchCore()
    {
        core.reset();
        folder.deleteRecursively();
    }

    SettingsLocation where() const { return SettingsLocation::inFolder (folder); }
    // Closes the core (it saves) and starts a new one on the same settings: a restart.
    void reopen()
    {
        core.reset();
        open();
    }
    void open() { core = std::make_unique<EditorCore> (where(), midiPorts); }

    DeviceLink& link() { return core->link; }
    MappingDocument& document() { return core->document; }
    CtlStore store() { return core->document.getStore(); }

    juce::File folder;
    ports::MidiPorts ownPorts;
    ports::MidiPorts& midiPorts;
    std::unique_ptr<EditorCore> core;
};
} // namespace korvel::test
