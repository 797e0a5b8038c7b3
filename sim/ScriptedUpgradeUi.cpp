/*
 * Answers each dialog of the upgrade steps at once from the public script fields, calling its done
 * callback before returning, and records what it was shown. Records share one mutex; event()
 * appends a line under it and then calls onEvent outside it, so a listener may read the getters.
 * clear() empties the records but leaves the script as it is.
 */
#include "ScriptedUpgradeUi.h"

#include "firmware/FirmwareCatalogue.h"

namespace korvel::sim
{
// onEvent is called unlocked because the mutex is not recursive and a listener may call a getter.
void ScriptedUpgradeUi::event (const juce::String& line)
{
    {
        std::lock_guard<std::mutex> l (lock);
        events.add (line);
    }
    if (onEvent)
        onEvent (line);
}

std::vector<ScriptedUpgradeUi::Box> ScriptedUpgradeUi::getBoxes() const
{
    std::lock_guard<std::mutex> l (lock);
    return boxes;
}

juce::StringArray ScriptedUpgradeUi::getEvents() const
{
    std::lock_guard<std::mutex> l (lock);
    return events;
}

std::vector<korvel::DeviceList> ScriptedUpgradeUi::getDeviceLists() const
{
    std::lock_guard<std::mutex> l (lock);
    return deviceLists;
}

int ScriptedUpgradeUi::getStateChanges() const
{
    std::lock_guard<std::mutex> l (lock);
    return stateChanges;
}

bool ScriptedUpgradeUi::hasFinished() const
{
    std::lock_guard<std::mutex> l (lock);
    return finished;
}

juce::Result ScriptedUpgradeUi::getFinalResult() const
{
    std::lock_guard<std::mutex> l (lock);
    return finalResult;
}

// The script fields are not touched, so one script can drive several runs.
void ScriptedUpgradeUi::clear()
{
    std::lock_guard<std::mutex> l (lock);
    boxes.clear();
    events.clear();
    deviceLists.clear();
    stateChanges = 0;
    lastPercentSaid = -1;
    finished = false;
    finalResult = juce::Result::ok();
}

void ScriptedUpgradeUi::stateChanged()
{
    std::lock_guard<std::mutex> l (lock);
    ++stateChanges;
}

void ScriptedUpgradeUi::stepStarted (int step, const juce::String& buttonName)
{
    event ("step " + juce::String (step) + " " + buttonName);
}

// Only forwarded to onStepEnded; no event line is recorded.
void ScriptedUpgradeUi::stepEnded (int step)
{
    if (onStepEnded)
        onStepEnded (step);
}

// Newlines become spaces so each event stays one line.
void ScriptedUpgradeUi::showMessage (korvel::BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done)
{
    {
        std::lock_guard<std::mutex> l (lock);
        boxes.push_back ({ kind, title, text });
    }
    event ("box " + title + ": " + text.replace ("\n", " "));
    done();
}

void ScriptedUpgradeUi::askYesNo (const juce::String& title, const juce::String& text, std::function<void (bool)> done)
{
    event ("question " + title + ": " + text.replace ("\n", " ") + (answerYes ? " -> yes" : " -> no"));
    done (answerYes);
}

// Succeeds only when accepted by script or autoAccept, with an index in range that the list
// accepts; for example deviceIndex -1, preselected 2, three ports, acceptDevice false and
// autoAccept true gives index 2 if accepts(2) holds. The filter is not used.
void ScriptedUpgradeUi::chooseDevice (const korvel::DeviceList& devices, const juce::String& filter, bool autoAccept,
                                      std::function<void (korvel::DeviceChoice)> done)
{
    {
        std::lock_guard<std::mutex> l (lock);
        deviceLists.push_back (devices);
    }
    korvel::DeviceChoice choice;
    choice.index = deviceIndex >= 0 ? deviceIndex : devices.preselected;
    juce::ignoreUnused (filter);
    choice.ok = (acceptDevice || autoAccept) && juce::isPositiveAndBelow (choice.index, devices.ports.size()) && devices.accepts (choice.index);
    if (choice.ok)
    {
        choice.shown = devices.shown[choice.index];
        choice.port = devices.ports[choice.index];
    }
    event ("device " + (choice.ok ? choice.shown.quoted() : juce::String ("cancelled")));
    done (choice);
}

// The choice carries the scripted or preselected index even when cancelled.
void ScriptedUpgradeUi::chooseFirmware (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept,
                                        std::function<void (korvel::FirmwareChoice)> done)
{
    korvel::FirmwareChoice choice;
    choice.ok = acceptFirmware || autoAccept;
    choice.index = firmwareIndex >= 0 ? firmwareIndex : selectedIndex;
    event ("firmware " + (choice.ok ? korvel::entryLabel (firmwares.getChild (choice.index)) : juce::String ("cancelled"))
           + (autoAccept ? " (automatic)" : ""));
    done (choice);
}

// A default File is reported as cancelled and passed on as it is.
void ScriptedUpgradeUi::chooseFile (const juce::File&, std::function<void (juce::File)> done)
{
    event ("file " + (fileToPick == juce::File() ? juce::String ("cancelled") : fileToPick.getFullPathName()));
    done (fileToPick);
}

void ScriptedUpgradeUi::upgradeFinished (const juce::Result& result)
{
    {
        std::lock_guard<std::mutex> l (lock);
        finished = true;
        finalResult = result;
    }
    event ("upgrade " + (result.wasOk() ? juce::String ("ok") : "failed: " + result.getErrorMessage()));
}

// Says only the first value of each tens band: 0, 5, 10, 13, 25 gives 0, 10 and 25; a later 3,
// lower than 25, resets the count and is said.
void ScriptedUpgradeUi::transferProgress (int percent)
{
    {
        std::lock_guard<std::mutex> l (lock);
        // A new transfer starts counting again.
        if (percent < lastPercentSaid)
            lastPercentSaid = -1;
        if (lastPercentSaid >= 0 && percent / 10 == lastPercentSaid / 10)
            return;
        lastPercentSaid = percent;
    }
    event ("written " + juce::String (percent) + "%");
}
} // namespace korvel::sim
