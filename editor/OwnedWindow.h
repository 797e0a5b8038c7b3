#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace korvel
{
// Tells the window manager that `dialog`'s window is a dialog of `owner`'s window (any of its
// components; null: of no window in particular). See WindowHints.
void markAsDialogOf (juce::ComponentPeer& dialog, juce::Component* owner);

// Paints a window that is on the desktop but hidden, once, so that it shows where it was placed.
// JUCE on X11 moves a window back to its component's position on the window's first paint; when the
// window manager's framing of a just-shown window reported a passing position (0,0) before that
// paint, the window was sent there, to the screen's corner (seen under load with openbox).
void paintBeforeShowing (juce::Component& window);

// A window of the editor's that belongs to another of its windows (the editor's, or a dialog's):
// Base is the JUCE window class (DocumentWindow, DialogWindow, AlertWindow, ...). Every native window
// JUCE makes for it is marked as a dialog of its owner's window before it shows, so a window manager
// keeps it above the editor, floats it where windows tile, and never squashes the editor to make room.
template <class Base>
class OwnedWindow : public Base
{
public:
    // `owner`: a component of the window this one belongs to.
    template <class... BaseArgs>
    explicit OwnedWindow (juce::Component* owner, BaseArgs&&... args)
        : Base (std::forward<BaseArgs> (args)...), ownerWindow (owner != nullptr ? owner->getTopLevelComponent() : nullptr)
    {
        // The base class may have made its native window already: hidden still, so it is not too late.
        if (auto* peer = juce::ComponentPeer::getPeerFor (this))
            markAsDialogOf (*peer, ownerWindow.getComponent());
    }

    juce::Component* getOwnerWindow() const noexcept { return ownerWindow.getComponent(); }

    // Centred on the owner's window at this size, or on the screen without one.
    void centreOnOwner (int width, int height) { this->centreAroundComponent (ownerWindow.getComponent(), width, height); }

    // Marked again just before it is first shown: the hints of the first marking can be lost when the
    // server had not yet seen the new window (JUCE sends it on a connection of its own).
    void setVisible (bool shouldBeVisible) override
    {
        if (shouldBeVisible && ! this->isVisible())
            if (auto* peer = this->getPeer())
            {
                markAsDialogOf (*peer, ownerWindow.getComponent());
                paintBeforeShowing (*this);
            }
        Base::setVisible (shouldBeVisible);
    }

    // JUCE makes a new native window whenever the window's style changes (a native title bar,
    // resizability).
    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override
    {
        auto* peer = Base::createNewPeer (styleFlags, nativeWindowToAttachTo);
        if (peer != nullptr && nativeWindowToAttachTo == nullptr)
            markAsDialogOf (*peer, ownerWindow.getComponent());
        return peer;
    }

private:
    juce::Component::SafePointer<juce::Component> ownerWindow;
};
} // namespace korvel
