// A window at rest lets its vblank timer sleep (JUCE is patched for that, cmake/juce-patches/), and a
// VBlankAttachment made then must still be called: JUCE's addVBlankListener cannot wake the timer.
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct CountedPaints : juce::Component
{
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::darkgrey);
    }
};
} // namespace

TEST (VBlankWake, AnAttachmentMadeWhileTheWindowRestsIsCalled)
{
    CountedPaints window;
    window.setBounds (100, 100, 240, 120);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (korvel::test::pumpUntil ([&] { return window.paints > 0; })) << "the window was never painted";

    // Brings the window to rest: a first attachment watches the vblanks until nothing has been painted
    // for longer than JUCE keeps a window's back buffer after its last paint (3 s), then leaves from
    // inside its own callback: the same vblank drops the buffer, finds no listener and nothing to
    // paint, and the timer goes to sleep.
    constexpr juce::uint32 bufferKeptMs = 3000;
    int paintsSeen = window.paints;
    auto lastPaintAt = juce::Time::getMillisecondCounter();
    bool left = false;
    std::unique_ptr<juce::VBlankAttachment> first;
    first = std::make_unique<juce::VBlankAttachment> (&window, [&] {
        const auto now = juce::Time::getMillisecondCounter();
        if (std::exchange (paintsSeen, window.paints) != window.paints)
            lastPaintAt = now;
        else if (! left && now - lastPaintAt > bufferKeptMs + 200)
        {
            window.getPeer()->removeVBlankListener (first.get());
            left = true;
        }
    });
    ASSERT_TRUE (korvel::test::pumpUntil ([&] { return left; }, 20000)) << "the window never came to rest";

    int calls = 0;
    const juce::VBlankAttachment second (&window, [&] { ++calls; });
    EXPECT_TRUE (korvel::test::pumpUntil ([&] { return calls > 0; })) << "an attachment made while the window rests was never called";
    first.reset();
}
