/*
 * Checks that the Host singleton exists only while a ScratchCore lives, and that it hands back
 * that core's document and device link. It also checks that updGroupForUsedFuncs rebuilds the
 * function list from the current slot's mode, and that slot lookups outside slots 0 to 2 give 0 or
 * are ignored. The last test checks that the fixed HUI buttons follow the mode of whichever slot
 * is current.
 */
#include "support/TestCore.h"

#include <gtest/gtest.h>

using namespace NsDorna;

TEST (HostTest, IsFoundWhileTheEditorsCoreLives)
{
    // No Host exists before the core is built, and none remains after it is destroyed.
    EXPECT_EQ (Host::getInstance(), nullptr);
    {
        test::ScratchCore scratch;
        EXPECT_EQ (Host::getInstance(), &scratch.host());
        EXPECT_EQ (&scratch.host().getDocument(), &scratch.document());
        EXPECT_EQ (&scratch.host().getDeviceLink(), &scratch.link());
    }
    EXPECT_EQ (Host::getInstance(), nullptr);
}

TEST (HostTest, FunctionsInUseListTheTransportFunctionsThenTheModesFunctions)
{
    test::ScratchCore scratch;
    auto& host = scratch.host();
    host.g_usedFuncStrings = { "left as it was" };
    // With no mode set on the current slot, the list keeps its old contents rather than being
    // emptied.
    host.updGroupForUsedFuncs(); // the current slot has no mode yet
    EXPECT_EQ (host.g_usedFuncStrings, juce::StringArray ({ "left as it was" }));

    host.setSlotIndex (1);
    // A current value of 4 selects child 3, which is the mode edited below.
    host.getCurrentMap().getChild (1).setProperty (Tags::current, 4, nullptr);
    auto mode = host.getCurrentMap().getChild (1).getChild (3);
    for (auto ctl : mode)
        clearProps (ctl);
    const auto func = CtlValueType::slugForType (CtlValueType::func);
    const auto setFunc = [&] (int cid, const juce::String& name, const juce::String& valueType) {
        auto ctl = mode.getChild (cid - 1);
        ctl.setProperty (Tags::valueType, valueType, nullptr);
        ctl.setProperty (Tags::name, name, nullptr);
    };
    setFunc (120, "  Drop ", func);
    setFunc (101, "Track", func);
    setFunc (102, "Track", func);
    setFunc (103, "   ", func);
    setFunc (104, "Not a function", CtlValueType::slugForType (CtlValueType::midi));

    host.updGroupForUsedFuncs();
    EXPECT_EQ (host.g_usedFuncStrings, juce::StringArray ({ "Play", "Stop", "Record", "Rewind", "Fast Forward", "Loop", "Track", "Track", "Drop" }));
    // Six values, as many as the transport names that lead the list.
    EXPECT_EQ (g_existingFuncValues, (std::array<int, 6> { 94, 93, 95, 91, 92, 86 }));
}

TEST (HostTest, SlotLookupsOutsideTheSlotsGiveNothing)
{
    test::ScratchCore scratch;
    auto& host = scratch.host();
    host.getCurrentMap().getChild (2).setProperty (Tags::current, 7, nullptr);
    EXPECT_EQ (host.getCtlModeOfSlot (2), 7);
    // Only slots 0 to 2 exist, so slot 3 and slot -1 report mode 0.
    EXPECT_EQ (host.getCtlModeOfSlot (3), 0);
    EXPECT_EQ (host.getCtlModeOfSlot (-1), 0);

    host.setSlotIndex (2);
    host.setSlotIndex (3); // would make the stored mapping unloadable
    // The out-of-range index is ignored and the earlier index stays.
    EXPECT_EQ (host.getCurrSlotIndex(), 2);

    host.setCurrentOutputDevice ("Dorna MIDI 1");
    EXPECT_EQ (host.getCurrentOutputDevice(), "Dorna MIDI 1");
}

TEST (HostTest, TheFixedHuiButtonsFollowTheCurrentSlotsMode)
{
    test::ScratchCore scratch;
    auto& host = scratch.host();
    auto tree = host.getCurrentMap();
    tree.getChild (0).setProperty (Tags::current, CtlMode::proTools, nullptr);
    tree.getChild (1).setProperty (Tags::current, CtlMode::logic, nullptr);

    host.setSlotIndex (0);
    // Control 111 counts as a fixed HUI button only while the current slot's mode is proTools.
    EXPECT_TRUE (controlIsHuiFixedButton (111, host.getCtlStore().getCtlMode()));
    host.setSlotIndex (1);
    EXPECT_FALSE (controlIsHuiFixedButton (111, host.getCtlStore().getCtlMode()));
}
