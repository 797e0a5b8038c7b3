#include "SimDornaBootloader.h"

#include "firmware/ImageFiles.h"
#include "firmware/ToolLocation.h"

namespace korvel::sim
{
namespace
{
constexpr int watchMs = 5;
constexpr int restartMs = 150; // a reset device shows its ports again after this
} // namespace

juce::File SimDornaBootloader::standInProgram()
{
    return korvel::siblingProgram ("korvel-blhost-sim");
}

SimDornaBootloader::SimDornaBootloader (SimDorna& d) : dorna (d)
{
    root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-app-root", "");
    const auto link = toolLink();
    link.getParentDirectory().createDirectory();
    // A link where the system makes them for anyone; a copy does as well (Windows), as the stand-in
    // keeps its state beside the name it was started by.
    if (! standInProgram().createSymbolicLink (link, true))
        standInProgram().copyFileTo (link);
    // Requests received before this object existed count as already seen, so only later ones send
    // the Dorna away.
    requestsSeen = dorna.getUpgradeRequests();
    watcher = std::thread ([this] { watch(); });
}

SimDornaBootloader::~SimDornaBootloader()
{
    quitting = true;
    // Joined before the root is deleted, so the watcher never reads files that are being removed.
    watcher.join();
    root.deleteRecursively();
}

juce::File SimDornaBootloader::toolLink() const { return juce::File (korvel::toolPathFor (root)); }

juce::String SimDornaBootloader::toolPath() const { return korvel::toolPathFor (root); }

void SimDornaBootloader::setFault (const juce::String& name, bool on)
{
    const auto file = stateFolder().getChildFile ("faults");
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    // Removing before adding keeps each switch in the file at most once, and switching off an
    // absent one changes nothing.
    lines.removeString (name);
    if (on)
        lines.add (name);
    file.replaceWithText (lines.joinIntoString ("\n") + "\n", false, false, "\n");
}

juce::StringArray SimDornaBootloader::commandLog() const
{
    juce::StringArray lines;
    lines.addLines (stateFolder().getChildFile ("commands.log").loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

void SimDornaBootloader::enterBootloader()
{
    dorna.unplug();
    stateFolder().getChildFile ("bootloader").create();
    away = true;
}

bool SimDornaBootloader::isInBootloader() const { return stateFolder().getChildFile ("bootloader").existsAsFile(); }

int SimDornaBootloader::flashDigest (juce::int64 length) const
{
    auto bytes = korvel::loadBinFile (flashFile().getFullPathName());
    // Truncates or pads with 0xFF, so a 4-byte flash asked for 6 bytes is digested with two 0xFF
    // after it; a negative length gives no bytes.
    bytes.resize ((size_t) juce::jmax ((juce::int64) 0, length), 0xFF);
    return korvel::digestForBytes (bytes);
}

void SimDornaBootloader::watch()
{
    while (! quitting)
    {
        const auto requests = dorna.getUpgradeRequests();
        if (requests > requestsSeen)
        {
            requestsSeen = requests;
            // The answer goes out before the ports vanish.
            dorna.waitUntilIdle();
            enterBootloader();
        }
        else if (away && ! isInBootloader())
        {
            const bool stays = stateFolder().getChildFile ("faults").loadFileAsString().contains ("no-return");
            juce::Thread::sleep (restartMs);
            if (! stays)
                dorna.plugIn();
            // Cleared whether or not the ports came back, so each return is handled once.
            away = false;
        }
        juce::Thread::sleep (watchMs);
    }
}
} // namespace korvel::sim
