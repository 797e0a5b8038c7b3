#include "support/CliRunner.h"

#include <gtest/gtest.h>

// korvel-cli draws the setup sheet in the typefaces built into it: the picture is the same whatever
// fonts the machine has. JUCE_FONT_PATH stands for a machine's fonts: JUCE reads those folders only.
namespace
{
class CliSheetFonts : public korvel::test::CliMappingTest
{
};
} // namespace

TEST_F (CliSheetFonts, SheetIsTheSameWhateverFontsTheMachineHas)
{
    // fonts-dejavu-core and fonts-liberation (scripts/install-deps.sh): with both, JUCE's own choice
    // of a sans-serif face is Liberation Sans.
    const juce::File dejaVu ("/usr/share/fonts/truetype/dejavu"), liberation ("/usr/share/fonts/truetype/liberation");
    ASSERT_TRUE (dejaVu.getChildFile ("DejaVuSans.ttf").existsAsFile());
    ASSERT_TRUE (liberation.getChildFile ("LiberationSans-Regular.ttf").existsAsFile()) << "fonts-liberation is not installed";
    const auto noFonts = folder.getChildFile ("no fonts");
    ASSERT_TRUE (noFonts.createDirectory().wasOk());

    const struct
    {
        const char* machine;
        juce::String fontPath; // empty: every font the machine has
    } machines[] = {
        { "only DejaVu", dejaVu.getFullPathName() },
        { "every font here", {} },
        { "only Liberation", liberation.getFullPathName() },
        { "DejaVu and Liberation", liberation.getFullPathName() + ";" + dejaVu.getFullPathName() },
        { "no fonts at all", noFonts.getFullPathName() },
    };
    const auto mapping = mappingWithDaw (0, 2); // slot 0: Cubase
    juce::MemoryBlock first;
    for (const auto& m : machines)
    {
        SCOPED_TRACE (m.machine);
        const auto environment = m.fontPath.isEmpty() ? juce::String ("env -u DISPLAY -u JUCE_FONT_PATH SOURCE_DATE_EPOCH=1741348800")
                                                       : "env -u DISPLAY SOURCE_DATE_EPOCH=1741348800 JUCE_FONT_PATH=" + m.fontPath.quoted ('\'');
        const auto r = korvel::test::runCli ({ "sheet", mapping.getFullPathName(), "--slot", "0", "--out", "sheet.png", "--scale", "1" },
                                           folder, environment);
        ASSERT_EQ (r.exitCode, 0) << r.err;
        juce::MemoryBlock picture;
        ASSERT_TRUE (folder.getChildFile ("sheet.png").loadFileAsData (picture));
        if (first.isEmpty())
            first = picture;
        else
            EXPECT_TRUE (picture == first) << "the picture differs from the one drawn with " << machines[0].machine;
    }
}
