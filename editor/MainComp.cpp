#include "MainComp.h"

#include "Assets.h"
#include "EditorColours.h"
#include "ProcessorName.h"
#include "wizard/FirmwareUpgrade.h"
#include "wizard/FirmwareUpgradeComponent.h"

#include "KorvelVersion.h"

#include <atomic>

namespace NsDorna
{
namespace
{
std::atomic<int> pagesDeleted { 0 };

const juce::String StrFwugBtn { "FIRMWARE UPGRADE" }, StrLockFader { "LOCK" }, StrUnlockFader { "UNLOCK" },
    StrSaveBtn { "SAVE FILE" }, StrLoadBtn { "LOAD FILE" }, StrHotkeyTab { "HOTKEY" }, StrMidiTab { "MIDI" };
} // namespace

// A right click on a control of the surface or an LCD button selects it and opens the menu there.
struct MainComp::SurfaceMouse : juce::MouseListener
{
    explicit SurfaceMouse (MainComp& m) : owner (m) {}
    void mouseDown (const juce::MouseEvent& e) override { owner.surfaceMouseDown (e); }
    MainComp& owner;
};

MainComp::MainComp (int pid)
    : funcPage (std::make_unique<FuncPage> (*this)), hotkeyPage (*this), midiPage (*this), funcSection (*this),
      mixerSection (*this)
{
    host().getDeviceLink().setProductId (pid);
    state.g_lastMappable = nullptr;
    state.g_lastBtn = nullptr;
    state.g_dragging = false;
    state.g_dragged = true;
    state.g_lastMouseUpPosition = {};

    setOpaque (true);
    setWantsKeyboardFocus (true);

    logoPicture = getImageFromAssets ("Arvix Logo.png");
    productPicture = getImageFromAssets ("dorna-g2.png");
    logo.setImage (logoPicture, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize);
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
    pageTabs.addTab ("FUNCTION", commonTabColor[0], funcPage.get(), false);
    pageTabs.addTab (StrHotkeyTab, commonTabColor[0], &hotkeyPage, false);
    pageTabs.addTab (StrMidiTab, commonTabColor[0], &midiPage, false);
    pageTabs.setCurrentTabIndex (0);
    for (juce::Component* page : { (juce::Component*) funcPage.get(), (juce::Component*) &hotkeyPage, (juce::Component*) &midiPage })
        page->setColour (juce::TextButton::buttonColourId, outlineGrey);

    const auto barButton = [this] (const juce::String& text) {
        auto b = std::make_unique<juce::TextButton> (text);
        b->setColour (juce::TextButton::buttonColourId, buttonGrey);
        b->addListener (this);
        addAndMakeVisible (*b);
        return b;
    };
    fwugBtn = barButton (StrFwugBtn);
    lockBtn = barButton (StrLockFader);
    saveBtn = barButton (StrSaveBtn);
    loadBtn = barButton (StrLoadBtn);
    fwugBtn->setTooltip ("Upgrade the firmware of the device (F)");
    lockBtn->setTooltip ("The LCD buttons at this place on all five layers follow this one");
    saveBtn->setTooltip ("Save the whole mapping to a file (S)");
    loadBtn->setTooltip ("Load a mapping file (L)");

    // The main editor selects every control of the surface and every LCD button.
    const int n = juce::jmax (mixerSection.getNumChildComponents(), funcSection.getNumChildComponents());
    for (int i = 0; i < n && i < mixerSection.getNumChildComponents(); ++i)
        if (auto* b = dynamic_cast<MappableButton*> (mixerSection.getChildComponent (i)))
            b->addListener (this);
    for (auto* b : state.g_LcdMappable)
        if (b != nullptr)
            b->addListener (this);

    surfaceMouse = std::make_unique<SurfaceMouse> (*this);
    mixerSection.addMouseListener (surfaceMouse.get(), true);
    funcSection.addMouseListener (surfaceMouse.get(), true);

    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    statusLabel.setFont (juce::Font (13.0f));
    addAndMakeVisible (statusLabel);

    juce::Desktop::getInstance().addFocusChangeListener (this);
    host().getDeviceLink().addListener (this);
    stabilizeControls();
}

MainComp::~MainComp()
{
    // An open firmware wizard goes first: it holds the device link's pause.
    if (auto* wizard = arvix::FirmwareUpgrade::getOpenWizard())
        delete wizard->getTopLevelComponent();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (auto* h = Host::getInstance())
        h->getDeviceLink().removeListener (this);
    monitor.reset();
    mixerSection.removeMouseListener (surfaceMouse.get());
    funcSection.removeMouseListener (surfaceMouse.get());
    if (auto* h = Host::getInstance())
    {
        h->saveSettings();
        auto& link = h->getDeviceLink();
        link.connDevcOrNot (link.getProductId(), false);
    }
    outerTabs.clearTabs();
    pageTabs.clearTabs();
    ++pagesDeleted;
}

int MainComp::deletedCount() { return pagesDeleted.load(); }

juce::String MainComp::windowTitle() { return juce::String ("Dorna Korvel V") + KorvelBuild::version + " - " + getCpuName(); }

//==============================================================================
void MainComp::paint (juce::Graphics& g) { g.fillAll (juce::Colours::lightgrey); }

void MainComp::fitWindow()
{
    // The window's client area is the page's own size, and its title the editor's.
    auto* top = getTopLevelComponent();
    if (top == nullptr || top == this || ! top->isOnDesktop())
        return;
    if (top->getWidth() != 850 || top->getHeight() != 720)
        top->setSize (850, 720);
    if (top->getName() != currentTitle())
        top->setName (currentTitle());
}

void MainComp::resized()
{
    fitWindow();

    auto r = getLocalBounds().reduced (8);
    auto top = r.removeFromTop (42);
    logo.setBounds (top.removeFromLeft (108).withSize (100, 28));
    productImage.setBounds (top.getX(), top.getY(), productPicture.getWidth(), productPicture.getHeight());

    auto bar = r.removeFromBottom (31);
    outerTabs.setBounds (r.removeFromLeft (r.getHeight() - 27).reduced (2));
    pageTabs.setBounds (r.reduced (2));

    fwugBtn->setBounds (bar.removeFromLeft (162).reduced (4));
    bar.removeFromRight (7);
    for (auto* b : { loadBtn.get(), saveBtn.get(), lockBtn.get() })
        b->setBounds (bar.removeFromRight (108).reduced (4));
    statusLabel.setBounds (bar.reduced (4, 0));
}

juce::String MainComp::currentTitle() const
{
    const auto& link = host().getDeviceLink();
    const auto tree = host().getCurrentMap();
    for (int s = 0; s < 3; ++s)
    {
        const auto phase = link.getSlotState (s).phase;
        const bool waiting = phase == DeviceLink::SlotPhase::changed || phase == DeviceLink::SlotPhase::sending
                             || phase == DeviceLink::SlotPhase::failed;
        if (waiting && CtlMode ((int) tree.getChild (s).getProperty (Tags::current)).isValid())
            return windowTitle() + " *";
    }
    return windowTitle();
}

void MainComp::updateStatus()
{
    using Phase = DeviceLink::SlotPhase;
    const auto& link = host().getDeviceLink();
    const auto tree = host().getCurrentMap();
    juce::StringArray waiting, details;
    juce::String sending, problem;
    for (int s = 0; s < 3; ++s)
    {
        const auto state = link.getSlotState (s);
        const auto name = "slot " + juce::String (s + 1);
        if (! CtlMode ((int) tree.getChild (s).getProperty (Tags::current)).isValid())
        {
            details.add (name + ": no DAW chosen");
            continue;
        }
        switch (state.phase)
        {
            case Phase::idle: details.add (name + ": nothing sent yet"); break;
            case Phase::sent: details.add (name + ": on the device"); break;
            case Phase::changed: waiting.add (juce::String (s + 1)); details.add (name + ": waiting to be sent"); break;
            case Phase::sending: sending = name; waiting.add (juce::String (s + 1)); details.add (name + ": sending"); break;
            case Phase::failed:
                waiting.add (juce::String (s + 1));
                problem = name + " not sent: " + state.reason;
                details.add (name + ": failed (" + state.reason + "), tried again soon");
                break;
            case Phase::givenUp:
                problem = name + " not sent: " + state.reason;
                details.add (name + ": not sent (" + state.reason + ")");
                break;
        }
    }

    juce::String text;
    const auto port = link.getDevicePort();
    if (port.isEmpty())
        text = "No Dorna connected" + (waiting.isEmpty() ? juce::String() : ", waiting: slot " + waiting.joinIntoString (", "));
    else if (sending.isNotEmpty())
        text = "Sending " + sending + "...";
    else if (problem.isNotEmpty())
        text = problem;
    else if (! waiting.isEmpty())
        text = "Waiting to send: slot " + waiting.joinIntoString (", ");
    else
        text = "All slots are on the Dorna";
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setTooltip ((port.isEmpty() ? juce::String ("No device") : "Device: " + port) + "\n" + details.joinIntoString ("\n"));
    fitWindow();
}

void MainComp::visibilityChanged() { parentHierarchyChanged(); }

void MainComp::parentHierarchyChanged()
{
    fitWindow();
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

//==============================================================================
void MainComp::stabilizeControls()
{
    auto& s = state;
    auto& h = host();
    auto store = h.getCtlStore();

    for (int i = 0; i < 3; ++i)
    {
        const auto slot = store.getSlot (i);
        for (int k = 0; k < 3; ++k)
            s.g_slotSendSettings[(size_t) i][(size_t) k] = slot.getProperty (Tags::daw (k));
        const int mode = store.getModeOfSlot (i);
        s.g_daw_indexes[(size_t) i] = mode;
        auto name = CtlMode (mode).getName().removeCharacters ("\r\n");
        if (name.isEmpty())
            name = juce::String (i + 1);
        mixerSection.slotBtns[(size_t) i].setLabelText (name);
        mixerSection.slotBtns[(size_t) i].setToggleState (false, juce::dontSendNotification);
    }

    h.setSlotIndex (s.g_iSlot);
    s.g_iSlot = h.getCurrSlotIndex();
    mixerSection.currSlotBtn = &mixerSection.slotBtns[(size_t) s.g_iSlot];
    mixerSection.currSlotBtn->setToggleState (true, juce::dontSendNotification);

    for (int i = 0; i < 3; ++i)
        mixerSection.sendBtns[(size_t) i].setToggleState (s.g_slotSendSettings[(size_t) s.g_iSlot][(size_t) i] != 0,
                                                          juce::dontSendNotification);

    funcPage->showModeOfCurrentSlot();

    const auto mode = CtlMode (s.g_daw_indexes[(size_t) s.g_iSlot]);
    const bool pedalSelected = s.g_lastMappable != nullptr && controlIsPedal (s.g_lastMappable->getControlId());
    midiPage.setCaptions (mode.isMack() || pedalSelected);
    for (auto& pedal : mixerSection.pedalBtns)
        pedal.setEnabled (mode.isMack());

    funcPage->updDawBtnNames();
    h.updGroupForUsedFuncs();
    funcPage->getLayer().disableFuncBtns();

    if (s.g_lastMappable != nullptr)
        s.g_lastMappable->triggerClick();
    updateStatus();
    repaint();
}

void MainComp::setEnaForFuncBtn (const juce::String& name, bool enable) { funcPage->setEnaForFuncBtn (name, enable); }

void MainComp::updWith (MappableButton* button, juce::ComboBox* box) { midiPage.fill (button, box); }

void MainComp::mainUpdate() { hotkeyPage.update(); }

void MainComp::clearToggleStates()
{
    if (state.g_lastMappable != nullptr)
        state.g_lastMappable->setToggleState (false, juce::dontSendNotification);
}

void MainComp::setToggleStates (MappableButton* button)
{
    if (button == nullptr)
        return;
    button->setToggleState (true, juce::dontSendNotification);
    state.g_lastMappable = button;
}

bool MainComp::updSubTabs (int cid)
{
    if (! checkCid() (cid))
        return false;
    const bool wantHotkey = controlIsLcdButton (cid);
    if (wantHotkey != hotkeyTabShown)
    {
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
    return true;
}

void MainComp::updLockBtn (int cid, int lock)
{
    if (controlIsLcdButton (cid))
    {
        lockBtn->setButtonText (lock > 0 ? StrUnlockFader : StrLockFader);
        lockBtn->setVisible (true);
    }
    else
    {
        lockBtn->setVisible (false);
    }
}

void MainComp::buttonClicked (juce::Button* button)
{
    if (button == fwugBtn.get())
        doFwug();
    else if (button == saveBtn.get())
        doSaving();
    else if (button == loadBtn.get())
        doLoading();
    else if (button == lockBtn.get())
        doLock();
    else if (auto* b = dynamic_cast<MappableButton*> (button); b != nullptr && b->getGroupId() > MappableButton::layerSelector)
        select (*b);
}

void MainComp::select (MappableButton& b)
{
    clearToggleStates();
    setToggleStates (&b);
    const int cid = b.getControlId();
    // LOCK follows every selection, also one that ends early.
    updLockBtn (cid, checkCid() (cid) ? (int) controlNode (cid).getProperty (Tags::lockBy, MyConf::CidNil) : 0);
    if (! checkCid() (cid))
        return;
    updSubTabs (cid);

    const auto node = writeNode (cid);
    const CtlValueType vt (node.getProperty (Tags::valueType).toString());
    const int value = node.getProperty (Tags::value);
    // Without a DAW the pages show nothing of the control selected before (they say to choose one).
    const bool hasMode = currentMode().isValid();
    if (hasMode)
        funcPage->showFunctionButtons (controlIsButton (cid));
    for (auto* box : { &midiPage.typeBox, &midiPage.chanBox, &midiPage.valueBox, &midiPage.rotaBox })
        updWith (&b, box);
    if (hasMode && vt == CtlValueType::hotkey)
        hotkeyPage.updWith (&b);
    else
        hotkeyPage.clear();
    if (hasMode && vt == CtlValueType::func && value > 0)
        funcPage->scrollToFunction (value);
    repaint();
}
} // namespace NsDorna
