#pragma once

#include "link/DeviceLink.h"
#include "document/MappingDocument.h"

namespace korvel
{
// What the application owns below the GUI: the mapping document and the device link that follows
// its edits, on the MIDI ports the application hands in (they outlive it). Created before the window
// and destroyed after it: the link stops, then the document saves. The document's factory mapping and
// the link's announcement are for one host platform.
class EditorCore : private MappingDocument::Listener
{
public:
    EditorCore (SettingsLocation where, ports::MidiPorts& ports, int pid = 2054, HostPlatform host = runningPlatform());
    ~EditorCore() override;

    MappingDocument document;
    DeviceLink link;

private:
    void slotEdited (int slot) override { link.markChanged (slot); }

    JUCE_DECLARE_NON_COPYABLE (EditorCore)
};
} // namespace korvel
