/*
 * Runs whole firmware transfers through FirmwarePortHandler against a simulated product that
 * starts in its bootloader. Each test then checks the product's log of connect, erase, block and
 * reset steps, its flash contents and the handler's result text. The fixture builds the session,
 * the product and the handler; fresh() rebuilds the product and handler when a test needs a clean
 * device between cases. Faults switched on in the product show which failures end a transfer and
 * which are tolerated.
 */
#include "support/FirmwareTestSupport.h"

#include "firmware/FirmwareTexts.h"
#include "firmware/MidiFirmwareHandler.h"
#include "firmware/MidiProtocol.h"
#include "sim/SimMidiProduct.h"

using namespace korvel;
using korvel::sim::SimMidiProduct;
using Fault = SimMidiProduct::Fault;

namespace
{
struct ProgressLog : TransferProgress
{
    void setHeading (const juce::String& text) override { headings.add (text); }
    void setStepProgress (int step, juce::int64 done, juce::int64 total) override
    {
        // Spreads the steps over 0..1 in fifths: step 4 with done equal to total gives 0.8 + 0.2 =
        // 1.0.
        last = step / 5.0 + (double) done / (double) total * 0.2;
    }
    juce::StringArray headings;
    double last = -1;
};

// A product of the maker already in its bootloader, with the wizard's handler on its port.
class MidiTransfer : public korvel::test::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        waitScale = 0.02;
        session = makeSession (SimMidiProduct::Options().pid);
        fresh();
    }

    void fresh()
    {
        // The handler is released before the product it talks to, and the new product exists
        // before the new handler opens its port.
        handler.reset();
        product.reset();
        SimMidiProduct::Options o;
        o.startInBootloader = true;
        product = std::make_unique<SimMidiProduct> (ports, o);
        handler = std::make_unique<FirmwarePortHandler> (*session);
        handler->start (o.firmwarePortName);
        // A failed ASSERT here leaves only fresh(), not the calling test, so later checks in that
        // test still run.
        ASSERT_TRUE (handler->isOpen());
    }

    void TearDown() override
    {
        handler.reset();
        product.reset();
        session.reset();
        FirmwareTest::TearDown();
    }

    juce::Result send (size_t size)
    {
        // Each call writes a new image of the given size, opens it and runs the whole transfer,
        // reporting to the shared progress log.
        handler->openProgram (writeImage ("pell_v1.00.bin", size));
        return handler->sendProgram (progress);
    }

    int logged (const juce::String& prefix) const
    {
        int n = 0;
        for (const auto& l : product->getLog())
            n += l.startsWith (prefix) ? 1 : 0;
        return n;
    }

    std::unique_ptr<UpgradeSession> session;
    std::unique_ptr<SimMidiProduct> product;
    std::unique_ptr<FirmwarePortHandler> handler;
    ProgressLog progress;
};
} // namespace

TEST_F (MidiTransfer, WritesEveryBlockAndResets)
{
    const auto result = send (1300);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    // 1300 bytes need three 512-byte blocks, and the last one holds 276 image bytes.
    EXPECT_EQ (product->getLog(), (juce::StringArray { "connect", "erase 70", "block 0", "block 1", "block 2", "reset" }));
    EXPECT_EQ (product->violations(), 0);
    EXPECT_EQ (product->flashDigest (1300), digestForBytes (korvel::test::patternImage (1300)));
    // The last block was filled up with the fixed byte.
    const auto flash = product->flash (3 * 512);
    EXPECT_TRUE (std::all_of (flash.begin() + 1300, flash.end(), [] (uint8_t b) { return b == UpgradeWire::fillByte; }));
    EXPECT_EQ (progress.headings, (juce::StringArray { "Connecting...", "Erasing...", "Installing...", "Resetting..." }));
    EXPECT_NEAR (progress.last, 1.0, 0.01);
    // Waits for the product to finish acting on the reset before asking whether it left the
    // bootloader.
    product->waitUntilIdle();
    EXPECT_FALSE (product->isInBootloader());
}

TEST_F (MidiTransfer, ImageSizesOutsideTheLimitsAreRefusedBeforeAnythingIsSent)
{
    // 512 and 2097151 are the bounds: one byte fewer or more is refused, and the empty log shows
    // that nothing reached the product.
    EXPECT_EQ (send (511).getErrorMessage(), Texts::StrFwException);
    EXPECT_EQ (send (2097152).getErrorMessage(), Texts::StrFwException);
    EXPECT_TRUE (product->getLog().isEmpty());
    EXPECT_TRUE (send (512).wasOk());
    EXPECT_EQ (logged ("block"), 1);
}

TEST_F (MidiTransfer, DeviceFaultsEndWithTheirMessage)
{
    // blocksLogged counts the blocks the product logged before the fault: a fault at block 1
    // leaves only block 0, and a failed reset comes after all three blocks.
    const struct { Fault fault; int block; const char* message; int blocksLogged; } cases[] = {
        { Fault::silentConnect, 0, Texts::StrNoConnect, 0 },
        { Fault::eraseError, 0, Texts::StrEraseFailed, 0 }, // nothing written after a refused erase
        { Fault::programError, 1, Texts::StrNoWrite, 1 },
        { Fault::silentProgram, 1, Texts::StrNoWrite, 1 },
        { Fault::resetError, 0, Texts::StrResetFailed, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        product->setFault (c.fault, true, c.block);
        const auto result = send (1300);
        product->setFault (c.fault, false);
        product->waitUntilIdle();
        EXPECT_EQ (result.getErrorMessage(), c.message);
        EXPECT_EQ (logged ("block"), c.blocksLogged);
        const auto& s = session->status;
        EXPECT_FALSE (s.errorBit || s.connectBit || s.programBit || s.eraseBit); // flags cleared on every exit
        EXPECT_EQ (product->violations(), 0);
        // Each case gets a new product and handler, so state left by a failed transfer does not
        // carry into the next case.
        fresh();
    }
}

TEST_F (MidiTransfer, MissingAnswersToleratedWhereTheProtocolAllows)
{
    product->setFault (Fault::silentErase);
    product->setFault (Fault::silentReset);
    // A missing erase or reset reply still ends in success, and the 600 bytes (two blocks) still
    // reach flash intact.
    EXPECT_TRUE (send (600).wasOk());
    EXPECT_EQ (product->flashDigest (600), digestForBytes (korvel::test::patternImage (600)));
}

TEST_F (MidiTransfer, NoPortsNoTransfer)
{
    handler->stop();
    EXPECT_EQ (ports->numOpenInputs() + ports->numOpenOutputs(), 0);
    // With no open input, the transfer fails before anything is sent.
    EXPECT_EQ (send (600).getErrorMessage(), Texts::StrNoMidiInput);

    // An output alone is not enough, and stop() releases it too.
    FirmwarePortHandler outputOnly (*session);
    auto onlyOut = ports->publish ("Output Only", [] (const juce::MidiMessage&) {}, korvel::ports::VirtualPorts::Direction::hostOutput);
    outputOnly.start ("Output Only");
    EXPECT_EQ (ports->numOpenOutputs(), 1);
    outputOnly.openProgram (writeImage ("pell_v1.00.bin", 600));
    EXPECT_EQ (outputOnly.sendProgram (progress).getErrorMessage(), Texts::StrNoMidiInput);
    outputOnly.stop();
    EXPECT_EQ (ports->numOpenOutputs(), 0);
}

TEST_F (MidiTransfer, EscapeBeforeTheEraseLeavesTheImage)
{
    session->escapePressed = true;
    EXPECT_EQ (send (600).getErrorMessage(), Texts::StrCancelled);
    // No erase is logged, so cancelling at this point leaves flash untouched.
    EXPECT_EQ (logged ("erase"), 0);
}

TEST_F (MidiTransfer, ResetSendsEveryFirmwareModePortHome)
{
    handler->stop();
    EXPECT_TRUE (resetAllFirmwareModePorts (midiPorts, session->catalogue));
    product->waitUntilIdle();
    EXPECT_FALSE (product->isInBootloader());
    EXPECT_EQ (logged ("reset"), 1);

    EXPECT_TRUE (resetAllFirmwareModePorts (midiPorts, session->catalogue)); // none left: only the pause

    product->setFault (Fault::staysAfterReset);
    product->enterBootloader();
    // A product that stays in its bootloader after the reset makes the call return false.
    EXPECT_FALSE (resetAllFirmwareModePorts (midiPorts, session->catalogue));
}
