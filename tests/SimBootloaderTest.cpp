/*
 * Drives the simulated Dorna from a firmware-upgrade request into its simulated bootloader and
 * back out through a reset, using the FirmwareTest fixture's ports and session for product 2054.
 * The port handler sends the prefix and the request on the configuration port; once the bootloader
 * is entered the device's ports are gone and the session's tool gets answers. A fault then shows a
 * reset being handled while the ports stay away.
 */
#include "support/FirmwareTestSupport.h"
#include "support/MessagePump.h"

#include "firmware/MidiFirmwareHandler.h"
#include "firmware/MidiProtocol.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"

using namespace korvel;
using korvel::sim::SimDorna;
using korvel::sim::SimDornaBootloader;

using SimBootloader = korvel::test::FirmwareTest;

TEST_F (SimBootloader, TheDornaAnswersTheRequestAndComesBackAfterAReset)
{
    SimDorna dorna (ports);
    SimDornaBootloader boot (dorna);
    ASSERT_TRUE (boot.isUsable());
    waitScale = 0.0;
    auto session = makeSession (2054, false, boot.toolPath());
    auto& tool = session->tool;
    EXPECT_EQ (tool.blhostRun ("keep", "524288"), -1); // nothing in a bootloader yet

    FirmwarePortHandler handler (*session);
    handler.start (dorna.configPortName());
    ASSERT_TRUE (handler.isOpen());
    handler.getOutput()->sendMessageNow (makePrefixMessage());
    handler.getOutput()->sendMessageNow (makeFirmwareUpgradeRequest (2054));
    // The switch happens asynchronously, so the test waits for it instead of checking straight
    // after sending.
    EXPECT_TRUE (korvel::test::pumpUntil ([&] { return boot.isInBootloader(); }));
    EXPECT_TRUE (session->status.hidBit);
    EXPECT_FALSE (dorna.isPluggedIn());
    EXPECT_EQ (dorna.getMalformedCount(), 0);
    handler.stop();

    // Now answered by the bootloader, and the reset brings the device's ports back.
    EXPECT_EQ (tool.blhostRun ("keep", "524288"), 1);
    EXPECT_EQ (tool.blhostRun ("reset", "524288"), 1);
    EXPECT_TRUE (korvel::test::pumpUntil ([&] { return dorna.isPluggedIn(); }));
    EXPECT_FALSE (boot.isAway());
    // The exact commands the tool ran, in order.
    EXPECT_EQ (boot.commandLog(), (juce::StringArray { "-u -- get-property 1", "-u -- get-property 1", "-u -- reset" }));

    // Left for good: once the reset has been handled, the ports are still gone.
    boot.setFault ("no-return");
    boot.enterBootloader();
    EXPECT_EQ (tool.blhostRun ("reset", "524288"), 1);
    ASSERT_TRUE (korvel::test::pumpUntil ([&] { return ! boot.isAway(); })) << "the reset was never handled";
    EXPECT_FALSE (dorna.isPluggedIn());
}
