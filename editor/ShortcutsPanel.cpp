/*
 * Builds the text of a read-only monospaced panel and hosts the panel in a window that can be
 * hidden and shown again. The text lists every command that has keys in an
 * ApplicationCommandManager, grouped by category, then the fixed mouse and arrow conventions. The
 * window owns the panel. showCentred refreshes the text before showing, so names and keys that
 * changed since the last showing appear. Closing or Escape only hides the window, so the same
 * panel is reused.
 */
#include "ShortcutsPanel.h"

#include "KeyText.h"

namespace korvel
{
namespace
{
// The keys and the mouse that no command carries: how the page is walked and how a selection is made.
juce::String conventionsText()
{
    using juce::KeyPress;
    // The key's text character is 0, so keyText writes only the code and the modifiers, as the
    // context menu does.
    const auto k = [] (int code, int mods = 0) { return keyText (KeyPress (code, juce::ModifierKeys (mods), 0)); };
    const int shift = juce::ModifierKeys::shiftModifier;
    // Gives the four arrows with the same modifiers, joined by commas, through the captured k.
    const auto arrows = [&] (int mods) {
        return k (KeyPress::leftKey, mods) + ", " + k (KeyPress::rightKey, mods) + ", " + k (KeyPress::upKey, mods) + ", " + k (KeyPress::downKey, mods);
    };
    juce::StringArray lines {
        k (KeyPress::tabKey) + ", " + k (KeyPress::tabKey, shift)
            + ": the next or the previous place: the surface (its selected control), the fields of the page, the buttons of the bar",
        arrows (0) + ": select the control beside, above or below on the surface or the LCD layers",
        arrows (shift) + ": select a run within a row, as Shift+click does",
        k (KeyPress::spaceKey) + ": press the button with the focus",
        "Click: select one control; Ctrl+click: add it to the selection or take it out; Shift+click: select the run from the last one clicked",
        "Right click: the context menu, on the control clicked",
    };
    return lines.joinIntoString ("\n");
}
} // namespace

juce::String ShortcutsPanel::shortcutsText (juce::ApplicationCommandManager& commands)
{
    juce::String out;
    for (const auto& category : commands.getCommandCategories())
    {
        juce::StringArray lines;
        for (auto id : commands.getCommandsInCategory (category))
        {
            const auto keys = commandKeys (commands, id);
            // Commands without any key are left out, and a category whose commands all lack keys
            // gets no heading either.
            if (keys.isEmpty())
                continue;
            const auto* info = commands.getCommandForID (id);
            // Padding the key text to 22 characters lines the names up in the monospaced font; a
            // longer key text only pushes its own line further right.
            lines.add (keys.paddedRight (' ', 22) + "  " + info->shortName + ": " + info->description);
        }
        if (lines.isEmpty())
            continue;
        // Each category is its name, its lines, then a blank line, so the mouse section follows
        // after a gap.
        out << category << "\n" << lines.joinIntoString ("\n") << "\n\n";
    }
    return out + "Mouse and arrows\n" + conventionsText();
}

ShortcutsPanel::ShortcutsPanel (juce::ApplicationCommandManager& c) : commands (c)
{
    text.setMultiLine (true, true);
    text.setReadOnly (true);
    text.setCaretVisible (false);
    // Escape reaches the window, which closes.
    text.setEscapeAndReturnKeysConsumed (false);
    text.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain));
    text.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    text.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    addAndMakeVisible (text);
    // The text is filled here as well as in showCentred, so the panel has content before it is
    // first shown.
    refresh();
    setSize (width, height);
}

void ShortcutsPanel::refresh()
{
    const auto now = shortcutsText (commands);
    // Comparing first avoids replacing the text and repainting when nothing changed.
    if (text.getText() != now)
        text.setText (now, false);
}

void ShortcutsPanel::paint (juce::Graphics& g) { g.fillAll (juce::Colours::lightgrey); }

// The 12-pixel margin lets the grey that paint fills show around the white text.
void ShortcutsPanel::resized() { text.setBounds (getLocalBounds().reduced (12)); }

ShortcutsWindow::ShortcutsWindow (juce::ApplicationCommandManager& commands, juce::Component* owner)
    : OwnedWindow (owner, "Keyboard shortcuts", juce::Colours::lightgrey, juce::DocumentWindow::closeButton, false)
{
    // Built whole before it goes on the desktop: each of these makes JUCE make the native window anew.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    // The window owns the panel and deletes it; getPanel relies on the content being this panel.
    setContentOwned (new ShortcutsPanel (commands), true);
    addToDesktop();
}

bool ShortcutsWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress (juce::KeyPress::escapeKey))
    {
        // Hiding, not closing: the window and its panel stay for the next showCentred.
        setVisible (false);
        return true;
    }
    // Any other key goes on to the window's default handling.
    return DocumentWindow::keyPressed (key);
}

void ShortcutsWindow::showCentred()
{
    // Keys are read anew on each showing, since a command's name can follow the editor's state.
    getPanel().refresh();
    centreOnOwner (getWidth(), getHeight());
    setVisible (true);
    toFront (true);
}
} // namespace korvel
