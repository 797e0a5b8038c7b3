#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvel
{
// Asks for a file over one of the editor's windows. Where the desktop has a chooser of its own
// (zenity, kdialog) JUCE runs it, attached to our window in front; else JUCE's own chooser box opens
// as a dialog of the window holding `over`, centred on it (JUCE would open it as a window of its own).
class FileChoice
{
public:
    FileChoice (juce::Component* over, const juce::String& title, const juce::File& start, const juce::String& patterns);
    ~FileChoice();

    // `flags`: juce::FileBrowserComponent's. `chosen` gets the file, or juce::File() when the choice
    // is cancelled; never after this object is gone.
    void launch (int flags, std::function<void (const juce::File&)> chosen);

    // false: JUCE's own box even where the desktop has a chooser (set before launch).
    void setUseDesktopChooser (bool use) noexcept { useDesktopChooser = use; }

    // JUCE's own box and its file list while the box is open; null otherwise.
    juce::FileChooserDialogBox* getBox() const;
    juce::FileBrowserComponent* getBrowser() const;

private:
    struct OwnBox;

    juce::Component::SafePointer<juce::Component> over;
    const juce::String title, patterns;
    const juce::File start;
    bool useDesktopChooser = true;
    std::unique_ptr<juce::FileChooser> desktopChooser;
    std::shared_ptr<OwnBox> ownBox;

    JUCE_DECLARE_NON_COPYABLE (FileChoice)
};
} // namespace korvel
