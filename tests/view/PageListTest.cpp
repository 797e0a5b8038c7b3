// The side panel's page list and the content area's listed pages, with a registry of test pages.
#include "app/ContentArea.h"
#include "app/PageList.h"
#include "app/PageRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korvel;

namespace
{
const char* const pageSource = "/*\n"
                               " BEGIN_JUCE_PIP_METADATA\n"
                               " name: test page\n"
                               " END_JUCE_PIP_METADATA\n"
                               "*/\n"
                               "\n"
                               "#pragma once\n"
                               "struct Page {};\n";

// Two categories of pages whose factories count what they made; the registry is emptied afterwards.
class PageListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.getFile().createDirectory();
        const auto source = folder.getFile().getChildFile ("Second.h");
        source.replaceWithText (pageSource);

        registry.getCategory ("Audio").pages.push_back ({ folder.getFile().getChildFile ("First.cpp"), makePage (0), false });
        registry.getCategory ("Audio").pages.push_back ({ source, makePage (1), true });
        registry.getCategory ("Video").pages.push_back ({ folder.getFile().getChildFile ("Third.h"), makePage (2), false });

        // As in the application, the list comes after the registry is filled.
        holder = std::make_unique<ContentArea> (registry, [this] (bool heavy) { heavyweightCalls.add (heavy); });
        pages = std::make_unique<PageList> (*holder);
    }

    void TearDown() override
    {
        pages.reset();
        holder.reset();
        folder.getFile().deleteRecursively();
    }

    PageRegistry registry;

    std::function<juce::Component*()> makePage (int n)
    {
        return [this, n] {
            ++made[n];
            auto* page = new juce::Component();
            page->setName ("page " + juce::String (n));
            return page;
        };
    }

    juce::String pageName() const
    {
        auto* page = holder->getCurrentPage();
        return page != nullptr ? page->getName() : juce::String ("none");
    }

    juce::TemporaryFile folder;
    int made[3] = {};
    juce::Array<bool> heavyweightCalls;
    std::unique_ptr<ContentArea> holder;
    std::unique_ptr<PageList> pages;

};

// Equal but for the rounding of premultiplied pixels.
::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 2; };
    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

juce::Image paintRow (PageList& list, int row, bool selected, int width = 200, int height = PageList::rowHeight)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    list.paintListBoxItem (row, g, width, height, selected);
    return image;
}
} // namespace

TEST_F (PageListTest, ListsCategoriesThenThePagesOfOne)
{
    auto& content = *holder;
    auto& list = *pages;
    list.setSize (200, 400);
    EXPECT_EQ (list.getListBox().getRowHeight(), 40);
    EXPECT_EQ (list.getListBox().getBounds(), list.getLocalBounds());
    EXPECT_EQ (list.getNumRows(), 2);
    EXPECT_EQ (list.getListBox().getHeaderComponent(), nullptr);

    // Choosing a category lists its pages under a header that leads back.
    list.getListBox().selectRow (1);
    EXPECT_EQ (list.getShownCategory(), "Video");
    EXPECT_EQ (list.getNumRows(), 1);
    EXPECT_EQ (list.getListBox().getSelectedRow(), -1);
    auto* header = list.getListBox().getHeaderComponent();
    ASSERT_NE (dynamic_cast<PageList::Header*> (header), nullptr);
    EXPECT_EQ (header->getHeight(), 30);
    EXPECT_EQ (pageName(), "none");

    list.showCategory ("Audio");
    EXPECT_EQ (list.getNumRows(), 2);

    // Choosing a page shows it, with its source stripped of the metadata.
    list.getListBox().selectRow (1);
    EXPECT_EQ (pageName(), "page 1");
    EXPECT_EQ (content.getCurrentCategory(), "Audio");
    EXPECT_EQ (content.getCurrentPageIndex(), 1);
    EXPECT_EQ (content.getCodeContent().getText(), "#pragma once\nstruct Page {};\n");
    EXPECT_EQ (heavyweightCalls, juce::Array<bool> ({ true }));

    // The header goes back to the categories, with nothing selected.
    list.getListBox().getHeaderComponent()->mouseDown (juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, header, header,
        juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (list.getShownCategory(), "");
    EXPECT_EQ (list.getNumRows(), 2);
    EXPECT_EQ (list.getListBox().getHeaderComponent(), nullptr);
    EXPECT_EQ (list.getListBox().getSelectedRow(), -1);
    EXPECT_EQ (pageName(), "page 1");
}

TEST_F (PageListTest, ShowPageIgnoresTheCurrentPageAndPagesThatDoNotExist)
{
    auto& content = *holder;
    content.showPage ("Audio", 0);
    EXPECT_EQ (pageName(), "page 0");
    // A file that does not exist gives an empty source.
    EXPECT_EQ (content.getCodeContent().getText(), "");
    auto* first = content.getCurrentPage();

    content.showPage ("Audio", 0);
    EXPECT_EQ (content.getCurrentPage(), first);
    EXPECT_EQ (made[0], 1);

    for (const auto& [category, index] : { std::pair<const char*, int> { "Audio", 2 }, { "Audio", -1 }, { "Nothing", 0 }, { "", 0 } })
    {
        content.showPage (category, index);
        EXPECT_EQ (content.getCurrentPage(), first) << category << " " << index;
        EXPECT_EQ (content.getCurrentCategory(), "Audio");
        EXPECT_EQ (content.getCurrentPageIndex(), 0);
    }

    // The same index in another category is another page; the previous one is deleted.
    juce::Component::SafePointer<juce::Component> previous (first);
    content.showPage ("Video", 0);
    EXPECT_EQ (pageName(), "page 2");
    EXPECT_EQ (previous, nullptr);
    EXPECT_EQ (heavyweightCalls, juce::Array<bool> ({ false, false }));
    EXPECT_EQ (content.getCurrentTabIndex(), 0);

    // The home screen forgets the page, so it can be shown again.
    content.showHomeScreen();
    EXPECT_TRUE (content.isShowingHomeScreen());
    EXPECT_EQ (content.getCurrentPageIndex(), -1);
    EXPECT_EQ (content.getCodeContent().getText(), CodeContent::defaultText);
    content.showPage ("Video", 0);
    EXPECT_EQ (made[2], 2);
    EXPECT_FALSE (content.isShowingHomeScreen());
}

TEST_F (PageListTest, RowsShowNamesBetweenInsetLines)
{
    auto& list = *pages;
    list.setColour (juce::Label::textColourId, juce::Colours::limegreen);
    list.setColour (juce::TextEditor::highlightColourId, juce::Colours::blue);
    list.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::orange);
    const auto text = list.findColour (juce::Label::textColourId);
    const auto line = juce::Colours::transparentBlack.overlaidWith (text.withAlpha (0.4f));

    // Row 0 has a line along its top as well; every row one along its bottom, inset 7 at both ends.
    const struct { int row; bool top; } rows[] = { { 0, true }, { 1, false } };
    for (const auto& r : rows)
    {
        const auto image = paintRow (list, r.row, false);
        EXPECT_EQ ((bool) sameColour (image.getPixelAt (100, 0), line), r.top) << r.row;
        EXPECT_TRUE (sameColour (image.getPixelAt (7, 39), line)) << r.row;
        EXPECT_TRUE (sameColour (image.getPixelAt (192, 38), line)) << r.row;
        EXPECT_EQ (image.getPixelAt (6, 39).getAlpha(), 0) << r.row;
        EXPECT_EQ (image.getPixelAt (193, 39).getAlpha(), 0) << r.row;
        EXPECT_EQ (image.getPixelAt (100, 37).getAlpha(), 0) << r.row;
    }

    // A selected row is filled with the highlight first, the lines over it.
    const auto selected = paintRow (list, 1, true);
    const auto highlight = juce::Colours::transparentBlack.overlaidWith (
        list.findColour (juce::TextEditor::highlightColourId).withAlpha (0.4f));
    EXPECT_TRUE (sameColour (selected.getPixelAt (3, 39), highlight));
    EXPECT_TRUE (sameColour (selected.getPixelAt (100, 39), highlight.overlaidWith (text.withAlpha (0.4f))));

    // The text: a category's name, or a page's file name with its extension, in the highlighted-text
    // colour when selected.
    const auto hasColour = [] (const juce::Image& image, juce::Colour c) {
        for (int y = 5; y < 35; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == c)
                    return true;
        return false;
    };
    const auto highlightedText = list.findColour (juce::TextEditor::highlightedTextColourId);
    EXPECT_TRUE (hasColour (paintRow (list, 0, false), text));
    EXPECT_TRUE (hasColour (selected, highlightedText));
    EXPECT_FALSE (hasColour (selected, text));

    list.showCategory ("Audio");
    const auto textImage = [&] (const juce::String& s) {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        g.setColour (text);
        g.drawFittedText (s, 0, 0, 200, 40, juce::Justification::centred, 1);
        return image;
    };
    const auto sameImage = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 5; y < 35; ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE (sameImage (paintRow (list, 1, false), textImage ("Second.h")));
    EXPECT_FALSE (sameImage (paintRow (list, 1, false), textImage ("Second")));
    // Rows beyond the list paint their lines only.
    EXPECT_TRUE (sameImage (paintRow (list, 5, false), textImage ("")));
}

TEST (PageSource, MetadataIsDroppedUpToTheSecondLineAfterItsEnd)
{
    const struct { const char* source; const char* shown; } cases[] = {
        { pageSource, "#pragma once\nstruct Page {};\n" },
        { "no metadata\nat all\n", "no metadata\nat all\n" },
        { "/*\r\n END_JUCE_PIP_METADATA\r\n*/\r\n\r\nbody\r\n", "body\n" },
        // Nothing left after the marker.
        { " END_JUCE_PIP_METADATA\n*/", "" },
        // Only the first marker counts.
        { " END_JUCE_PIP_METADATA\n*/\n\n END_JUCE_PIP_METADATA\nkept", " END_JUCE_PIP_METADATA\nkept" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stripPageMetadata (c.source), c.shown) << c.source;
}
