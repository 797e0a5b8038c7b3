#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace korvel
{
class MainComp;

// Where a control shows on screen, in the coordinates of the view that holds it.
struct ControlPlace
{
    int cid = 0;
    juce::Rectangle<int> bounds;
};

enum class Arrow
{
    left,
    right,
    up,
    down
};

// The arrow of a key, plain or with Shift; none for any other key or modifier.
std::optional<Arrow> arrowOf (const juce::KeyPress& key);

// The control an arrow leads to from `from` as the controls lie on screen: left and right stay in the
// row (the controls beside it at its height), up and down go to the nearest control above or below,
// the one straight above or below before one further aside. `from` itself at the edge, or when it is
// not among `places`.
int controlTowards (const std::vector<ControlPlace>& places, int from, Arrow arrow);

// The editor's keys for the surface and the LCD layers, on the page and on every control button:
// arrows move the selection across the controls of the view shown (Shift+arrow extends it as a
// Shift-click does), Space presses the focused button, Return on a control opens its page. The
// keyboard focus follows the control the arrows reach. A focused text field or combo box keeps its
// arrows: they never reach the page.
class SurfaceKeys : public juce::KeyListener
{
public:
    explicit SurfaceKeys (MainComp& editor);

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    // The controls of the view shown (surface or LCD layers) that can be selected, where they lie.
    std::vector<ControlPlace> placesShown();
    // An arrow, with Shift or without, as the keys give it.
    void move (Arrow arrow, bool extend);

private:
    bool onSurface (juce::Component* c) const;
    int focusedControl() const;

    MainComp& editor;
    // The control the last Shift+arrow reached, while the selection is the one it made.
    int keyEnd = 0;
    juce::Array<int> keySelection;
};
} // namespace korvel
