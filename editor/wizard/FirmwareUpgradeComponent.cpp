/*
 * The wizard's content component lays out a heading, a progress bar and, for each step, a header,
 * button, number and description, and it acts as the UpgradeUi of its UpgradeRunner. Step buttons
 * call runner.runStep. The runner calls back stateChanged, stepStarted, stepEnded and the dialog
 * methods on the message thread, and these forward to WizardDialogs with this component as owner.
 * Keys reach the seven commands through the ApplicationCommandManager, and each perform ends in
 * stateChanged. Closing runs the runner's close rules first and only then exits the modal dialog
 * with 0; the destructor shuts the runner down before the rest goes.
 */
#include "FirmwareUpgradeComponent.h"
#include "WizardDialogs.h"

#include "firmware/FirmwareTexts.h"
#include "firmware/StepTexts.h"

namespace korvel
{
namespace
{
using UpgradeHelpers::numSteps;

// On this system a port takes its name from the device itself; there is no MIDI set-up application.
constexpr const char* devicesNameExplanation =
    "The name shown for your device comes from the device itself.\n\n"
    "To update it, turn off your device (or unplug it), wait for 5 seconds, then turn it on again.";

// Shown only on macOS, after the set-up application has been opened.
constexpr const char* macMidiSetupSteps =
    "After \"Audio MIDI Setup\" opened.\n\n1. Check \"Show MIDI Studio\" \non \"Window\" pull-down menu, \nat the top "
    "task-bar.\n\n2. Drag the sroll-bar to find out your device\nand click to select it.\nThen turn off your device.\n\n3. "
    "Click \"Remove Device\" (or press Backspace).\n\nThen turn on your device again. \nThe displaying name of your device "
    "\nwill be updated!";

const juce::Colour progressTrack (0xffeeeeee);

constexpr const char* toolChosenTitle = "Bootloader tool";
} // namespace

// The runner is given this wizard as its UpgradeUi (a private base, hence the cast inside the
// class) and is told to call it on the message thread.
FirmwareUpgradeComponent::FirmwareUpgradeComponent (ports::MidiPorts& ports, int pid, bool download, DeviceLinkControl* link,
                                                    UpgradeSession::Options options)
    : linkPause (link), session (ports, pid, download, std::move (options)),
      runner (session, static_cast<UpgradeUi&> (*this), UpgradeRunner::UiThreading::messageThread)
{
    heading.setText (runner.getHeading(), juce::dontSendNotification);
    heading.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (heading);
    // The bar reads the member progress, which stateChanged refreshes from the runner.
    progressBar.setPercentageDisplay (true);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::skyblue);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, progressTrack);
    progressBar.setLookAndFeel (&progressLook);
    addAndMakeVisible (progressBar);

    for (int s = 0; s < numSteps; ++s)
    {
        // Step s is labelled s + 1: the arrays are zero-based, while the runner's steps start at
        // 1.
        auto* header = headers.add (new juce::Label ({}, "Step " + juce::String (s + 1)));
        header->setJustificationType (juce::Justification::centred);
        auto* number = numbers.add (new juce::Label ({}, "Step " + juce::String (s + 1) + ":"));
        number->setJustificationType (juce::Justification::topLeft);
        auto* description = descriptions.add (new juce::Label ({}, UpgradeHelpers::descriptionForStep (s, download)));
        description->setJustificationType (juce::Justification::topLeft);
        description->setMinimumHorizontalScale (0.5f);
        auto* button = stepButtons.add (new juce::TextButton (UpgradeHelpers::buttonNameForStep (s, download)));
        // Step buttons never take focus, so keys stay with the wizard and its command mappings.
        button->setWantsKeyboardFocus (false);
        button->addListener (this);
        // The casts give the initializer list a single element type.
        for (juce::Component* c : { (juce::Component*) header, (juce::Component*) number, (juce::Component*) description, (juce::Component*) button })
            addAndMakeVisible (c);
    }
    for (auto* labels : { &headers, &numbers, &descriptions })
        for (auto* l : *labels)
            l->setColour (juce::Label::textColourId, juce::Colours::black);
    heading.setColour (juce::Label::textColourId, juce::Colours::black);

    updateName.setButtonText (Texts::StrUpdateName);
    updateName.setTooltip (Texts::StrUpdateNameTip);
    updateName.setWantsKeyboardFocus (false);
    updateName.addListener (this);
    addAndMakeVisible (updateName);

    // Only a product written with the bootloader tool needs one.
    locate.setButtonText (Texts::StrLocate);
    locate.setWantsKeyboardFocus (false);
    locate.addListener (this);
    addChildComponent (locate);
    // addChildComponent adds it hidden; it is shown only when, in addition, session.hasFixedTool()
    // is false.
    locate.setVisible (session.catalogue.usesBootloaderTool && ! session.hasFixedTool());
    // The tooltip starts out naming the tool the session finds now.
    showToolInTooltip (session.locateTool());

    // Registration asks getAllCommands and getCommandInfo, so the default keys are mapped from
    // here on.
    commands.registerAllCommandsForTarget (this);
    commands.setFirstCommandTarget (this);
    // The key listener hands the keys this component receives to the mappings; WizardWindow
    // forwards the ones that reach the window instead.
    addKeyListener (commands.getKeyMappings());

    setWantsKeyboardFocus (true);
    setSize (514, 450);
    // Sets the heading, the title and the enabled states before the first step.
    stateChanged();
}

FirmwareUpgradeComponent::~FirmwareUpgradeComponent()
{
    // A running step ends first (a transfer that has begun writing runs to its end); then the closing
    // rules; the session goes after the runner, and the link resumes last.
    runner.shutdown();
    // Undone while commands still exists, since members are destroyed only after this body.
    removeKeyListener (commands.getKeyMappings());
    commands.setFirstCommandTarget (nullptr);
    // The bar drops its look-and-feel before any member goes.
    progressBar.setLookAndFeel (nullptr);
}

void FirmwareUpgradeComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    heading.setBounds (0, 10, w, 20);
    progressBar.setBounds (40, 36, w - 80, 24);

    // The step columns are 96 apart and centred; for example, w = 514 with 5 steps gives x0 = 257
    // - 240 = 17.
    const int x0 = w / 2 - (numSteps * 96) / 2;
    for (int s = 0; s < numSteps; ++s)
    {
        headers[s]->setBounds (x0 + s * 96, progressBar.getBottom() + 6, 90, 20);
        stepButtons[s]->setBounds (x0 + s * 96, headers[s]->getBottom() + 6, 90, 20);
    }
    // The step list starts 43 pixels below the buttons, and each row sits 6 below the previous
    // 50-high description.
    int y = stepButtons[0]->getBottom() + 18 + 25;
    for (int s = 0; s < numSteps; ++s)
    {
        numbers[s]->setBounds (x0, y, 70, 20);
        descriptions[s]->setBounds (x0 + 76, y, w - (x0 + 70) - 20, 50);
        y = descriptions[s]->getBottom() + 6;
    }
    // updateName is centred in the space left below the last description, and locate shares its
    // row at the right edge.
    updateName.setBounds ((w - 120) / 2, h - (h - y + 26) / 2 - 20, 120, 20);
    locate.setBounds (w - 20 - 90, updateName.getY(), 90, 20);
}

void FirmwareUpgradeComponent::stateChanged()
{
    // Copied into the member that the progress bar reads.
    progress = runner.getProgress();
    heading.setText (runner.getHeading(), juce::dontSendNotification);
    for (int s = 0; s < numSteps; ++s)
        stepButtons[s]->setEnabled (! closing && runner.isStepButtonEnabled (s));
    locate.setEnabled (! closing && ! runner.isRunning());
    // A DialogWindow is a DocumentWindow, so the title tracks the runner's; before the wizard is
    // in a window nothing is renamed, and parentHierarchyChanged calls this again later.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (runner.getTitle());
    repaint();
}

void FirmwareUpgradeComponent::stepStarted (int step, const juce::String&)
{
    // Only step 5 brings the window to the front and turns the screen saver off, until stepEnded
    // turns it back on for that same step.
    if (step == 5)
    {
        if (auto* top = getTopLevelComponent())
            top->toFront (true);
        juce::Desktop::setScreenSaverEnabled (false);
    }
}

void FirmwareUpgradeComponent::stepEnded (int step)
{
    if (step == 5)
        juce::Desktop::setScreenSaverEnabled (true);
}

void FirmwareUpgradeComponent::buttonClicked (juce::Button* button)
{
    // Only a step button is found in stepButtons, and other buttons give -1; button index 0 runs
    // step 1.
    const auto index = stepButtons.indexOf (static_cast<juce::TextButton*> (button));
    if (index >= 0)
    {
        runner.runStep (index + 1);
        return;
    }
    if (button == &updateName)
        explainDeviceNames();
    else if (button == &locate)
        chooseTool();
}

juce::File FirmwareUpgradeComponent::locateStart (const juce::String& toolInUse)
{
    // A relative path such as "tool", or a path to a missing file, falls back to the home folder.
    const auto tool = juce::File::isAbsolutePath (toolInUse) ? juce::File (toolInUse) : juce::File();
    if (tool.existsAsFile())
        return tool;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void FirmwareUpgradeComponent::chooseTool()
{
    // The chooser is kept as a member so it outlives this call; a new one replaces the previous
    // one.
    chooser = std::make_unique<korvel::FileChoice> (this, Texts::StrLocateTitle, locateStart (session.tool.getToolPath()), "*");
    chooser->setUseDesktopChooser (useDesktopChooser);
    juce::Component::SafePointer<FirmwareUpgradeComponent> safe (this);
    // The SafePointer drops an answer that arrives after the wizard is deleted.
    chooser->launch (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, [safe] (const juce::File& tool) {
        if (safe != nullptr)
            safe->toolChosen (tool);
    });
}

void FirmwareUpgradeComponent::toolChosen (const juce::File& tool)
{
    // An empty answer returns before the session is touched.
    if (tool == juce::File())
        return;
    const auto chosen = tool.getFullPathName();
    // chooseTool reports the tool actually in use, which may differ from the one chosen.
    const auto where = session.chooseTool (chosen);
    showToolInTooltip (where);
    // Said at once: a choice that does not count would otherwise only show when step 1 fails.
    if (where.path == chosen)
        WizardDialogs::showMessage (this, BoxKind::info, toolChosenTitle, "Firmware upgrades now use this bootloader tool:\n" + chosen, [] {});
    else
        WizardDialogs::showMessage (this, BoxKind::warning, toolChosenTitle,
                                    "The tool you chose is not used:\n" + chosen + "\n\n"
                                        + (where.path.isNotEmpty() ? "This one comes first:\n" + where.path : describeMissingTool (where)),
                                    [] {});
}

void FirmwareUpgradeComponent::showToolInTooltip (const ToolLocation& where)
{
    // With no tool found, the tooltip lists each place searched, joined by "; ".
    locate.setTooltip (where.path.isNotEmpty() ? "The bootloader tool: " + where.path
                                               : juce::String (Texts::StrNoTool) + " Looked for it at: " + where.lookedAt.joinIntoString ("; "));
}

void FirmwareUpgradeComponent::explainDeviceNames()
{
#if JUCE_MAC
    // The low byte of the operating system type, compared with 14, picks which of the two paths to
    // the set-up application is opened.
    const bool newMac = (juce::SystemStats::getOperatingSystemType() & 0xff) > 14;
    std::system (newMac ? "open /System/Applications/Utilities/Audio\\ MIDI\\ Setup.app" : "open /Applications/Utilities/Audio\\ MIDI\\ Setup.app");
    WizardDialogs::showMessage (this, BoxKind::plain, {}, macMidiSetupSteps, [] {});
#else
    juce::ignoreUnused (macMidiSetupSteps);
    WizardDialogs::showMessage (this, BoxKind::plain, {}, devicesNameExplanation, [] {});
#endif
}

void FirmwareUpgradeComponent::getAllCommands (juce::Array<juce::CommandID>& ids)
{
    // The seven commands are consecutive in the enum, so the range escape to toggleTest covers
    // each of them.
    for (juce::CommandID id = escape; id <= toggleTest; ++id)
        ids.add (id);
}

void FirmwareUpgradeComponent::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto none = juce::ModifierKeys::noModifiers;
    const juce::String category ("Firmware Upgrade");
    // Each command gets one plain key with no modifier; an unknown id leaves info untouched.
    switch (id)
    {
        case escape:
            info.setInfo ("Escape", "Stop waiting, or close the wizard", category, 0);
            info.addDefaultKeypress (juce::KeyPress::escapeKey, none);
            break;
        case about:
            info.setInfo ("About", "The upgrader's name and version", category, 0);
            info.addDefaultKeypress (juce::KeyPress::F1Key, none);
            break;
        case toggleAuto:
            info.setInfo ("Automatic", "Automatic mode on or off (between steps)", category, 0);
            info.addDefaultKeypress ('a', none);
            break;
        case toggleDownload:
            info.setInfo ("Download", "Downloading the firmware on or off (between steps)", category, 0);
            info.addDefaultKeypress ('m', none);
            break;
        case toggleAnyMaker:
            info.setInfo ("Any Arvix device", "Any Arvix device on or off (between steps)", category, 0);
            info.addDefaultKeypress ('o', none);
            break;
        case toggleSerial:
            info.setInfo ("Serial", "Serial mode on or off", category, 0);
            info.addDefaultKeypress ('s', none);
            break;
        case toggleTest:
            info.setInfo ("Test", "Test mode on or off (between steps)", category, 0);
            info.addDefaultKeypress ('t', none);
            break;
        default:
            break;
    }
}

bool FirmwareUpgradeComponent::perform (const InvocationInfo& invocation)
{
    // An unknown id returns false without refreshing; every handled one refreshes, so toggles show
    // at once.
    switch (invocation.commandID)
    {
        case escape: runner.escape(); break;
        case about: showAboutDlg(); break;
        case toggleAuto: runner.toggleAuto(); break;
        case toggleDownload: runner.toggleDownload(); break;
        case toggleAnyMaker: runner.toggleAnyArvix(); break;
        case toggleSerial: runner.toggleSerial(); break;
        case toggleTest: runner.toggleTest(); break;
        default: return false;
    }
    stateChanged();
    return true;
}

void FirmwareUpgradeComponent::userTriedToCloseWindow()
{
    quit();
}

void FirmwareUpgradeComponent::quit()
{
    // Repeated close requests are ignored while the close rules run.
    if (closing)
        return;
    // The closing rules (restarting a device left in its bootloader) run before the window goes.
    juce::Component::SafePointer<FirmwareUpgradeComponent> safe (this);
    // closing holds runClose's answer, so if it returns false a later request tries again; the
    // callback may come after the wizard is gone, hence the SafePointer, and it exits the modal
    // dialog with 0, which showWizard's modal callback passes on to onClose.
    closing = runner.runClose ([safe] {
        if (safe != nullptr)
            if (auto* window = safe->findParentComponentOfClass<juce::DialogWindow>())
                window->exitModalState (0);
    });
    // Disables the buttons at once when closing has become true.
    stateChanged();
}

void FirmwareUpgradeComponent::showAboutDlg()
{
    // CharPointer_UTF8 makes the non-ASCII bytes read as UTF-8 text.
    WizardDialogs::showMessage (this, BoxKind::plain, "\n\n" + getProjName() + "\n\nV" + getProjVersion(),
                                juce::String (juce::CharPointer_UTF8 ("Copyright \xc2\xa9 ")) + getProjYear() + " Arvix", [] {});
}

void FirmwareUpgradeComponent::showMessage (BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done)
{
    WizardDialogs::showMessage (this, kind, title, text, std::move (done));
}

void FirmwareUpgradeComponent::askYesNo (const juce::String& title, const juce::String& text, std::function<void (bool)> done)
{
    WizardDialogs::askYesNo (this, title, text, std::move (done));
}

void FirmwareUpgradeComponent::chooseDevice (const DeviceList& devices, const juce::String& filter, bool autoAccept,
                                             std::function<void (DeviceChoice)> done)
{
    // The device dialog also gets the runner's pid.
    WizardDialogs::chooseDevice (this, runner.getPid(), devices, filter, autoAccept, std::move (done));
}

void FirmwareUpgradeComponent::chooseFirmware (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept,
                                               std::function<void (FirmwareChoice)> done)
{
    WizardDialogs::chooseFirmware (this, firmwares, selectedIndex, autoAccept, std::move (done));
}

void FirmwareUpgradeComponent::chooseFile (const juce::File& start, std::function<void (juce::File)> done)
{
    // Reuses the chooser member, replacing any "Locate..." chooser, and shows only .bin files;
    // done gets the chooser's answer directly.
    chooser = std::make_unique<korvel::FileChoice> (this, Texts::StrChooseFileTitle, start, "*.bin");
    chooser->setUseDesktopChooser (useDesktopChooser);
    chooser->launch (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, std::move (done));
}
} // namespace korvel
