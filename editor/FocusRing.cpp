#include "FocusRing.h"

namespace korvel
{
// A press anywhere on the area: the mouse is in use, the ring goes. (Not the desktop's global mouse
// listener: its timer asks the X server where the pointer is, and typed keys then wait in Xlib's queue.)
struct FocusRing::MousePresses : juce::MouseListener
{
    explicit MousePresses (FocusRing& r) : ring (r) { ring.area.addMouseListener (this, true); }
    ~MousePresses() override { ring.area.removeMouseListener (this); }
    void mouseDown (const juce::MouseEvent&) override
    {
        ring.byKeys = false;
        ring.follow (nullptr);
    }
    FocusRing& ring;
};

FocusRing::FocusRing (juce::Component& a) : area (a)
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (false);
    area.addChildComponent (this);
    presses = std::make_unique<MousePresses> (*this);
    area.addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    area.removeKeyListener (this);
    follow (nullptr);
    presses.reset();
    area.removeChildComponent (this);
}

void FocusRing::globalFocusChanged (juce::Component* focused)
{
    // JUCE tells focus changes a message later: what moved it is the input that came last.
    follow (byKeys && focused != nullptr && focused != &area && area.isParentOf (focused) ? focused : nullptr);
}

bool FocusRing::keyStateChanged (bool, juce::Component*)
{
    // Told before the key's press is handled, and for keys a focused child takes itself.
    byKeys = true;
    return false;
}

void FocusRing::follow (juce::Component* c)
{
    if (target.getComponent() == c)
    {
        place();
        return;
    }
    if (auto* old = target.getComponent())
        old->removeComponentListener (this);
    target = c;
    if (c != nullptr)
        c->addComponentListener (this);
    place();
}

void FocusRing::place()
{
    auto* t = target.getComponent();
    // Shown only while its target shows within the area (a page behind another tab does not).
    bool shows = t != nullptr;
    for (auto* c = t; shows && c != nullptr && c != &area; c = c->getParentComponent())
        shows = c->isVisible();
    if (! shows)
    {
        setVisible (false);
        return;
    }
    setBounds (area.getLocalArea (t, t->getLocalBounds()).expanded (margin));
    toFront (false);
    setVisible (true);
    repaint();
}

void FocusRing::paint (juce::Graphics& g)
{
    // Dark and light together: it reads on the surface's black and on the pages' grey.
    const auto r = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xffffd21a));
    g.drawRoundedRectangle (r.reduced (1.0f), 4.0f, 2.0f);
    g.setColour (juce::Colour (0xff1a3f8f));
    g.drawRoundedRectangle (r.reduced (2.5f), 3.0f, 1.5f);
}
} // namespace korvel
