#include "MainComp.h"

#include "drawing/Assets.h"
#include "EditorColours.h"
#include "FocusOrder.h"
#include "KeyText.h"
#include "ProcessorName.h"
#include "wizard/FirmwareUpgrade.h"
#include "wizard/FirmwareUpgradeComponent.h"

#include "KorvelVersion.h"

namespace korvel
{
namespace
{
const juce::String StrUpgradeButton { "FIRMWARE UPGRADE" }, StrLockFader { "LOCK" }, StrUnlockFader { "UNLOCK" },
    StrSaveBtn { "SAVE FILE" }, StrLoadBtn { "LOAD FILE" }, StrHotkeyTab { "HOTKEY" }, StrMidiTab { "MIDI" };
} // namespace

// A right click on a control of the surface or an LCD button selects it and opens the menu there;
// anywhere else on the sections it opens the menu.
struct MainComp::SurfaceMouse : juce::MouseListener
{
    explicit SurfaceMouse (MainComp& m) : owner (m) {}
    void mouseDown (const juce::MouseEvent& e) override { owner.surfaceMouseDown (e); }
    MainComp& owner;
};

// A click on a control of the surface or an LCD button selects it as the modifiers say.
struct MainComp::ControlClicks : juce::Button::Listener
{
    explicit ControlClicks (MainComp& m) : owner (m) {}
    void buttonClicked (juce::Button* button) override
    {
        if (auto* b = dynamic_cast<MappableButton*> (button); b != nullptr && b->getGroupId() == MappableButton::surfaceControl)
            owner.clickControl (b->getControlId(), juce::ModifierKeys::getCurrentModifiers());
    }
    MainComp& owner;
};

struct MainComp::FocusReturn : juce::FocusChangeListener
{
    explicit FocusReturn (MainComp& m) : owner (m) { juce::Desktop::getInstance().addFocusChangeListener (this); }
    ~FocusReturn() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }
    void globalFocusChanged (juce::Component* focused) override { owner.globalFocusChanged (focused); }
    MainComp& owner;
};

MainComp::MainComp (MappingDocument& d, DeviceLink& l, int pid, SimulatedDevice* s, FirmwareUpgrade::WizardHolder* w)
    : document (d), link (l), session (d), context (d, l, session), funcPage (context), hotkeyPage (context),
      midiPage (context), funcSection (context), mixerSection (context),
      firmwareButton (StrUpgradeButton), lockBtn (StrLockFader), saveBtn (StrSaveBtn), loadBtn (StrLoadBtn),
      wizards (w != nullptr ? *w : ownWizards), simulation (s), changes (d, session, l, s, [this] { stabilizeControls(); })
{
    link.setProductId (pid);
    context.refuse = [this] (const juce::String& why) { showMessage (why); };
    context.note = [this] (const juce::String& text) {
        editNote = text;
        changed();
    };
    context.refreshViews = [this] { changed(); };
    changes.onSessionChanged = [this] { editNote.clear(); }; // it was about the controls selected before

    setOpaque (true);
    setWantsKeyboardFocus (true);
    // Tab walks the page's own order (createKeyboardFocusTraverser).
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    productPicture = getImageFromAssets ("dorna-g2.png");
    logo.setImage (getImageFromAssets ("Arvix Logo.png"),
                   juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize);
    logo.setTooltip ("About..");
    addAndMakeVisible (logo);
    productImage.setImage (productPicture, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
    addAndMakeVisible (productImage);
    addAndMakeVisible (pageTabs);
    addAndMakeVisible (outerTabs);

    outerTabs.setTabBarDepth (27);
    outerTabs.setOutline (1);
    outerTabs.setIndent (2);
    outerTabs.setColour (juce::TabbedComponent::outlineColourId, outlineGrey);
    outerTabs.setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::lightgrey);
    outerTabs.addTab ("GENERAL SETTINGS", juce::Colours::skyblue, &mixerSection, false);
    outerTabs.addTab ("BUTTON FUNCTIONS", juce::Colours::orange, &funcSection, false);
    outerTabs.setCurrentTabIndex (0);

    pageTabs.setTabBarDepth (27);
    pageTabs.setOutline (1);
    pageTabs.setIndent (1);
    pageTabs.setColour (juce::TabbedComponent::outlineColourId, outlineGrey);
    pageTabs.addTab ("FUNCTION", commonTabColor[0], &funcPage, false);
    pageTabs.addTab (StrHotkeyTab, commonTabColor[0], &hotkeyPage, false);
    pageTabs.addTab (StrMidiTab, commonTabColor[0], &midiPage, false);
    pageTabs.setCurrentTabIndex (0);
    for (juce::Component* page : { (juce::Component*) &funcPage, (juce::Component*) &hotkeyPage, (juce::Component*) &midiPage })
        page->setColour (juce::TextButton::buttonColourId, outlineGrey);

    commandManager.registerAllCommandsForTarget (this);
    commandManager.setFirstCommandTarget (this);
    // The bar's buttons are commands: enabled as the command is, doing what its key does.
    const std::pair<juce::TextButton*, juce::CommandID> bar[] = {
        { &firmwareButton, EditorCommands::firmwareUpgrade },
        { &lockBtn, EditorCommands::lock },
        { &saveBtn, EditorCommands::saveFile },
        { &loadBtn, EditorCommands::loadFile },
    };
    for (auto [b, command] : bar)
    {
        b->setColour (juce::TextButton::buttonColourId, buttonGrey);
        b->setCommandToTrigger (&commandManager, command, false);
        addAndMakeVisible (*b);
    }
    firmwareButton.setTooltip (tipWithKeys ("Upgrade the firmware of the device", commandManager, EditorCommands::firmwareUpgrade));
    lockBtn.setTooltip ("The LCD buttons at this place on all five layers follow this one");
    saveBtn.setTooltip (tipWithKeys ("Save the whole mapping to a file", commandManager, EditorCommands::saveFile));
    loadBtn.setTooltip (tipWithKeys ("Load a mapping file", commandManager, EditorCommands::loadFile));

    // The editor selects every control of the surface and every LCD button.
    controlClicks = std::make_unique<ControlClicks> (*this);
    for (auto* b : mixerSection.controlButtons())
        b->addListener (controlClicks.get());
    for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
        funcSection.getButtonSection().buttonFor (cid)->addListener (controlClicks.get());

    surfaceMouse = std::make_unique<SurfaceMouse> (*this);
    mixerSection.addMouseListener (surfaceMouse.get(), true);
    funcSection.addMouseListener (surfaceMouse.get(), true);

    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    statusLabel.setFont (juce::Font (13.0f));
    addAndMakeVisible (statusLabel);
    helpLink.setFont (juce::Font (13.0f, juce::Font::underlined), false, juce::Justification::centredLeft);
    // Dark enough to read on the bar's grey.
    helpLink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff1a3f8f));
    helpLink.setTooltip ("What to do when no Dorna is found, and how to try the editor without one");
    helpLink.onClick = [this] { showHelp(); };
    addChildComponent (helpLink);

    addKeyListener (commandManager.getKeyMappings());
    // Arrows, Space, and Return on a control (which a button would take as a click).
    surfaceKeys = std::make_unique<SurfaceKeys> (*this);
    addKeyListener (surfaceKeys.get());
    for (auto* b : mixerSection.controlButtons())
        b->addKeyListener (surfaceKeys.get());
    for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
        funcSection.getButtonSection().buttonFor (cid)->addKeyListener (surfaceKeys.get());
    focusRing = std::make_unique<FocusRing> (*this);

    focusReturn = std::make_unique<FocusReturn> (*this);
    stabilizeControls();
}

MainComp::~MainComp()
{
    // An open firmware wizard goes first: it holds the device link's pause.
    wizards.closeNow();
    focusReturn.reset();
    focusRing.reset();
    help.reset();
    shortcuts.reset();
    removeKeyListener (surfaceKeys.get());
    for (auto* b : mixerSection.controlButtons())
        b->removeKeyListener (surfaceKeys.get());
    for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
        funcSection.getButtonSection().buttonFor (cid)->removeKeyListener (surfaceKeys.get());
    removeKeyListener (commandManager.getKeyMappings());
    commandManager.setFirstCommandTarget (nullptr);
    monitor.reset();
    mixerSection.removeMouseListener (surfaceMouse.get());
    funcSection.removeMouseListener (surfaceMouse.get());
    document.saveSettings();
    link.connectDevice (link.getProductId(), false);
    outerTabs.clearTabs();
    pageTabs.clearTabs();
}

void MainComp::preloadPictures()
{
    for (const char* name : { MixerSection::prodBkgFileName, "dorna-g2.png", "Arvix Logo.png" })
        getImageFromAssets (name);
}

juce::String MainComp::windowTitle() { return juce::String ("Dorna Korvel V") + KorvelBuild::version + " - " + getCpuName(); }

//==============================================================================
void MainComp::paint (juce::Graphics& g) { g.fillAll (juce::Colours::lightgrey); }

void MainComp::resized()
{
    auto r = getLocalBounds().reduced (8);
    auto top = r.removeFromTop (42);
    logo.setBounds (top.removeFromLeft (108).withSize (100, 28));
    // Drawn at twice this size, for screens at 200 %.
    productImage.setBounds (top.getX(), top.getY(), productPicture.getWidth() / 2, productPicture.getHeight() / 2);

    auto bar = r.removeFromBottom (31);
    outerTabs.setBounds (r.removeFromLeft (r.getHeight() - 27).reduced (2));
    pageTabs.setBounds (r.reduced (2));

    firmwareButton.setBounds (bar.removeFromLeft (162).reduced (4));
    bar.removeFromRight (7);
    for (auto* b : { &loadBtn, &saveBtn, &lockBtn })
        b->setBounds (bar.removeFromRight (108).reduced (4));
    bar = bar.reduced (4, 0);
    helpLink.setBounds (bar.removeFromRight (44));
    statusLabel.setBounds (bar);
}

StatusLine MainComp::currentStatus() const
{
    std::array<StatusLine::Slot, 3> slots;
    for (int s = 0; s < 3; ++s)
        slots[(size_t) s] = { document.getModeOfSlot (s).isValid(), link.getSlotState (s) };
    auto status = StatusLine::describe (slots, link.getDevicePort(), document.getSaveProblem());
    if (session.selection().size() > 1)
        status.text = session.selectionWords() + " selected; " + status.text;
    if (editNote.isNotEmpty())
        status.text = editNote + "; " + status.text;
    return status;
}

juce::String MainComp::currentTitle() const
{
    return windowTitle() + (simulation != nullptr && simulation->isRunning() ? " (simulated)" : "") + (currentStatus().waiting ? " *" : "");
}

void MainComp::updateStatus()
{
    const auto status = currentStatus();
    if (statusLabel.getText() != status.text)
        statusLabel.setText (status.text, juce::dontSendNotification);
    if (statusLabel.getTooltip() != status.tooltip)
        statusLabel.setTooltip (status.tooltip);

    // Without a device, the help is a click away.
    const bool noDevice = link.getDevicePort().isEmpty();
    if (helpLink.isVisible() != noDevice)
        helpLink.setVisible (noDevice);
    if (help != nullptr)
        help->getPanel().refresh();

    // The window's title says whether something waits to be sent, and whether the Dorna is simulated.
    const auto title = currentTitle();
    if (auto* top = getTopLevelComponent(); top != nullptr && top != this && top->getName() != title)
        top->setName (title);
}

void MainComp::visibilityChanged() { parentHierarchyChanged(); }

void MainComp::parentHierarchyChanged()
{
    changed();
    // Keyboard commands work as soon as the window shows.
    if (isShowing() && ! hasKeyboardFocus (true))
        takeKeyboardFocusSoon();
}

void MainComp::takeKeyboardFocusSoon()
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)] {
        if (safe != nullptr && safe->isShowing() && ! safe->hasKeyboardFocus (true))
            safe->grabKeyboardFocus();
    });
}

void MainComp::globalFocusChanged (juce::Component* focused)
{
    // A tab change hands the focus to the window itself, where no command would reach the page:
    // it comes back here. Focus elsewhere (a dialog, another window) is left alone.
    if (focused != nullptr && focused != this && focused->isParentOf (this))
        takeKeyboardFocusSoon();
}

bool MainComp::showsWithin (const juce::Component* c) const
{
    for (; c != nullptr && c != this; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return c == this;
}

juce::Component* MainComp::surfaceStop()
{
    if (auto* b = buttonFor (session.selectedControl()); b != nullptr && b->isEnabled() && showsWithin (b))
        return b;
    // Nothing selected in the view shown: its first control.
    const auto places = surfaceKeys->placesShown();
    return places.empty() ? nullptr : buttonFor (places.front().cid);
}

std::vector<juce::Component*> MainComp::tabStops()
{
    std::vector<juce::Component*> stops;
    if (auto* surface = surfaceStop())
        stops.push_back (surface);
    if (auto* page = pageTabs.getCurrentContentComponent())
        for (auto* c : juce::KeyboardFocusTraverser().getAllComponents (page))
            if (c->isEnabled() && showsWithin (c))
                stops.push_back (c);
    for (juce::Component* c : { (juce::Component*) &firmwareButton, (juce::Component*) &lockBtn, (juce::Component*) &saveBtn,
                                (juce::Component*) &loadBtn, (juce::Component*) &helpLink })
        if (c->isEnabled() && showsWithin (c))
            stops.push_back (c);
    return stops;
}

std::unique_ptr<juce::ComponentTraverser> MainComp::createKeyboardFocusTraverser()
{
    return std::make_unique<FocusOrder> ([this] { return tabStops(); },
                                         [this] (juce::Component* c) -> juce::Component* {
                                             // Anything on the surface or the LCD layers stands for the surface's stop.
                                             const bool surface = c != nullptr && (mixerSection.isParentOf (c) || funcSection.isParentOf (c));
                                             return surface ? surfaceStop() : nullptr;
                                         });
}

void MainComp::openSelectedPage()
{
    const int cid = session.selectedControl();
    if (! checkCid() (cid))
        return;
    updSubTabs (cid);
    // An LCD button opens on what it does (its function, its hotkey); every other control on MIDI.
    auto page = pageTabs.getNumTabs() - 1;
    if (controlIsLcdButton (cid))
    {
        const CtlValueType type (context.controlNode (cid).getProperty (Tags::valueType).toString());
        if (type == CtlValueType::func)
            page = 0;
        else if (type == CtlValueType::hotkey)
            page = pageTabs.getTabNames().indexOf (StrHotkeyTab);
    }
    pageTabs.setCurrentTabIndex (juce::jmax (0, page));
    refreshNow();
    // The musician edits at once: the page's first field takes the keys.
    for (auto* c : tabStops())
        if (pageTabs.isParentOf (c))
        {
            c->grabKeyboardFocus();
            break;
        }
}

void MainComp::showShortcuts()
{
    if (shortcuts == nullptr)
        shortcuts = std::make_unique<ShortcutsWindow> (commandManager, this);
    shortcuts->showCentred();
}

//==============================================================================
void MainComp::stabilizeControls()
{
    // The pages show the first selected control; one the current view no longer has stays selected.
    mixerSection.refresh();
    funcSection.refresh();
    funcPage.refresh();
    hotkeyPage.refresh();
    midiPage.refresh();

    const int cid = session.selectedControl();
    if (checkCid() (cid))
        updSubTabs (cid);
    updLockBtn();
    updateStatus();
    // The bar's buttons take their commands' enabled states now (JUCE's own update would come a
    // message later).
    for (auto* b : { &firmwareButton, &lockBtn, &saveBtn, &loadBtn })
    {
        juce::ApplicationCommandInfo info (b->getCommandID());
        getCommandInfo (b->getCommandID(), info);
        b->setEnabled ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0);
    }
}

MappableButton* MainComp::buttonFor (int cid)
{
    if (auto* lcd = funcSection.getButtonSection().buttonFor (cid))
        return lcd;
    for (auto* b : mixerSection.controlButtons())
        if (b->getControlId() == cid)
            return b;
    return nullptr;
}

void MainComp::updSubTabs (int cid)
{
    const bool wantHotkey = controlIsLcdButton (cid);
    if (wantHotkey == hotkeyTabShown)
        return;
    // The page the musician works on stays in front when it is still there.
    const auto current = pageTabs.getCurrentTabName();
    while (pageTabs.getNumTabs() > 1)
        pageTabs.removeTab (1);
    if (wantHotkey)
        pageTabs.addTab (StrHotkeyTab, commonTabColor[0], &hotkeyPage, false);
    pageTabs.addTab (StrMidiTab, commonTabColor[0], &midiPage, false);
    hotkeyTabShown = wantHotkey;
    const int again = pageTabs.getTabNames().indexOf (current);
    pageTabs.setCurrentTabIndex (juce::jmax (0, again));
    for (int i = 0; i < pageTabs.getNumTabs(); ++i)
        pageTabs.setTabBackgroundColour (i, commonTabColor[i == pageTabs.getCurrentTabIndex() ? 1 : 0]);
}

void MainComp::updLockBtn()
{
    // Until the first selection it shows "LOCK"; then it is there for LCD buttons only.
    const int cid = session.selectedControl();
    const bool lcd = controlIsLcdButton (cid);
    if (lockBtn.isVisible() != (lcd || cid == 0))
        lockBtn.setVisible (lcd || cid == 0);
    if (! lcd)
        return;
    const int lock = context.controlNode (cid).getProperty (Tags::lockBy, noControl);
    lockBtn.setButtonText (lock > 0 ? StrUnlockFader : StrLockFader);
    const bool usable = session.mode().isValid();
    const auto tip = usable ? juce::String ("The LCD buttons at this place on all five layers follow this one")
                            : juce::String (EditorContext::noDawReason);
    if (lockBtn.getTooltip() != tip)
        lockBtn.setTooltip (tip);
}

void MainComp::clickControl (int cid, juce::ModifierKeys mods)
{
    // A click that cannot do what its keys ask says why, after the selection changed (which clears notes).
    juce::String why;
    if (mods.isCommandDown() && ! mods.isShiftDown())
    {
        why = session.whyCannotJoin (cid);
        session.toggle (cid);
    }
    else if (mods.isShiftDown() && ! mods.isCommandDown())
    {
        why = session.whyNoRun (cid);
        session.extendTo (cid);
    }
    else
        session.select (cid);
    if (why.isNotEmpty())
        context.note (why);
}
} // namespace korvel
