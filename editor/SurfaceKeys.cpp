/*
 * Drives keyboard navigation across the surface and LCD-layer controls. keyPressed sorts the keys:
 * Return on a control button opens its page, arrows go to move, and Space clicks the focused
 * button. move gathers the visible, enabled controls with placesShown. It starts from the
 * selection, the focus or the end of the last Shift run, asks controlTowards for the neighbour on
 * screen, then updates the session's selection and moves focus there. keyEnd and keySelection
 * carry a Shift run across presses only while the selection is still the one the keys made.
 */
#include "SurfaceKeys.h"

#include "MainComp.h"
#include "EditorCommands.h"
#include "model/ControlIds.h"

#include <algorithm>
#include <cmath>

namespace korvel
{
std::optional<Arrow> arrowOf (const juce::KeyPress& key)
{
    // Held mouse buttons are ignored; any modifier besides Shift, such as Ctrl or Alt, leaves the
    // arrow to other handlers.
    const auto mods = key.getModifiers().withoutMouseButtons();
    if (mods != juce::ModifierKeys() && mods != juce::ModifierKeys (juce::ModifierKeys::shiftModifier))
        return std::nullopt;
    // JUCE's key codes are no constants: a switch cannot take them.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey) return Arrow::left;
    if (code == juce::KeyPress::rightKey) return Arrow::right;
    if (code == juce::KeyPress::upKey) return Arrow::up;
    if (code == juce::KeyPress::downKey) return Arrow::down;
    return std::nullopt;
}

int controlTowards (const std::vector<ControlPlace>& places, int from, Arrow arrow)
{
    // A start that is not in places gives back from itself, so the caller sees no movement.
    const auto start = std::find_if (places.begin(), places.end(), [from] (const ControlPlace& p) { return p.cid == from; });
    if (start == places.end())
        return from;
    const auto r0 = start->bounds;
    const auto c0 = r0.getCentre();

    int best = from;
    // The first candidate found is always taken, whatever bestScore holds; after that only a
    // strictly lower score replaces it, so ties keep the earlier control in places.
    long bestScore = 0;
    for (const auto& p : places)
    {
        if (p.cid == from)
            continue;
        const auto c = p.bounds.getCentre();
        const long dx = std::abs (c.x - c0.x), dy = std::abs (c.y - c0.y);
        long score = -1;
        if (arrow == Arrow::left || arrow == Arrow::right)
        {
            // In the row: the centres lie within half the taller one's height.
            const bool sameRow = 2 * dy < std::max (r0.getHeight(), p.bounds.getHeight());
            const bool onThatSide = arrow == Arrow::right ? c.x > c0.x : c.x < c0.x;
            if (sameRow && onThatSide)
                score = dx;
        }
        else
        {
            // Beyond the control's own edge, so that a neighbour in the row never counts.
            const bool onThatSide = arrow == Arrow::down ? c.y > r0.getBottom() : c.y < r0.getY();
            if (onThatSide)
                score = dy + 2 * dx;
        }
        if (score >= 0 && (best == from || score < bestScore))
        {
            best = p.cid;
            bestScore = score;
        }
    }
    return best;
}

SurfaceKeys::SurfaceKeys (MainComp& e) : editor (e) {}

bool SurfaceKeys::onSurface (juce::Component* c) const
{
    // The page itself and anything inside the mixer or function sections count; a component
    // elsewhere in the editor does not.
    return c != nullptr
           && (c == &editor || editor.getMixerSection().isParentOf (c) || editor.getFuncSection().isParentOf (c));
}

int SurfaceKeys::focusedControl() const
{
    auto* b = dynamic_cast<MappableButton*> (juce::Component::getCurrentlyFocusedComponent());
    // Only surface-control buttons give a control id; any other focus gives 0.
    return b != nullptr && b->getGroupId() == MappableButton::surfaceControl ? b->getControlId() : 0;
}

std::vector<ControlPlace> SurfaceKeys::placesShown()
{
    std::vector<ControlPlace> places;
    const auto add = [&places] (juce::Component& view, MappableButton* b) {
        // Bounds are taken in the holding view's coordinates so all places compare in one space;
        // hidden or disabled buttons are never targets.
        if (b != nullptr && b->isEnabled() && b->isVisible())
            places.push_back ({ b->getControlId(), view.getLocalArea (b, b->getLocalBounds()) });
    };
    // Outer tab 1 is walked as the LCD layers; any other tab walks the mixer surface.
    if (editor.getOuterTabs().getCurrentTabIndex() == 1)
    {
        auto& lcds = editor.getFuncSection();
        for (int cid = firstLcdCid; cid <= lastLcdCid; ++cid)
            add (lcds, lcds.getButtonSection().buttonFor (cid));
    }
    else
    {
        for (auto* b : editor.getMixerSection().controlButtons())
            add (editor.getMixerSection(), b);
    }
    return places;
}

void SurfaceKeys::move (Arrow arrow, bool extend)
{
    const auto places = placesShown();
    if (places.empty())
        return;
    auto& session = editor.getSession();
    const auto shown = [&places] (int cid) {
        return std::any_of (places.begin(), places.end(), [cid] (const ControlPlace& p) { return p.cid == cid; });
    };

    // Shift moves the far end of the run; a plain arrow moves on from the control with the focus.
    int from = session.selectedControl();
    // The remembered run end is used only while the selection equals what the last key press left,
    // so a click in between restarts the run from the selected control.
    if (extend && keyEnd != 0 && session.selection() == keySelection)
        from = keyEnd;
    else if (! extend && shown (focusedControl()))
        from = focusedControl();

    // If the start is not on screen, for example a control selected in the other view, the first
    // shown control is taken instead.
    const int to = shown (from) ? controlTowards (places, from, arrow) : places.front().cid;
    if (extend)
    {
        // The reason is read before extendTo changes the session, and is noted only when it is not
        // empty.
        const auto why = session.whyNoRun (to);
        session.extendTo (to);
        if (why.isNotEmpty())
            editor.getContext().note (why);
    }
    else
    {
        session.select (to);
    }
    keyEnd = to;
    keySelection = session.selection();

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus follows only when it already lies on the surface; a focused component elsewhere keeps
    // it.
    if (onSurface (focused))
        if (auto* b = editor.buttonFor (to))
            b->grabKeyboardFocus();
}

bool SurfaceKeys::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // On a control's own button, Return opens its page (a button would click itself).
    if (origin != &editor)
    {
        auto* control = dynamic_cast<MappableButton*> (origin);
        // Only Return on a control button is handled here; other keys on child components are left
        // to them.
        if (control == nullptr || key != juce::KeyPress (juce::KeyPress::returnKey))
            return false;
        // Selecting first makes the page open for this control; a control that is already selected
        // keeps a multiple selection intact.
        if (! editor.getSession().isSelected (control->getControlId()))
            editor.getSession().select (control->getControlId());
        return editor.invoke (EditorCommands::openPage);
    }

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (const auto arrow = arrowOf (key))
    {
        // Nothing focused: the key came to the page itself (a call, not the keyboard).
        if (focused != nullptr && ! onSurface (focused))
            return false;
        move (*arrow, key.getModifiers().isShiftDown());
        return true;
    }
    if (key == juce::KeyPress (juce::KeyPress::spaceKey))
    {
        auto* button = dynamic_cast<juce::Button*> (focused);
        // Only an enabled button inside the editor is clicked; otherwise Space goes on to other
        // handlers.
        if (button == nullptr || ! editor.isParentOf (button) || ! button->isEnabled())
            return false;
        button->triggerClick();
        return true;
    }
    return false;
}
} // namespace korvel
