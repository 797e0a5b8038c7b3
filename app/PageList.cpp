#include "PageList.h"

#include "ContentArea.h"
#include "PageRegistry.h"

namespace
{
constexpr int lineInset = 7;
constexpr float lineThickness = 2.0f;
constexpr int headerTextInset = 20;
} // namespace

DemoList::Header::Header (DemoList& owner) : list (owner) { setSize (0, headerHeight); }

void DemoList::Header::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::textColourId));
    g.drawFittedText ("<", getLocalBounds().reduced (headerTextInset, 0), juce::Justification::centredLeft, 1);
}

void DemoList::Header::mouseDown (const juce::MouseEvent&)
{
    // This header is replaced (deleted) by what follows: nothing of it may be touched afterwards.
    list.showCategory ({});
}

DemoList::DemoList (DemoContentComponent& content) : demoHolder (content)
{
    demos.setRowHeight (rowHeight);
    demos.setOutlineThickness (0);
    addAndMakeVisible (demos);
}

void DemoList::resized() { demos.setBounds (getLocalBounds()); }

void DemoList::showCategory (const juce::String& name)
{
    selectedCategory = name;
    demos.deselectAllRows();
    demos.setHeaderComponent (name.isEmpty() ? nullptr : std::make_unique<Header> (*this));
    demos.updateContent();
}

int DemoList::getNumRows()
{
    if (selectedCategory.isEmpty())
        return (int) demoHolder.getRegistry().getCategories().size();

    const auto* category = demoHolder.getRegistry().findCategory (selectedCategory);
    return category != nullptr ? (int) category->demos.size() : 0;
}

juce::String DemoList::rowText (int row) const
{
    if (row < 0)
        return {};

    if (selectedCategory.isEmpty())
    {
        const auto& categories = demoHolder.getRegistry().getCategories();
        return row < (int) categories.size() ? categories[(size_t) row].name : juce::String();
    }

    const auto* category = demoHolder.getRegistry().findCategory (selectedCategory);
    if (category == nullptr || row >= (int) category->demos.size())
        return {};
    return category->demos[(size_t) row].demoFile.getFileName();
}

void DemoList::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    auto textColour = findColour (juce::Label::textColourId);

    if (rowIsSelected)
    {
        g.setColour (findColour (juce::TextEditor::highlightColourId).withAlpha (0.4f));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (textColour.withAlpha (0.4f));
    const auto lineWidth = (float) (width - 2 * lineInset);
    if (rowNumber == 0)
        g.fillRect (juce::Rectangle<float> ((float) lineInset, 0.0f, lineWidth, lineThickness));
    g.fillRect (juce::Rectangle<float> ((float) lineInset, (float) height - lineThickness, lineWidth, lineThickness));

    if (rowIsSelected)
        textColour = findColour (juce::TextEditor::highlightedTextColourId);
    g.setColour (textColour);
    g.drawFittedText (rowText (rowNumber), 0, 0, width, height, juce::Justification::centred, 1);
}

void DemoList::selectedRowsChanged (int lastRowSelected)
{
    if (lastRowSelected < 0)
        return;

    if (selectedCategory.isEmpty())
    {
        const auto name = rowText (lastRowSelected);
        if (name.isNotEmpty())
            showCategory (name);
        return;
    }

    demoHolder.setDemo (selectedCategory, lastRowSelected);
}
