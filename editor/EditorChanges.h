#pragma once

#include "EditorSession.h"
#include "SimulatedDevice.h"
#include "document/MappingDocument.h"
#include "link/DeviceLink.h"

#include <functional>

namespace korvel
{
// Everything the editor's views show comes from the document (its tree and its save problem), the
// session, the device link and the simulated device. This follows them all and runs `refresh` once
// the current message has been handled, however many of them changed: the views' one refresh.
class EditorChanges : private juce::ValueTree::Listener,
                      private MappingDocument::Listener,
                      private EditorSession::Listener,
                      private DeviceLink::Listener,
                      private SimulatedDevice::Listener,
                      private juce::AsyncUpdater
{
public:
    // `simulation` may be null.
    EditorChanges (MappingDocument& document, EditorSession& session, DeviceLink& link, SimulatedDevice* simulation,
                   std::function<void()> refresh);
    ~EditorChanges() override;

    // Something else the views show changed (a note of the editor's own): the refresh follows.
    void changed() { triggerAsyncUpdate(); }
    // Runs the refresh now if a change waits for it.
    void refreshNow() { handleUpdateNowIfNeeded(); }
    // The session changed (selection, slot, layer or track): told before the refresh is asked for.
    std::function<void()> onSessionChanged;

private:
    void handleAsyncUpdate() override { refresh(); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { changed(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { changed(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { changed(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { changed(); }
    void valueTreeRedirected (juce::ValueTree&) override { changed(); }
    void slotEdited (int) override {}
    void treeReplaced() override;
    void saveProblemChanged() override { changed(); }
    void sessionChanged() override;
    void slotStateChanged (int, const DeviceLink::SlotState&) override { changed(); }
    void devicePortChanged (const juce::String&) override { changed(); }
    void simulatedDeviceChanged (bool) override { changed(); }

    MappingDocument& document;
    EditorSession& session;
    DeviceLink& link;
    SimulatedDevice* simulation;
    std::function<void()> refresh;
    juce::ValueTree observed; // the document's tree, listened to

    JUCE_DECLARE_NON_COPYABLE (EditorChanges)
};
} // namespace korvel
