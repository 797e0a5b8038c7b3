#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
class ContentArea;

// The side panel's page list: the registry's categories, or the pages of one category.
class PageList : public juce::Component, public juce::ListBoxModel
{
public:
    // Sits above the pages of a category; a click goes back to the categories.
    class Header : public juce::Component
    {
    public:
        explicit Header (PageList& owner);
        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        PageList& list;
        JUCE_DECLARE_NON_COPYABLE (Header)
    };

    static constexpr int rowHeight = 40;
    static constexpr int headerHeight = 30;

    explicit PageList (ContentArea& content);

    // An empty name lists the categories.
    void showCategory (const juce::String& name);
    const juce::String& getShownCategory() const noexcept { return selectedCategory; }
    juce::ListBox& getListBox() noexcept { return rows; }

    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;

private:
    juce::String rowText (int row) const;

    ContentArea& content;
    juce::String selectedCategory;
    juce::ListBox rows { "Pages", this };

    JUCE_DECLARE_NON_COPYABLE (PageList)
};
} // namespace korvel
