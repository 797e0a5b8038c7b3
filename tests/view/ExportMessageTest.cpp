// The two exports say where the file went: the folder the chooser was in and the extension a name
// typed without one got are easily lost.
#include "support/EditorFixture.h"

using namespace korvel;

namespace
{
class ExportMessageTest : public test::EditorFixture
{
};
} // namespace

TEST_F (ExportMessageTest, NamesTheFileWritten)
{
    chooseMode (CtlMode::cubase);
    struct Case
    {
        const char* typed;
        const char* written;
        bool picture;
        const char* done;
    };
    const Case cases[] = {
        { "slot one", "slot one.syx", false, "SysEx exported." },
        { "slot one.syx", "slot one.syx", false, "SysEx exported." },
        { "sheet", "sheet.png", true, "Picture exported." },
        { "sheet.png", "sheet.png", true, "Picture exported." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto typed = core->folder.getChildFile (c.typed);
        const auto written = core->folder.getChildFile (c.written);
        written.deleteFile();
        const int before = editor->getMessageCount();
        if (c.picture)
            editor->exportPictureTo (typed);
        else
            editor->exportSysexTo (typed);
        EXPECT_EQ (editor->getMessageCount(), before + 1);
        EXPECT_EQ (editor->getLastMessage(), juce::String (c.done) + "\n\n" + written.getFullPathName());
        EXPECT_TRUE (written.existsAsFile());
    }
}

TEST_F (ExportMessageTest, AFailedExportSaysWhy)
{
    chooseMode (CtlMode::cubase);
    // A folder where the file would go: nothing is written, and the message is no success.
    const auto folder = core->folder.getChildFile ("taken.syx");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    editor->exportSysexTo (folder);
    EXPECT_TRUE (editor->getLastMessage().startsWith ("Error: ")) << editor->getLastMessage();
    EXPECT_TRUE (folder.isDirectory());
}
