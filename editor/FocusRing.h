#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The outline around whatever has the keyboard focus inside `area` (a button, a combo box, a text
// field, a control of the surface), drawn above every other child of it. It shows when the focus
// moved by the keyboard (Tab, an arrow, Return opening a page): a focus change made otherwise (a click,
// a refresh, a window coming to the front) and any mouse press hide it until the next move by the
// keyboard. `area` itself taking the focus shows nothing: it is the whole page.
class FocusRing : public juce::Component,
                  private juce::FocusChangeListener,
                  private juce::ComponentListener,
                  private juce::KeyListener
{
public:
    explicit FocusRing (juce::Component& area);
    ~FocusRing() override;

    // What the ring is around now, or null when it is hidden.
    juce::Component* getTarget() const noexcept { return isVisible() ? target.getComponent() : nullptr; }

    void paint (juce::Graphics&) override;

    static constexpr int margin = 3;

private:
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;
    void componentMovedOrResized (juce::Component&, bool, bool) override { place(); }
    void componentVisibilityChanged (juce::Component&) override { place(); }
    void componentBeingDeleted (juce::Component&) override { follow (nullptr); }
    void follow (juce::Component* c);
    void place();

    struct MousePresses;
    juce::Component& area;
    juce::Component::SafePointer<juce::Component> target;
    std::unique_ptr<MousePresses> presses;
    bool byKeys = false; // the last input was a key's, not the mouse's

    JUCE_DECLARE_NON_COPYABLE (FocusRing)
};
} // namespace korvel
