// The editor's message boxes fit their text and keep their icon beside it: JUCE's own made the
// no-tool box of the firmware wizard 1,344 pixels wide with its PATH line cut, and drew the icons
// clipped by the box's corner and under the title.
#include "support/MessagePump.h"

#include "editor/AlertBox.h"
#include "firmware/ToolLocation.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
// The wizard's text when no bootloader tool is found, with a PATH as long as a desktop's.
juce::String noToolText()
{
    korvel::ToolSearch search;
    search.pathVariable = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games:/usr/local/games:/snap/bin:"
                          "/home/musician/.local/bin:/home/musician/bin:/opt/arvix/tools/bin:/opt/studio/current/bin";
    search.appRoot = juce::File ("/opt/korvel/share/a-folder-with-a-long-name/another-one");
    return korvel::describeMissingTool (korvel::locateTool (search));
}
} // namespace

TEST (AlertBoxes, FitTheirTextWithinTheEditor)
{
    struct Case
    {
        const char* what;
        juce::String title, text;
        juce::MessageBoxIconType icon;
    };
    const Case cases[] = {
        { "the no-tool box", "Firmware Upgrade", noToolText(), juce::MessageBoxIconType::WarningIcon },
        { "an export that failed", {}, "Error: could not write /home/musician/Documents/Mappings for the studio/Dorna slot 1 cubase and more.syx",
          juce::MessageBoxIconType::NoIcon },
        { "a short message", {}, "SysEx exported.", juce::MessageBoxIconType::NoIcon },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AlertBox box (nullptr, c.title, c.text, c.icon);
        box.addButton ("OK", 1);
        // Every line within the text's width; and the box wide enough for each word (JUCE breaks
        // lines again at spaces, never inside a word) beside the icon's column.
        const auto font = box.getLookAndFeel().getAlertWindowMessageFont();
        float widestLine = 0, widestWord = 0;
        for (const auto& line : juce::StringArray::fromLines (box.getShownText()))
        {
            widestLine = juce::jmax (widestLine, font.getStringWidthFloat (line));
            for (const auto& word : juce::StringArray::fromTokens (line, " ", ""))
                widestWord = juce::jmax (widestWord, font.getStringWidthFloat (word));
        }
        EXPECT_LE (widestLine, AlertBox::maxTextWidth);
        EXPECT_GE ((float) box.getWidth(), widestWord + (c.icon == juce::MessageBoxIconType::NoIcon ? 0.0f : 80.0f));
        EXPECT_LE (box.getWidth(), 640) << "wider than the editor's page leaves room for";
        EXPECT_EQ (box.getDescription(), c.text) << "the description has the text as given";
        EXPECT_EQ (box.getShownText().removeCharacters ("\n "), c.text.removeCharacters ("\n "));
    }
}

TEST (AlertBoxes, GrowForALongerText)
{
    AlertBox box (nullptr, "New hotkey", "Please press your key combinations now...");
    const auto before = box.getBounds();
    box.setText ("CTRL + SHIFT + F12, CTRL + ALT + NUMPAD 5, SHIFT + ALT + PAGE DOWN\n\nF13 is not a key the Dorna can send");
    EXPECT_GE (box.getHeight(), before.getHeight());
    EXPECT_LE (box.getWidth(), 640);
}

// Drawn into an image: the icon's pixels lie inside the box, with a margin, and left of every pixel
// of the title and the text.
TEST (AlertBoxes, TheIconSitsInsideTheBoxBesideTheText)
{
    struct Case
    {
        juce::MessageBoxIconType icon;
        std::function<bool (juce::Colour)> isIcon;
    };
    const Case cases[] = {
        { juce::MessageBoxIconType::WarningIcon, [] (juce::Colour c) { return c.getRed() > c.getGreen() + 30 && c.getRed() > c.getBlue() + 30; } },
        { juce::MessageBoxIconType::InfoIcon, [] (juce::Colour c) { return c.getGreen() > c.getRed() + 30 && c.getBlue() > c.getRed() + 30; } },
        { juce::MessageBoxIconType::QuestionIcon, [] (juce::Colour c) { return c.getGreen() > c.getRed() + 30 && c.getBlue() > c.getRed() + 30; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.icon);
        AlertBox box (nullptr, "Firmware Upgrade Succeeded", "Your firmware has been upgraded!", c.icon);
        const auto image = box.createComponentSnapshot (box.getLocalBounds());
        const auto background = box.findColour (juce::AlertWindow::backgroundColourId);
        const auto textColour = box.findColour (juce::AlertWindow::textColourId);
        juce::Rectangle<int> icon, text;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const juce::Rectangle<int> here (x, y, 1, 1);
                if (c.isIcon (p))
                    icon = icon.isEmpty() ? here : icon.getUnion (here);
                // Text pixels: nearer the text's colour than the background's.
                const auto towardsText = std::abs (p.getBrightness() - background.getBrightness()) > 0.5f * std::abs (textColour.getBrightness() - background.getBrightness());
                if (towardsText && ! c.isIcon (p) && x > 2 && y > 2 && x < image.getWidth() - 3 && y < image.getHeight() - 3)
                    text = text.isEmpty() ? here : text.getUnion (here);
            }
        ASSERT_FALSE (icon.isEmpty()) << "no icon drawn";
        ASSERT_FALSE (text.isEmpty()) << "no text drawn";
        EXPECT_GE (icon.getX(), 6) << "clipped by the box's left edge";
        EXPECT_GE (icon.getY(), 6) << "clipped by the box's top edge";
        EXPECT_LT (icon.getRight(), text.getX()) << "under the title: icon " << icon.toString() << ", text " << text.toString();
        EXPECT_LE (icon.getBottom(), image.getHeight() - 6);
    }
}
