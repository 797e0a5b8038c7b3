#include "OwnedWindow.h"
#include "WindowHints.h"

namespace korvel
{
void markAsDialogOf (juce::ComponentPeer& dialog, juce::Component* owner)
{
    // A question that needs the window system's answer. On X11 it makes JUCE's own connection send
    // what it still holds back, the new window and the window type JUCE gives it, so the hints
    // (sent on a connection of their own) come after them and are not overwritten.
    dialog.isMinimised();
    auto* ownerPeer = owner != nullptr ? owner->getPeer() : nullptr;
    WindowHints::markAsDialog (dialog.getNativeHandle(), (dialog.getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) == 0,
                               ownerPeer != nullptr ? ownerPeer->getNativeHandle() : nullptr);
}

void paintBeforeShowing (juce::Component& window)
{
    if (auto* peer = window.getPeer())
    {
        peer->repaint (window.getLocalBounds());
        peer->performAnyPendingRepaintsNow();
    }
}
} // namespace korvel
