#include "ChildProcessMode.h"
#include "CommandLine.h"
#include "PageRegistry.h"
#include "MainAppWindow.h"
#include "ProjectInfo.h"
#include "QuitSignals.h"

#include "editor/wizard/FirmwareUpgrade.h"
#include "link/EditorCore.h"
#include "sim/SimDorna.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Before main, while no other thread exists: every thread started later keeps them blocked.
const bool quitSignalsBlocked = QuitSignals::block();
} // namespace

class DemoRunnerApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return ProjectInfo::projectName; }
    const juce::String getApplicationVersion() override { return ProjectInfo::versionString; }
    // One editor at a time; a child process started by another program is no editor, and runs
    // beside one.
    bool moreThanOneInstanceAllowed() override { return isChildProcessCommandLine (getCommandLineParameters()); }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override
    {
        juce::ignoreUnused (quitSignalsBlocked);
        // kill, log-out and Ctrl-C quit as the close button does.
        QuitSignals::startWatching ([this] { systemRequestedQuit(); });
        registerAllDemos();
        if (invokeChildProcessDemo (commandLine))
            return;

        // Started as a child whose parent cannot be reached: no editor either, as the single-instance
        // check was skipped for this command line.
        if (isChildProcessCommandLine (commandLine))
        {
            setApplicationReturnValue (1);
            quit();
            return;
        }

        // Where main() could not read the options first (a platform whose JUCE main reads them itself).
        const auto options = readEditorOptions (getCommandLineParameterArray());
        if (const auto status = answerWithoutWindow (options, std::cout, std::cerr))
        {
            setApplicationReturnValue (*status);
            quit();
            return;
        }

        // --simulated (or KORVEL_SIMULATED_DORNA): a simulated Dorna on ports inside the program
        // instead of the system's MIDI, to try the editor (and its MIDI monitor) without the device.
        if (options.simulated || juce::SystemStats::getEnvironmentVariable ("KORVEL_SIMULATED_DORNA", {}).isNotEmpty())
        {
            NsDorna::ports::useVirtualPorts();
            simulatedDorna = NsDorna::sim::SimDorna::startOnVirtualPorts();
        }
        core = std::make_unique<NsDorna::EditorCore> (settingsLocation());

        mainWindow = std::make_unique<MainAppWindow> (mainWindowTitle(), [this] { systemRequestedQuit(); });
        if (! mainWindow->isContentCreated())
        {
            mainWindow.reset();
            quit();
        }
    }

    // The window goes first (the page saves and closes the device's ports), then the core.
    void shutdown() override
    {
        mainWindow.reset();
        core.reset();
        simulatedDorna.reset();
        QuitSignals::stopWatching();
    }

    void systemRequestedQuit() override
    {
        // A firmware step under way is never cut off: the quit waits for its end.
        if (arvix::FirmwareUpgrade::isStepRunning())
        {
            arvix::FirmwareUpgrade::whenIdle ([this] { systemRequestedQuit(); });
            return;
        }
        if (mainWindow != nullptr)
            mainWindow->setMinimised (true);
        shutdown();
        quit();
    }

    bool backButtonPressed() override
    {
        if (mainWindow != nullptr)
            if (auto* main = mainWindow->getMainComponent())
                main->getSidePanel().showOrHide (false);
        return true;
    }

private:
    // KORVEL_SETTINGS_DIR keeps the settings in a folder of its own (tests, trying things out).
    static NsDorna::SettingsLocation settingsLocation()
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("KORVEL_SETTINGS_DIR", {});
        return dir.isNotEmpty() ? NsDorna::SettingsLocation::inFolder (juce::File::getCurrentWorkingDirectory().getChildFile (dir))
                                : NsDorna::Settings::standardLocation();
    }

    std::unique_ptr<NsDorna::sim::SimDorna> simulatedDorna;
    std::unique_ptr<NsDorna::EditorCore> core;
    std::unique_ptr<MainAppWindow> mainWindow;
};

JUCE_CREATE_APPLICATION_DEFINE (DemoRunnerApplication)

#if JUCE_WINDOWS
JUCE_MAIN_FUNCTION_DEFINITION
#else
// JUCE's main, after the options: help, version and usage errors end here, before any window
// and before the one-editor check.
extern "C" int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (const auto status = answerWithoutWindow (readEditorOptions (args), std::cout, std::cerr))
        return *status;

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
#endif
