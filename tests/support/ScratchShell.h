#pragma once

#include "app/MainAppWindow.h"
#include "app/PageRegistry.h"
#include "app/SimulatedDornaOffer.h"
#include "editor/MainComp.h"
#include "support/GuiWaits.h"
#include "support/TestCore.h"

namespace korvel::test
{
// What the application owns around its window: the core on settings of its own, and the page
// registry with the editor page made on that core.
struct ScratchShell
{
    ScratchShell()
    {
        registerEditorPage (registry, [this] { return new MainComp (core.document(), core.link(), 2054, &offer); });
    }

    ScratchCore core;
    sim::SimulatedDornaSwitch simulation { core.midiPorts };
    SimulatedDornaOffer offer { simulation };
    PageRegistry registry;
};

// The editor page in a shell window, or null.
inline MainComp* pageOf (MainAppWindow& window)
{
    auto* main = window.getMainComponent();
    return main != nullptr ? dynamic_cast<MainComp*> (main->getContent().getCurrentPage()) : nullptr;
}

// The shell's window brought to the front and on screen, and its editor page; null when either failed.
inline MainComp* shownPage (MainAppWindow& window)
{
    window.toFront (true);
    return waitUntilOnScreen (window) ? pageOf (window) : nullptr;
}

// A key press as the window's peer hands it on: to the focused component, then up to its parents
// and their key listeners.
inline void pressKey (juce::Component& inWindow, const juce::KeyPress& key)
{
    if (auto* peer = inWindow.getPeer())
        peer->handleKeyPress (key);
}
} // namespace korvel::test
