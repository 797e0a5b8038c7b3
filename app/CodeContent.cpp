/*
 * Shows text read-only with C++ colouring, making its code editor only when the view first shows,
 * and trims a page's metadata header off its source.
 */
#include "CodeContent.h"

namespace korvel
{
CodeContent::CodeContent() { setText (defaultText); }

void CodeContent::setText (const juce::String& text)
{
    document.replaceAllContent (text);
    // A new text starts with no undo steps, so nothing can step back into the previous page's
    // text.
    document.clearUndoHistory();
    if (editor != nullptr)
        editor->scrollToLine (0);
}

void CodeContent::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

void CodeContent::visibilityChanged() { parentHierarchyChanged(); }

void CodeContent::parentHierarchyChanged()
{
    if (editor != nullptr || ! isShowing())
        return;
    editor = std::make_unique<juce::CodeEditorComponent> (document, &tokeniser);
    editor->setReadOnly (true);
    addAndMakeVisible (*editor);
    resized();
}

juce::String stripPageMetadata (const juce::String& source)
{
    const auto lines = juce::StringArray::fromLines (source);
    for (int i = 0; i < lines.size(); ++i)
    {
        // For example, that line at index 5 keeps the lines from index 8 on; the first such line
        // wins.
        if (lines[i].trim() == "END_JUCE_PIP_METADATA")
        {
            // The metadata block closes on the next line and is followed by one blank line.
            const auto first = i + 3;
            juce::StringArray rest;
            for (int j = first; j < lines.size(); ++j)
                rest.add (lines[j]);
            return rest.joinIntoString ("\n");
        }
    }
    return source;
}
} // namespace korvel
