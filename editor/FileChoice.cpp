/*
 * Asks for a file either through the platform's dialog or through JUCE's chooser box made modal
 * over a given component, and passes the result to a callback. launch first drops any earlier
 * chooser. The own box lives in a shared pointer, and its modal callback keeps only a weak
 * reference to it. So once the box is gone, because this object was destroyed or launch was called
 * again, a pending answer is dropped.
 */
#include "FileChoice.h"
#include "OwnedWindow.h"

namespace korvel
{
// The box, its file list and its filter, as JUCE's FileChooser would make them.
struct FileChoice::OwnBox
{
    struct Box : OwnedWindow<juce::FileChooserDialogBox>
    {
        using OwnedWindow::OwnedWindow;
        // The window manager's close button: as the box's Cancel (JUCE's box ignores it).
        void userTriedToCloseWindow() override { exitModalState (0); }
    };

    // Files are filtered by the patterns only when files may be chosen, and directories match "*"
    // only when directories may be chosen. The members must stay in their declared order, because
    // the browser takes &filter and the box takes the browser.
    OwnBox (juce::Component* over, const juce::String& title, const juce::File& start, const juce::String& patterns, int flags)
        : filter ((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? patterns : juce::String(),
                  (flags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
          browser (flags, start, &filter, nullptr),
          box (over, title, juce::String(), browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
               browser.findColour (juce::AlertWindow::backgroundColourId), nullptr)
    {
        box.centreWithDefaultSize (box.getOwnerWindow());
    }

    // If the modal callback runs after this, lock() fails and chosen is not called.
    ~OwnBox() { box.exitModalState (0); }

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    Box box;
};

FileChoice::FileChoice (juce::Component* o, const juce::String& t, const juce::File& s, const juce::String& p)
    : over (o), title (t), patterns (p), start (s)
{
}

FileChoice::~FileChoice() = default;

void FileChoice::launch (int flags, std::function<void (const juce::File&)> chosen)
{
    // Both choosers are dropped before a new one starts, so only one is ever held.
    ownBox.reset();
    desktopChooser.reset();
    if (useDesktopChooser && juce::FileChooser::isPlatformDialogAvailable())
    {
        desktopChooser = std::make_unique<juce::FileChooser> (title, start, patterns);
        desktopChooser->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& fc) { chosen (fc.getResult()); });
        return;
    }

    ownBox = std::make_shared<OwnBox> (over.getComponent(), title, start, patterns, flags);
    const std::weak_ptr<OwnBox> open (ownBox);
    // The box takes focus and is not deleted on dismissal: OwnBox owns it.
    ownBox->box.enterModalState (true, juce::ModalCallbackFunction::create ([open, chosen = std::move (chosen)] (int result) {
                                     // Gone with this object: nobody asks any more.
                                     auto box = open.lock();
                                     if (box == nullptr)
                                         return;
                                     box->box.setVisible (false);
                                     // A result of 0 (Cancel or the close button), or no file
                                     // selected, gives juce::File().
                                     chosen (result != 0 && box->browser.getNumSelectedFiles() > 0 ? box->browser.getSelectedFile (0) : juce::File());
                                 }),
                                 false);
}

// Once the box is hidden after an answer, this returns null although ownBox still exists.
juce::FileChooserDialogBox* FileChoice::getBox() const { return ownBox != nullptr && ownBox->box.isVisible() ? &ownBox->box : nullptr; }

juce::FileBrowserComponent* FileChoice::getBrowser() const { return getBox() != nullptr ? &ownBox->browser : nullptr; }
} // namespace korvel
