/*
 * Shows the registry on two levels in one ListBox. While selectedCategory is empty, the rows are
 * category names, and choosing one switches the list to that category's pages. At that level a "<"
 * header sits on top and leads back to the categories. Choosing a page asks the content area to
 * show it, by category name and row index. Each row method branches on selectedCategory, so
 * showCategory is the only place the level changes.
 */
#include "PageList.h"

#include "ContentArea.h"
#include "PageRegistry.h"

namespace korvel
{
namespace
{
constexpr int lineInset = 7;
constexpr float lineThickness = 2.0f;
constexpr int headerTextInset = 20;
} // namespace

PageList::Header::Header (PageList& owner) : list (owner) { setSize (0, headerHeight); }

void PageList::Header::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::textColourId));
    g.drawFittedText ("<", getLocalBounds().reduced (headerTextInset, 0), juce::Justification::centredLeft, 1);
}

void PageList::Header::mouseDown (const juce::MouseEvent&)
{
    // This header is replaced (deleted) by what follows: nothing of it may be touched afterwards.
    list.showCategory ({});
}

PageList::PageList (ContentArea& content) : content (content)
{
    rows.setRowHeight (rowHeight);
    rows.setOutlineThickness (0);
    addAndMakeVisible (rows);
}

void PageList::resized() { rows.setBounds (getLocalBounds()); }

void PageList::showCategory (const juce::String& name)
{
    selectedCategory = name;
    // deselectAllRows reports -1 to selectedRowsChanged, which ignores it, so changing level never
    // opens a row by itself.
    rows.deselectAllRows();
    // Only a category's pages get the back header; the category level has none.
    rows.setHeaderComponent (name.isEmpty() ? nullptr : std::make_unique<Header> (*this));
    rows.updateContent();
}

int PageList::getNumRows()
{
    if (selectedCategory.isEmpty())
        return (int) content.getRegistry().getCategories().size();

    const auto* category = content.getRegistry().findCategory (selectedCategory);
    // A name that matches no category gives an empty list.
    return category != nullptr ? (int) category->pages.size() : 0;
}

juce::String PageList::rowText (int row) const
{
    if (row < 0)
        return {};

    if (selectedCategory.isEmpty())
    {
        const auto& categories = content.getRegistry().getCategories();
        return row < (int) categories.size() ? categories[(size_t) row].name : juce::String();
    }

    const auto* category = content.getRegistry().findCategory (selectedCategory);
    if (category == nullptr || row >= (int) category->pages.size())
        return {};
    return category->pages[(size_t) row].pageFile.getFileName();
}

void PageList::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    auto textColour = findColour (juce::Label::textColourId);

    if (rowIsSelected)
    {
        g.setColour (findColour (juce::TextEditor::highlightColourId).withAlpha (0.4f));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (textColour.withAlpha (0.4f));
    const auto lineWidth = (float) (width - 2 * lineInset);
    // Row 0 also gets a top line, and every row a bottom line, so a single line separates
    // neighbours. At width 200 each line is 186 wide, inset 7 on each side.
    if (rowNumber == 0)
        g.fillRect (juce::Rectangle<float> ((float) lineInset, 0.0f, lineWidth, lineThickness));
    g.fillRect (juce::Rectangle<float> ((float) lineInset, (float) height - lineThickness, lineWidth, lineThickness));

    if (rowIsSelected)
        textColour = findColour (juce::TextEditor::highlightedTextColourId);
    g.setColour (textColour);
    g.drawFittedText (rowText (rowNumber), 0, 0, width, height, juce::Justification::centred, 1);
}

void PageList::selectedRowsChanged (int lastRowSelected)
{
    if (lastRowSelected < 0)
        return;

    if (selectedCategory.isEmpty())
    {
        const auto name = rowText (lastRowSelected);
        // rowText gives an empty name for a row past the end, and then nothing changes.
        if (name.isNotEmpty())
            showCategory (name);
        return;
    }

    // The row number goes on as the page's index within the category, which is its order of
    // registration.
    content.showPage (selectedCategory, lastRowSelected);
}
} // namespace korvel
