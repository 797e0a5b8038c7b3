#pragma once

#include "DeviceLink.h"
#include "document/MappingDocument.h"

namespace NsDorna
{
// The transport functions that have fixed buttons on the surface, with their Mackie notes.
inline const juce::StringArray g_existingFuncs { "Play", "Stop", "Record", "Rewind", "Fast Forward", "Loop" };
inline constexpr std::array<int, 6> g_existingFuncValues { 94, 93, 95, 91, 92, 86 };

// The editor host: what the editor's pages ask of the mapping and the device link, in one place.
// It owns nothing: the mapping document and the device link belong to the application (EditorCore).
// While one exists, getInstance() finds it.
class Host
{
public:
    Host (MappingDocument& document, DeviceLink& link);
    virtual ~Host();

    // The host of the running editor or tool; null when there is none.
    static Host* getInstance() noexcept;

    // A store handle on the current tree; ask again after the tree was replaced.
    CtlStore getCtlStore();
    juce::ValueTree getCurrentMap();
    int getCurrSlotIndex() const;
    // Slots outside 0–2 are ignored: the stored tree must stay loadable.
    void setSlotIndex (int slot);
    CtlMode getCtlModeOfSlot (int slot) const;

    // Writes the whole tree as a mapping file.
    juce::Result saveCurrentMapping (const juce::File& file);
    // Reads a mapping file. A file that is not a whole, valid mapping is refused with the reason
    // and changes nothing. A loaded file keeps the selected slot and marks all slots changed.
    juce::Result openFile (const juce::File& file);
    juce::Result openMapping (const juce::XmlElement& xml);

    void setCurrentOutputDevice (const juce::String& name) { link.currentOutputDevice = name; }
    juce::String getCurrentOutputDevice() const { return link.currentOutputDevice; }

    // Rebuilds g_usedFuncStrings: the fixed transport functions, then the names of the
    // functions in use in the current slot and mode.
    void updGroupForUsedFuncs();
    juce::StringArray g_usedFuncStrings;

    // Writes the tree to the settings file now when it changed since it was last stored.
    juce::Result saveSettings() { return document.saveSettings(); }

    // Asks the device link to send the slot (outside 0–2: the current slot) in the background; the
    // link tells how it went. Fails at once only when there is no device.
    juce::Result sendCurrMappings (int slot);
    // The host-platform announcement, now, on this thread; false while a transfer is under way.
    bool broadcastToTarget (int pid, juce::uint8 command, juce::uint8 value);

    MappingDocument& getDocument() noexcept { return document; }
    DeviceLink& getDeviceLink() noexcept { return link; }
    juce::UndoManager& getUndoManager() noexcept { return document.getUndoManager(); }

private:
    MappingDocument& document;
    DeviceLink& link;

    JUCE_DECLARE_NON_COPYABLE (Host)
};

// Ends the message loop: the editor's quit key.
void quit();
} // namespace NsDorna
