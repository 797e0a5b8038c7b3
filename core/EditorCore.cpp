#include "EditorCore.h"

namespace korvel
{
EditorCore::EditorCore (SettingsLocation where, ports::MidiPorts& ports, int pid, HostPlatform host)
    : document (std::move (where), host), link (ports, [this] { return document.getTree(); }, pid, host)
{
    document.addListener (this);
    // A restored mapping goes to the device soon after start-up.
    if (document.wasRestored())
        for (int s = firstSlot; s <= lastSlot; ++s)
            link.markChanged (s);
}

EditorCore::~EditorCore() { document.removeListener (this); }
} // namespace korvel
