#include "ChildProcessMode.h"
#include "CommandLine.h"
#include "FontSearch.h"
#include "PageRegistry.h"
#include "MainAppWindow.h"
#include "ProjectInfo.h"
#include "QuitSignals.h"

#include "drawing/Assets.h"
#include "editor/KorvelLookAndFeel.h"
#include "editor/AlertBox.h"
#include "editor/MainComp.h"
#include "editor/wizard/FirmwareUpgrade.h"
#include "core/EditorCore.h"
#include "SimulatedDornaOffer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <future>
#include <iostream>

namespace korvel
{
namespace
{
// Before main, while no other thread exists: every thread started later keeps them blocked.
const bool quitSignalsBlocked = QuitSignals::block();
} // namespace

class KorvelApplication : public juce::JUCEApplication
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
        QuitSignals::startWatching ([this] { requestQuit (true); });
        registerEditorPage (registry, [this] {
            auto& c = coreReady();
            return new MainComp (c.document, c.link, dornaPid, &simulationOffer, &wizards);
        });
        if (runAsChildProcess (commandLine))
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

        // --simulated (or KORVEL_SIMULATED_DORNA): the simulated Dorna the help panel offers, from the
        // start, to try the editor (and its MIDI monitor) without the device.
        if (options.simulated || juce::SystemStats::getEnvironmentVariable ("KORVEL_SIMULATED_DORNA", {}).isNotEmpty())
            simulation.start();
        // Reading the settings and decoding the pictures need no window: they go on while the window
        // is being built, and the page takes them when it is made.
        narrowFontSearch (getResourcesDirectory());
        pendingCore = std::async (std::launch::async,
                                  [this, where = settingsLocation()] { return std::make_unique<EditorCore> (where, midiPorts); });
        pictures = std::async (std::launch::async, [] { MainComp::preloadPictures(); });
        // Every text, JUCE's own windows' too, in the program's typefaces: set before anything is drawn.
        typefaces = std::make_unique<Typefaces>();
        look = std::make_unique<DefaultLook> (*typefaces);

        mainWindow = std::make_unique<MainAppWindow> (mainWindowTitle(), registry, [this] { systemRequestedQuit(); });
        if (! mainWindow->isContentCreated())
        {
            mainWindow.reset();
            quit();
            return;
        }
        // From now on the link keeps the Dorna in step with the mapping.
        coreReady().link.start();
        // A stored mapping that had to be set aside is said at once, over the window: the musician
        // would otherwise find the factory mapping where their own was.
        if (const auto& problem = coreReady().document.getRestoreProblem(); problem.isNotEmpty())
            AlertBox::show (mainWindow.get(), "Stored mapping not used", problem, juce::MessageBoxIconType::WarningIcon, { "OK" });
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
        look.reset();
        typefaces.reset();
        simulation.stop();
        QuitSignals::stopWatching();
    }

    void systemRequestedQuit() override { requestQuit (false); }

    // Quits as the close button does, whatever is open: a menu, a message box or a dialog goes first.
    // Settings that cannot be written are said once: in a message box, or on stderr for a signal.
    void requestQuit (bool bySignal)
    {
        // A firmware step under way is never cut off: the quit waits for its end.
        if (wizards.isStepRunning())
        {
            wizards.whenIdle ([this, bySignal] { requestQuit (bySignal); });
            return;
        }
        if (quitting)
            return;
        quitting = true;
        juce::PopupMenu::dismissAllActiveMenus();
        if (auto* modal = juce::ModalComponentManager::getInstanceWithoutCreating())
            modal->cancelAllModalComponents();

        // The page goes first: it writes the settings and closes the device's ports.
        if (mainWindow != nullptr)
            mainWindow->clearContentComponent();
        const auto saved = core != nullptr ? core->document.saveSettings() : juce::Result::ok();
        if (saved.wasOk())
            return finishQuit();

        const auto file = core->document.getSettings().getSettingsFile().getFullPathName();
        const auto text = "The settings could not be saved to " + file + ".\n\n" + saved.getErrorMessage();
        if (bySignal || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::cerr << "korvel: " << text.replace ("\n\n", " ") << std::endl;
            return finishQuit();
        }
        if (mainWindow != nullptr)
            mainWindow->setVisible (false);
        // Over where the editor was: its path is long, and the box wraps it.
        AlertBox::show (mainWindow.get(), "Settings not saved", text, juce::MessageBoxIconType::WarningIcon, { "Quit" },
                                 [this] (int) { finishQuit(); });
    }

    void finishQuit()
    {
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
    static SettingsLocation settingsLocation()
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("KORVEL_SETTINGS_DIR", {});
        return dir.isNotEmpty() ? SettingsLocation::inFolder (juce::File::getCurrentWorkingDirectory().getChildFile (dir))
                                : Settings::standardLocation();
    }

    static constexpr int dornaPid = 2054;

    // The core, and the pictures in the image cache (decoded once, by the worker).
    EditorCore& coreReady()
    {
        if (pictures.valid())
            pictures.wait();
        if (core == nullptr)
            core = pendingCore.get();
        return *core;
    }

    PageRegistry registry;
    bool quitting = false;
    // Every MIDI port the editor uses, and their traffic: before whatever lists or opens them.
    ports::MidiPorts midiPorts;
    sim::SimulatedDornaSwitch simulation { midiPorts };
    SimulatedDornaOffer simulationOffer { simulation };
    // The firmware wizard the editor opens, asked before quitting.
    FirmwareUpgrade::WizardHolder wizards;
    std::future<std::unique_ptr<EditorCore>> pendingCore;
    std::future<void> pictures;
    std::unique_ptr<EditorCore> core;
    // The window and its page draw in these: they go after it.
    std::unique_ptr<Typefaces> typefaces;
    std::unique_ptr<DefaultLook> look;
    std::unique_ptr<MainAppWindow> mainWindow;
};

} // namespace korvel

JUCE_CREATE_APPLICATION_DEFINE (korvel::KorvelApplication)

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
    if (const auto status = korvel::answerWithoutWindow (korvel::readEditorOptions (args), std::cout, std::cerr))
        return *status;

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
#endif
