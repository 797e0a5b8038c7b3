#include "DemoRegistry.h"
#include "MainAppWindow.h"
#include "ProjectInfo.h"
#include "QuitSignals.h"
#include "link/Host.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Before main, while no other thread exists: every thread started later keeps them blocked.
const bool quitSignalsBlocked = QuitSignals::block();

// KORVEL_SETTINGS_DIR: a folder of its own for the settings (tests, trying things out).
void useSettingsFolderFromEnvironment()
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("KORVEL_SETTINGS_DIR", {});
    if (dir.isNotEmpty())
        NsDorna::Host::setSettingsLocationForNewHosts (
            NsDorna::SettingsLocation::inFolder (juce::File::getCurrentWorkingDirectory().getChildFile (dir)));
}
} // namespace

class DemoRunnerApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return ProjectInfo::projectName; }
    const juce::String getApplicationVersion() override { return ProjectInfo::versionString; }
    bool moreThanOneInstanceAllowed() override { return false; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        juce::ignoreUnused (quitSignalsBlocked);
        useSettingsFolderFromEnvironment();
        // kill, log-out and Ctrl-C quit as the close button does.
        QuitSignals::startWatching ([this] { systemRequestedQuit(); });
        registerAllDemos();

        mainWindow = std::make_unique<MainAppWindow> (mainWindowTitle(), [this] { systemRequestedQuit(); });
        if (! mainWindow->isContentCreated())
        {
            mainWindow.reset();
            quit();
        }
    }

    void shutdown() override
    {
        mainWindow.reset();
        QuitSignals::stopWatching();
    }

    void systemRequestedQuit() override
    {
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
    std::unique_ptr<MainAppWindow> mainWindow;
};

START_JUCE_APPLICATION (DemoRunnerApplication)
