#pragma once

#include "SimDorna.h"

#include <atomic>
#include <thread>

// The simulated Dorna's bootloader, reached through the stand-in tool (korvel-blhost-sim).
//
// It makes a private application root in a temporary folder whose
// Resources/Assets/tools/<platform>/blhost is the stand-in, so the tool keeps the device's flash, its
// fault switches and its command log beside that link (see sim/tool/BlhostStandIn.cpp). When the Dorna
// answers an upgrade request its ports vanish and the bootloader answers the tool; when the tool resets
// it, the Dorna's ports come back (unless the "no-return" switch is on).
namespace korvel::sim
{
class SimDornaBootloader
{
public:
    explicit SimDornaBootloader (SimDorna& dorna);
    ~SimDornaBootloader();

    // The built stand-in beside the running program; whether it is there.
    static juce::File standInProgram();
    bool isUsable() const { return toolLink().existsAsFile(); }

    juce::File appRoot() const { return root; }
    // The tool path a wizard is given (korvel::toolPathFor (appRoot())).
    juce::String toolPath() const;
    juce::File stateFolder() const { return toolLink().getParentDirectory(); }
    juce::File flashFile() const { return stateFolder().getChildFile ("flash.bin"); }

    // Fault switches of the stand-in's faults file: "no-status", "no-status:<command>", "erase-fails",
    // "wrong-readback", "no-readback-file", "reset-fails", "no-return".
    void setFault (const juce::String& name, bool on = true);
    // The command lines the tool received, in order.
    juce::StringArray commandLog() const;

    // The Dorna leaves for its bootloader now, as after an upgrade request.
    void enterBootloader();
    bool isInBootloader() const;
    // In its bootloader, or reset and its return not handled yet (the ports back, or not with "no-return").
    bool isAway() const { return away; }
    // Digest (korvel::digestForBytes) of the first length bytes of the flash (0xFF past its end).
    int flashDigest (juce::int64 length) const;

private:
    juce::File toolLink() const;
    void watch();

    SimDorna& dorna;
    juce::File root;
    std::atomic<bool> quitting { false };
    std::atomic<bool> away { false };
    int requestsSeen = 0;
    std::thread watcher;
};
} // namespace korvel::sim
