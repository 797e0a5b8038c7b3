// A slot without a DAW shows blank views: the views say in place what to do, and where.
#include "MidiPageFixture.h"

using namespace korvel;

namespace
{
class NoDawNoticeTest : public test::MidiPageFixture
{
protected:
    // What each view that shows the surface says, "" when it says nothing.
    std::vector<juce::String> said()
    {
        std::vector<juce::String> texts;
        for (const auto* notice : { &main->getMixerSection().getNoDawNotice(), &main->getFuncSection().getNoDawNotice() })
            texts.push_back (notice->isVisible() ? notice->getText() : juce::String());
        return texts;
    }
};
} // namespace

TEST_F (NoDawNoticeTest, EachSlotWithoutADawSaysSoOnBothViewsUntilOneIsChosen)
{
    const struct
    {
        int slot, mode; // the slot looked at, the DAW it is given (0: none)
        const char* says;
    } steps[] = {
        { 0, 0, "Choose a DAW for slot 1\nin the DAW list of the FUNCTION page, on the right" },
        { 1, 0, "Choose a DAW for slot 2\nin the DAW list of the FUNCTION page, on the right" },
        { 1, 5, "" },
        { 2, 0, "Choose a DAW for slot 3\nin the DAW list of the FUNCTION page, on the right" },
        { 1, 5, "" },
        { 1, -1, "Choose a DAW for slot 2\nin the DAW list of the FUNCTION page, on the right" }, // its DAW removed
    };
    for (const auto& s : steps)
    {
        main->getSession().setSlot (s.slot);
        settle();
        if (s.mode > 0)
            setMode (s.mode);
        if (s.mode < 0)
            main->removeThisDaw();
        settle();
        const auto texts = said();
        for (const auto& t : texts)
            EXPECT_EQ (t, juce::String (s.says)) << "slot " << s.slot + 1 << ", mode " << s.mode;
    }

    // The notice lies over the surface without taking its clicks: a control under it is still selected.
    auto& mixer = main->getMixerSection();
    const auto& notice = mixer.getNoDawNotice();
    ASSERT_TRUE (notice.isVisible());
    EXPECT_TRUE (mixer.getLocalBounds().contains (notice.getBounds())) << "inside the view";
    EXPECT_EQ (mixer.getComponentAt (notice.getBounds().getCentre()) == &notice, false);
}
