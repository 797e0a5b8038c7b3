/*
 * Builds and serves one upgrade's shared state. The constructor derives the catalogue and tool
 * modes from the opening pid, loads any tool chosen earlier from the store, and points the
 * ToolRunner at a tool; locateTool and chooseTool repeat that search later. Strings read by both
 * the window and the worker go through lock, while the handler, the caches folder and the
 * processor refusal are resolved on demand.
 */
#include "UpgradeSession.h"
#include "CacheFolder.h"
#include "FirmwareTexts.h"
#include "MidiFirmwareHandler.h"
#include "SystemChecks.h"

namespace korvel
{
UpgradeSession::UpgradeSession (ports::MidiPorts& p, int pid, bool download, Options options)
    : midiPorts (p), currPid (pid), openingPid (pid), savedPid (pid), product (pid), downloadsFirmware (download), usesNewMacLayout (isNewMac()),
      tool (knobs.waitScale), fixedToolPath (options.toolPath), toolChoice (std::move (options.toolChoice))
{
    catalogue.catalogueSwitch = opensSpecialCatalogue (pid) ? 1 : 0;
    catalogue.usesBootloaderTool = blhostP (pid);
    // Products that use the bootloader tool open in automatic mode; others start with it off.
    catalogue.automaticMode = catalogue.usesBootloaderTool.load();
    firmwares = juce::ValueTree ("firmwares");
    if (toolChoice != nullptr)
        chosenTool = toolChoice->loadChosenTool();
    locateTool();
}

UpgradeSession::~UpgradeSession() = default;

void UpgradeSession::setPidAndProd (int pid)
{
    currPid = pid;
    product = pid;
}

ToolLocation UpgradeSession::locateTool()
{
    if (hasFixedTool())
    {
        tool.setToolPath (fixedToolPath);
        return { fixedToolPath, juce::StringArray (fixedToolPath) };
    }
    juce::String chosen;
    {
        // The chosen path is copied under the lock, and the search runs without holding it.
        std::lock_guard<std::mutex> l (lock);
        chosen = chosenTool;
    }
    auto found = korvel::locateTool (ToolSearch::fromSystem (chosen));
    tool.setToolPath (found.path);
    return found;
}

ToolLocation UpgradeSession::chooseTool (const juce::String& path)
{
    {
        std::lock_guard<std::mutex> l (lock);
        chosenTool = path;
    }
    if (toolChoice != nullptr)
        toolChoice->saveChosenTool (path);
    return locateTool();
}

void UpgradeSession::setDevice (const juce::String& shown, const juce::String& port)
{
    {
        std::lock_guard<std::mutex> l (lock);
        deviceName = shown;
    }
    // With no port given, the shown name serves as the port.
    devicePort = port.isNotEmpty() ? port : shown;
}

juce::String UpgradeSession::getDeviceName() const
{
    std::lock_guard<std::mutex> l (lock);
    return deviceName;
}

juce::String UpgradeSession::getFirmwareFilePath() const
{
    std::lock_guard<std::mutex> l (lock);
    return firmwareFilePath;
}

void UpgradeSession::setFirmwareFilePath (const juce::String& path)
{
    std::lock_guard<std::mutex> l (lock);
    firmwareFilePath = path;
}

FirmwarePortHandler& UpgradeSession::handlerOrNew()
{
    return handler != nullptr ? *handler : newHandler();
}

FirmwarePortHandler& UpgradeSession::newHandler()
{
    // The old handler is destroyed before the new one is built.
    handler.reset();
    handler = std::make_unique<FirmwarePortHandler> (*this);
    return *handler;
}

juce::File UpgradeSession::cachesFolder() const
{
    return knobs.cachesFolderOverride != juce::File() ? knobs.cachesFolderOverride : korvel::cachesFolder();
}

juce::String UpgradeSession::cpuModel() const
{
    return knobs.cpuModelOverride.isNotEmpty() ? knobs.cpuModelOverride : systemCpuModel();
}

juce::String UpgradeSession::cpuRefusal() const
{
    const auto model = cpuModel();
    if (isCpuM2Series (model))
        return Texts::StrM2;
    // An M2 processor refuses every product; an AMD one refuses only products that do not use the
    // bootloader tool.
    if (! catalogue.usesBootloaderTool && cpuIsAmdP (model))
        return Texts::StrAmd;
    return {};
}
} // namespace korvel
