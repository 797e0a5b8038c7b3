#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace korvel
{
// A read-only view of a page's source text.
class CodeContent : public juce::Component
{
public:
    // What the view holds while no listed page is shown.
    static constexpr const char* defaultText = "// Choose a page from the list to see its source here.";

    CodeContent();

    void setText (const juce::String& text);
    juce::String getText() const { return document.getAllContent(); }
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    // The editor exists once the view was on screen: its caret blinks on a timer.
    bool hasEditor() const noexcept { return editor != nullptr; }

private:
    juce::CodeDocument document;
    juce::CPlusPlusCodeTokeniser tokeniser;
    std::unique_ptr<juce::CodeEditorComponent> editor;

    JUCE_DECLARE_NON_COPYABLE (CodeContent)
};

// A page's source without its metadata header: everything up to and including the second line after
// the line "END_JUCE_PIP_METADATA" goes. Text without that line is kept whole.
juce::String stripPageMetadata (const juce::String& source);
} // namespace korvel
