/*
 * Passes the editor pages' requests on to the mapping document and the device link, and keeps a
 * process-wide pointer to the one live host. Slot and mode are read from the document's tree each
 * time they are asked for. Sending marks the slot changed and runs the link's sender at once, so
 * the result only reflects what that call already knew.
 */
#include "Host.h"

#include "SysexMessages.h"

namespace NsDorna
{
namespace
{
// Set by the constructor; the destructor clears it only when it still points at that host.
Host* instance = nullptr;
}

Host::Host (MappingDocument& d, DeviceLink& l) : document (d), link (l)
{
    jassert (instance == nullptr); // one editor (or tool) per process
    instance = this;
}

Host::~Host()
{
    if (instance == this)
        instance = nullptr;
}

Host* Host::getInstance() noexcept { return instance; }

CtlStore Host::getCtlStore() { return document.getStore(); }

juce::ValueTree Host::getCurrentMap() { return document.getTree(); }

// Falls back to MyConf::defaSlotID when the tree has no current property.
int Host::getCurrSlotIndex() const { return document.getTree().getProperty (Tags::current, MyConf::defaSlotID); }

void Host::setSlotIndex (int slot)
{
    if (checkSlotIndex() (slot))
        document.getTree().setProperty (Tags::current, slot, nullptr);
}

CtlMode Host::getCtlModeOfSlot (int slot) const
{
    const auto tree = document.getTree();
    // A slot outside 0–2 gives a default CtlMode instead of reading a child.
    return checkSlotIndex() (slot) ? CtlMode ((int) tree.getChild (slot).getProperty (Tags::current, 0)) : CtlMode();
}

juce::Result Host::saveCurrentMapping (const juce::File& file) { return document.saveToFile (file); }

juce::Result Host::openFile (const juce::File& file) { return document.loadFile (file); }

juce::Result Host::openMapping (const juce::XmlElement& xml) { return document.loadXml (xml); }

void Host::updGroupForUsedFuncs()
{
    const int slot = getCurrSlotIndex();
    if (! checkSlotIndex() (slot))
        return;
    const int mode = getCtlModeOfSlot (slot);
    if (! checkModeIndex() (mode))
        return;

    // Modes count from 1, so mode m is child m - 1 of the slot.
    const auto modeNode = document.getTree().getChild (slot).getChild (mode - 1);
    g_usedFuncStrings = g_existingFuncs;
    for (const auto& ctl : modeNode)
    {
        if (ctl.getProperty (Tags::valueType).toString() != CtlValueType::slugForType (CtlValueType::func))
            continue;
        const auto name = ctl.getProperty (Tags::name).toString().trim();
        if (name.isNotEmpty())
            g_usedFuncStrings.add (name);
    }
}

juce::Result Host::sendCurrMappings (int slot)
{
    // Out-of-range slots fall back to the current slot, then to the default one.
    if (! checkSlotIndex() (slot))
        slot = getCurrSlotIndex();
    if (! checkSlotIndex() (slot))
        slot = MyConf::defaSlotID;
    link.markChanged (slot);
    link.updateAndSend();
    // Only a failure already recorded when updateAndSend returns is reported here; a transfer
    // running on the worker reports later through the link's listeners.
    const auto state = link.getSlotState (slot);
    if (state.phase == DeviceLink::SlotPhase::failed || state.phase == DeviceLink::SlotPhase::givenUp)
        return juce::Result::fail (state.reason);
    return juce::Result::ok();
}

bool Host::broadcastToTarget (int pid, juce::uint8 command, juce::uint8 value)
{
    // Any other command is ignored and counts as done.
    if (command != Cmd::hostPlatform)
        return true;
    if (link.isTransferRunning())
        return false;
    announceHostPlatform (pid, command, value);
    return true;
}

void quit() { juce::MessageManager::getInstance()->stopDispatchLoop(); }
} // namespace NsDorna
