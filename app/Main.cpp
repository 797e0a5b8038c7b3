#include "ChildProcessMode.h"
#include "FontSearch.h"
#include "PageRegistry.h"
#include "MainAppWindow.h"
#include "ProjectInfo.h"
#include "QuitSignals.h"

#include "editor/MainComp.h"
#include "editor/wizard/FirmwareUpgrade.h"
#include "link/EditorCore.h"
#include "sim/SimDorna.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <future>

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
        registerDemos_Korvels (registry, [this] {
            auto& c = coreReady();
            return new NsDorna::MainComp (c.document, c.link, dornaPid);
        });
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

        // KORVEL_SIMULATED_DORNA: a simulated Dorna on ports inside the program instead of the
        // system's MIDI, to try the editor (and its MIDI monitor) without the device.
        if (juce::SystemStats::getEnvironmentVariable ("KORVEL_SIMULATED_DORNA", {}).isNotEmpty())
        {
            NsDorna::ports::useVirtualPorts();
            simulatedDorna = NsDorna::sim::SimDorna::startOnVirtualPorts();
        }
        // Reading the settings and decoding the pictures need no window: they go on while the window
        // is being built, and the page takes them when it is made.
        narrowFontSearch();
        pendingCore = std::async (std::launch::async, [where = settingsLocation()] { return std::make_unique<NsDorna::EditorCore> (where); });
        pictures = std::async (std::launch::async, [] { NsDorna::MainComp::preloadPictures(); });

        mainWindow = std::make_unique<MainAppWindow> (mainWindowTitle(), registry, [this] { systemRequestedQuit(); });
        if (! mainWindow->isContentCreated())
        {
            mainWindow.reset();
            quit();
            return;
        }
        // From now on the link keeps the Dorna in step with the mapping.
        coreReady().link.start();
    }

    // The window goes first (the page saves and closes the device's ports), then the core.
    void shutdown() override
    {
        mainWindow.reset();
        if (pendingCore.valid())
            pendingCore.wait();
        if (pictures.valid())
            pictures.wait();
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

    static constexpr int dornaPid = 2054;

    // The core, and the pictures in the image cache (decoded once, by the worker).
    NsDorna::EditorCore& coreReady()
    {
        if (pictures.valid())
            pictures.wait();
        if (core == nullptr)
            core = pendingCore.get();
        return *core;
    }

    JUCEDemos::Registry registry;
    std::unique_ptr<NsDorna::sim::SimDorna> simulatedDorna;
    std::future<std::unique_ptr<NsDorna::EditorCore>> pendingCore;
    std::future<void> pictures;
    std::unique_ptr<NsDorna::EditorCore> core;
    std::unique_ptr<MainAppWindow> mainWindow;
};

START_JUCE_APPLICATION (DemoRunnerApplication)
