/*
 * Tests the helpers that turn MIDI port names into device choices. Pure cases cover port numbers,
 * Windows MIDIOUT/MIDIIN twins, picking a target port, the name filter, firmware-mode ports and
 * version digits. Fixture cases publish named ports on the virtual backend and check listing,
 * mapping shown names back, counting and finding. Each fixture test starts with no ports,
 * publishes them in list order through ports(), and the expected lists follow that order.
 */
#include "device/DeviceNames.h"
#include "ports/MidiPortsVirtual.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::ports::VirtualPorts;

namespace
{
// A port list on the virtual ports, names as given (output and input alike unless said otherwise).
class DeviceNames : public ::testing::Test
{
protected:
    // Switching midiPorts to the virtual backend must come first, because ports() publishes
    // through vp.
    void SetUp() override { vp = midiPorts.useVirtualPorts(); }
    // Dropping the handles ends the test's ports; the mapping test clears published mid-test so
    // that its ports are no longer found.
    void TearDown() override { published.clear(); }

    // Each name is published with a null second argument and the given direction. The handle is
    // kept in published, so the port lasts until the list is cleared.
    void ports (std::initializer_list<const char*> names, VirtualPorts::Direction d = VirtualPorts::Direction::both)
    {
        for (auto n : names)
            published.push_back (vp->publish (n, nullptr, d));
    }

    korvel::ports::MidiPorts midiPorts;
    std::shared_ptr<VirtualPorts> vp;
    // Owns every published port handle.
    std::vector<std::unique_ptr<VirtualPorts::Port>> published;
    // Default state; tests flip testMode, automaticMode or usesBootloaderTool on it to change what
    // is accepted.
    ProductState state;
};

// Builds a StringArray in argument order, so EXPECT_EQ also checks the order of the returned
// names.
juce::StringArray list (std::initializer_list<const char*> names)
{
    juce::StringArray a;
    for (auto n : names)
        a.add (n);
    return a;
}
} // namespace

// The table expects a single trailing digit to count as a port number: "DornaX9" gives 9. "Dorna
// 12", a bare name and "Dorna 4 " with a trailing blank are not port names and give 1. Windows
// names give the number after MIDIOUT or MIDIIN, in any case, yet are not port names.
TEST (DeviceNamesPure, PortNumbersInTheMacForm)
{
    const struct
    {
        const char* name;
        bool withPort;
        int number;
    } cases[] = {
        { "Dorna Port 3", true, 3 }, { "Dorna 2", true, 2 }, { "DornaX9", true, 9 }, { "Dorna 0", true, 0 },
        { "Dorna 12", false, 1 },    { "Dorna", false, 1 },  { "7", false, 1 },       { "", false, 1 },
        { "Dorna 4 ", false, 1 },
        // Windows' form: the number after MIDIOUT or MIDIIN.
        { "MIDIOUT4 (Dorna)", false, 4 }, { "MIDIIN2 (Dorna)", false, 2 }, { "midiout3 (Dorna)", false, 3 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isDevcWithPortP (c.name), c.withPort) << c.name;
        EXPECT_EQ (getPortNumOfDevc (c.name), c.number) << c.name;
    }
    // Names without the Windows prefix come back unchanged in both directions.
    EXPECT_EQ (switchDevcNameToInOrOut ("Dorna Port 4", true), "Dorna Port 4");
    EXPECT_EQ (switchDevcNameToInOrOut ("Dorna Port 4", false), "Dorna Port 4");
    // Only a MIDIOUT/MIDIIN name whose direction differs from the one asked for is switched. The
    // two-digit "MIDIOUT12" is left as it is.
    const struct { const char* name; bool toInput; const char* twin; } windowsNames[] = {
        { "MIDIOUT2 (Dorna)", true, "MIDIIN2 (Dorna)" },  { "MIDIIN4 (Dorna)", false, "MIDIOUT4 (Dorna)" },
        { "MIDIOUT2 (Dorna)", false, "MIDIOUT2 (Dorna)" }, { "MIDIIN2 (Dorna)", true, "MIDIIN2 (Dorna)" },
        { "Dorna", true, "Dorna" },                        { "MIDIOUT12 (Dorna)", true, "MIDIOUT12 (Dorna)" },
    };
    for (const auto& c : windowsNames)
        EXPECT_EQ (switchDevcNameToInOrOut (c.name, c.toInput), c.twin) << c.name;
}

// Among the device's names the highest trailing number wins, so "Dorna Port 3" beats "Dorna Port
// 2". On a tie the earlier name is kept, as with "Dorna A 2".
TEST (DeviceNamesPure, TheTargetPortIsTheDevicesHighestNumberedOne)
{
    const auto dorna = 2054;
    EXPECT_EQ (targetPortWithHighestNumber (list ({ "Dorna", "Dorna Port 3", "Other 9", "Dorna Port 2" }), dorna, false), "Dorna Port 3");
    EXPECT_EQ (targetPortWithHighestNumber (list ({ "Dorna A 2", "Dorna B 2" }), dorna, false), "Dorna A 2");
    EXPECT_EQ (targetPortWithHighestNumber (list ({ "Dorna Port 1", "Dorna Port 2", "Dorna Port 3", "Dorna Port 4" }), dorna, true), "Dorna Port 4");
    // No Dorna: the last generic port of the maker with fallback, else nothing.
    const auto generic = list ({ "ARVIX Midi 1", "Synth", "arvix usb midi 2", "Microsoft GS" });
    // With fallback on, the maker's generic ports match regardless of case, and the later one,
    // "arvix usb midi 2", is returned.
    EXPECT_EQ (targetPortWithHighestNumber (generic, dorna, true), "arvix usb midi 2");
    EXPECT_EQ (targetPortWithHighestNumber (generic, dorna, false), "");
    // A device port wins over the generic ones even when they come later.
    EXPECT_EQ (targetPortWithHighestNumber (list ({ "Dorna", "ARVIX Midi 1" }), dorna, true), "Dorna");
    EXPECT_EQ (targetPortWithHighestNumber ({}, dorna, true), "");

    const ProductState state;
    // The first listed name for the id is returned, so "Dorna 2" comes before "Dorna". With no
    // match the result is empty.
    EXPECT_EQ (firstTargetNameByPid (dorna, list ({ "Synth", "Dorna 2", "Dorna" }), state), "Dorna 2");
    EXPECT_EQ (firstTargetNameByPid (dorna, list ({ "Synth" }), state), "");
    EXPECT_EQ (firstTargetNameByPid (2000, list ({ "Dorna", "Synth" }), state), "Synth");
}

// Rows combine application, unfiltered and toolMode. Tool mode refuses one-word names unless
// unfiltered is set. Firmware ports pass in application mode only when unfiltered. Microsoft GS
// and lower-case midiin names are refused either way. Outside application mode, only firmware
// ports pass.
TEST (DeviceNamesPure, PortFilter)
{
    const struct
    {
        const char* name;
        bool application, unfiltered, toolMode, expected;
    } cases[] = {
        { "Dorna Port 1", true, false, false, true },
        { "Dorna", true, false, false, true },
        { "Dorna", true, false, true, false }, // one word refused in tool mode
        { "Dorna", true, true, true, true },
        { "MIDIOUT2 (Dorna)", true, false, true, true },
        { "midiin3 (Dorna)", true, false, false, false },
        { "Arvix firmware upgrade", true, false, false, false },
        { "Arvix firmware upgrade", true, true, false, true },
        { "Microsoft GS Wavetable Synth", true, true, false, false },
        { "Microsoft GS Wavetable Synth", true, false, false, false },
        { "x microsoft", true, false, true, false },
        { "Dorna ", true, false, true, false }, // a trailing blank is not a second word
        // Not in application mode: only firmware-mode ports.
        { "ARVIX firmware upgrade 2", false, false, false, true },
        { "Dorna Port 1", false, true, false, false },
    };
    const ProductState state;
    for (const auto& c : cases)
        EXPECT_EQ (DeviceHelpers::validDeviceName (c.name, c.application, c.unfiltered, c.toolMode, state), c.expected) << c.name;
}

TEST (DeviceNamesPure, FirmwareModePortsAndVersions)
{
    ProductState state;
    // The firmware phrase matches in any letter case.
    EXPECT_TRUE (isFirmwareModePort ("arvix FIRMWARE upgrade", state));
    EXPECT_FALSE (isFirmwareModePort ("ARVIX Midi 1", state));
    state.testMode = true; // test mode accepts the maker's generic ports, unless automatic
    // Surrounding blanks are ignored, so a generic maker port is accepted in test mode, but not
    // once automatic mode is on.
    EXPECT_TRUE (isFirmwareModePort ("  ARVIX Midi 1 ", state));
    EXPECT_FALSE (isFirmwareModePort ("Dorna Port 1", state));
    state.automaticMode = true;
    EXPECT_FALSE (isFirmwareModePort ("ARVIX Midi 1", state));
    EXPECT_TRUE (isFirmwareModePort ("Arvix firmware upgrade", state));

    // Any name containing the firmware phrase, in any case and with text around it, is shown under
    // one fixed name.
    EXPECT_EQ (DeviceHelpers::shownPortName ("xx ARVIX Firmware Upgrade yy"), "Arvix firmware upgrade manager");
    EXPECT_EQ (DeviceHelpers::shownPortName ("Dorna"), "Dorna");

    // The digit just before the first dot is the main version, so "dorna_v13.0" gives 3. No digit
    // before the dot, or no dot at all, gives 0.
    EXPECT_EQ (getDevcMainVersion ("fw 2.1.3"), 2);
    EXPECT_EQ (getDevcMainVersion ("dorna_v13.0"), 3);
    EXPECT_EQ (getDevcMainVersion ("v.1"), 0);
    EXPECT_EQ (getDevcMainVersion (".1"), 0);
    EXPECT_EQ (getDevcMainVersion ("no dot"), 0);
}

TEST_F (DeviceNames, ListsWithoutDuplicatesBlanksAndRefusedNames)
{
    // The blank names and the repeated "Dorna Port 1" never appear in the results below. "Only
    // out" is published in one direction only.
    ports ({ "Dorna Port 1", "", "   ", "Dorna Port 1", "Microsoft GS", "Arvix firmware upgrade", "Synth" });
    ports ({ "Only out" }, VirtualPorts::Direction::hostOutput);

    // With the second flag set, the output-only port joins the list. With the fourth flag set, the
    // firmware port is kept.
    EXPECT_EQ (DeviceHelpers::getFilteredPortNames (midiPorts, true, true, true, state),
               list ({ "Dorna Port 1", "Arvix firmware upgrade", "Synth", "Only out" }));
    EXPECT_EQ (DeviceHelpers::getFilteredPortNames (midiPorts, false, true, false, state), list ({ "Dorna Port 1", "Synth" }));
    state.usesBootloaderTool = true; // tool mode: one-word names go
    EXPECT_EQ (DeviceHelpers::getFilteredPortNames (midiPorts, false, true, false, state), list ({ "Dorna Port 1" }));
    EXPECT_EQ (DeviceHelpers::getFilteredPortNames (midiPorts, true, true, false, state), list ({ "Dorna Port 1", "Only out" }));
    state.usesBootloaderTool = false;
    EXPECT_EQ (DeviceHelpers::getFilteredPortNames (midiPorts, true, true, false, state), list ({ "Dorna Port 1", "Synth", "Only out" }));
    // Clearing the third flag leaves only the firmware port, like the filter outside application
    // mode.
    EXPECT_EQ (DeviceHelpers::getFilteredPortNames (midiPorts, true, false, true, state), list ({ "Arvix firmware upgrade" }));
    EXPECT_EQ (DeviceHelpers::getDeviceNames (midiPorts, true, true, true, state),
               list ({ "Dorna Port 1", "Arvix firmware upgrade manager", "Synth", "Only out" }));

    // The third flag of getIapDeviceNames drops the firmware port.
    EXPECT_EQ (DeviceHelpers::getIapDeviceNames (midiPorts, true, true, state), list ({ "Dorna Port 1", "Synth", "Only out" }));
    EXPECT_EQ (DeviceHelpers::getIapDeviceNames (midiPorts, true, false, state),
               list ({ "Dorna Port 1", "Arvix firmware upgrade", "Synth", "Only out" }));
}

TEST_F (DeviceNames, ShownFirmwareNamesMapBackToTheFirstFirmwarePort)
{
    ports ({ "Synth", "Arvix firmware upgrade A", "Arvix firmware upgrade B" });
    const auto shown = DeviceHelpers::getDeviceNames (midiPorts, true, true, true, state);
    // Both firmware ports are shown under the same name, so the shown list alone cannot tell them
    // apart.
    ASSERT_EQ (shown, list ({ "Synth", "Arvix firmware upgrade manager", "Arvix firmware upgrade manager" }));
    // A shared shown name maps back to the first firmware port published.
    EXPECT_EQ (DeviceHelpers::portNameForShown (midiPorts, shown[1], state), "Arvix firmware upgrade A");
    EXPECT_EQ (DeviceHelpers::portNameForShown (midiPorts, "Synth", state), "Synth");
    // A firmware name that is not shown any more gives nothing.
    published.clear();
    EXPECT_EQ (DeviceHelpers::portNameForShown (midiPorts, "Arvix firmware upgrade manager", state), "");
}

TEST_F (DeviceNames, CountingAndFinding)
{
    ports ({ "Synth", "Dorna Port 1", "Dorna Port 1", "Dorna Port 2", "Dorna Port 3", "Dorna Port 4", "Other Dorna" });
    ports ({ "Second Dorna 1" }, VirtualPorts::Direction::hostInput);

    // The match is a case-sensitive name prefix, and duplicates are counted: four port names plus
    // the repeated one gives 5.
    EXPECT_EQ (numberForDevice (midiPorts, "Dorna Port", true), 5); // duplicates counted
    EXPECT_EQ (numberForDevice (midiPorts, "dorna", true), 0);      // case-sensitive
    // The port published as hostInput is counted only when the last flag is false.
    EXPECT_EQ (numberForDevice (midiPorts, "Second", false), 1);
    EXPECT_EQ (numberForDevice (midiPorts, "Second", true), 0);

    // Indexes count the list without the duplicate: Synth 0, "Dorna Port 1" 1, "Dorna Port 2" 2.
    EXPECT_EQ (indexForFirstDevice (midiPorts, "Dorna Port 2", true, state), 2); // positions without the duplicate
    EXPECT_EQ (indexForFirstDevice (midiPorts, "Dorna", true, state), 1);
    EXPECT_EQ (indexForFirstDevice (midiPorts, "nothing", true, state), -1);

    // Physical devices: first ports only ("... 1" or no number).
    EXPECT_EQ (countTargetDevices (midiPorts, 2054, state), 2);
    EXPECT_EQ (countTargetDevices (midiPorts, 2000, state), 1);
}

TEST_F (DeviceNames, NothingListedWhenThereAreNoPorts)
{
    EXPECT_TRUE (DeviceHelpers::getDeviceNames (midiPorts, true, true, true, state).isEmpty());
    EXPECT_EQ (countTargetDevices (midiPorts, 2054, state), 0);
    // An empty name matches nothing, giving -1 and 0, not every port.
    EXPECT_EQ (indexForFirstDevice (midiPorts, "", true, state), -1);
    EXPECT_EQ (numberForDevice (midiPorts, "", false), 0);
}
