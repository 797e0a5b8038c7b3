/*
 * Tests the encode, send and ports commands of korvel-cli against a mapping file. SetUp builds
 * that file from the default CtlStore tree with a few edits. The encode test splits the .syx
 * output into messages and checks them against encodeSlot and digestForSlot, run here on the same
 * tree. Send runs against the simulated Dorna, selected with --virtual, with optional --sim-fault
 * specs that should end in their own verdicts. Refusals are checked by exit status: 2 for usage
 * errors and 1 for failures.
 */
#include "link/Digest.h"
#include "link/LinkConstants.h"
#include "link/MappingEncoder.h"
#include "model/CtlStore.h"
#include "sim/SimDorna.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>

// korvel-cli encode, send and ports, run as the built program.
namespace
{
// The port the simulated Dorna speaks on, named as this system names it.
const juce::String dornaPort = korvel::sim::SimDorna::configPortNameFor();
using namespace korvel;

// Splits a .syx file into its messages, F0 … F7 each.
std::vector<std::vector<uint8_t>> messagesOf (const juce::MemoryBlock& data)
{
    // A new message starts at each 0xF0 and 0xF7 splits nothing, so bytes before the first F0 are
    // dropped and bytes after an F7 join the previous message.
    std::vector<std::vector<uint8_t>> messages;
    const auto* b = static_cast<const uint8_t*> (data.getData());
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        if (b[i] == 0xF0)
            messages.emplace_back();
        if (! messages.empty())
            messages.back().push_back (b[i]);
    }
    return messages;
}

class CliLink : public korvel::test::CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // Slots in a Mackie mode, the HUI mode and no mode at all, with a few edits.
        tree = CtlStore().getState();
        CtlStore store (tree);
        store.getSlot (0).setProperty (Tags::current, 6, nullptr);
        store.getSlot (1).setProperty (Tags::current, 3, nullptr);
        auto knob = store.getControlOfSlot (37, 0);
        knob.setProperty (Tags::valueType, "midi", nullptr);
        knob.setProperty (Tags::type, "cc", nullptr);
        knob.setProperty (Tags::chan, 9, nullptr);
        knob.setProperty (Tags::value, 74, nullptr);
        store.getControlOfSlot (130, 0).setProperty (Tags::name, "Tape Stop", nullptr);
        // Slot 0's daw3 value is later passed to encodeSlot, so the encoding in the test follows
        // the same edit.
        store.getSlot (0).setProperty (Tags::daw3, 1, nullptr);
        mapping = folder.getChildFile ("mine.korvel");
        // ASSERT, so no test runs with a mapping file that was never written.
        ASSERT_TRUE (tree.createXml()->writeTo (mapping));
    }


    // Kept so the tests can re-encode the same state and compare it with the command's output.
    juce::ValueTree tree;
    juce::File mapping;
};
} // namespace

TEST_F (CliLink, EncodeWritesDataTextsAndDigestStoreOfTheSlot)
{
    // Slot 2 has no DAW, and nothing the device would take.
    EXPECT_EQ (run ({ "encode", mapping.getFileName(), "--slot", "2", "--out", "slot2.syx" }).exitCode, 1);
    for (int slot : { 0, 1 })
    {
        // Labels any failure in this pass with the slot number.
        SCOPED_TRACE (slot);
        const auto out = folder.getChildFile ("slot" + juce::String (slot) + ".syx");
        const auto r = run ({ "encode", mapping.getFileName(), "--slot", juce::String (slot), "--out", out.getFileName() });
        ASSERT_EQ (r.exitCode, 0) << r.err;

        CtlStore store (tree);
        const int mode = store.getModeOfSlot (slot);
        // Fresh buffers: a zeroed block of mappingBlockBytes, and numOfLcdTexts empty entries for
        // encodeSlot to overwrite.
        SlotRecords records {};
        std::vector<uint8_t> block ((size_t) mappingBlockBytes, 0);
        juce::StringArray texts;
        for (int i = 0; i < numOfLcdTexts; ++i)
            texts.add (nilLcdEntry());
        const auto node = store.getSlot (slot);
        encodeSlot (store, slot, { (int) node.getProperty (Tags::daw1), (int) node.getProperty (Tags::daw2), (int) node.getProperty (Tags::daw3) },
                    { records, block, texts });
        // The same digest must appear in stdout and in the final message.
        const int digest = digestForSlot (block, texts);
        EXPECT_EQ (r.out.trim(), "slot " + juce::String (slot) + " mode " + juce::String (mode) + " digest " + juce::String (digest));

        juce::MemoryBlock syx;
        ASSERT_TRUE (out.loadFileAsData (syx));
        const auto messages = messagesOf (syx);
        ASSERT_EQ (messages.size(), 12u);

        std::vector<uint8_t> data, textBytes;
        for (size_t i = 0; i < messages.size(); ++i)
        {
            const auto& m = messages[i];
            // The first six messages carry the block, the next five the texts, and the last the
            // digest. Each payload sits between a 9-byte header and the closing F7, so the block
            // takes 5 × 320 + 208 = 1808 bytes and the texts 5 × 272 = 1360 bytes.
            const int command = i < 6 ? 0x25 : (i < 11 ? 0x26 : 0x24);
            const size_t length = i < 5 ? 330 : (i == 5 ? 218 : (i < 11 ? 282 : 9));
            ASSERT_EQ (m.size(), length) << "message " << i;
            EXPECT_EQ (m.back(), 0xF7);
            EXPECT_EQ ((std::vector<uint8_t> (m.begin(), m.begin() + 6)), (std::vector<uint8_t> { 0xF0, 0x1D, 0x03, 0x10, 0x06, (uint8_t) command }));
            // The slot fills the bits above the low five and the mode the low five; for example,
            // slot 1 in mode 3 gives 0x23. Every message but the digest uses a mode of at least 1.
            EXPECT_EQ (m[6], ((slot << 5) | (i < 11 ? juce::jmax (1, mode) : mode)));
            // Every byte between F0 and F7 must fit in 7 bits.
            for (size_t k = 1; k + 1 < m.size(); ++k)
                ASSERT_LT (m[k], 0x80) << "message " << i << " byte " << k;
            if (i < 6)
                data.insert (data.end(), m.begin() + 9, m.end() - 1);
            else if (i < 11)
                textBytes.insert (textBytes.end(), m.begin() + 9, m.end() - 1);
            else
                EXPECT_EQ (m[7], digest & 0x7F);
        }
        EXPECT_EQ (data, block);
        EXPECT_EQ (juce::String ((const char*) textBytes.data(), textBytes.size()), texts.joinIntoString (""));
    }
    // The edits are there: slot 0's layer-2 knob is CC 74 on channel 9.
    juce::MemoryBlock syx;
    folder.getChildFile ("slot0.syx").loadFileAsData (syx);
    // Data message 4 starts after 4 × 320 = 1280 bytes, which is 160 records of 8 bytes, so the
    // record for aid N begins at 9 + (N - 160) × 8.
    const auto first = messagesOf (syx)[4];
    const size_t record = 9 + (size_t) (cid2aid (37) - 160) * 8;
    EXPECT_EQ ((std::vector<uint8_t> (first.begin() + (long) record, first.begin() + (long) record + 4)), (std::vector<uint8_t> { 0x0B, 0x0B, 0x08, 74 }));
}

TEST_F (CliLink, SendDeliversTheSlotToTheSimulatedDorna)
{
    for (int slot : { 0, 1 })
    {
        // Each slot must pass the device's own check that the mapping block and the texts match
        // the encoding.
        const auto r = run ({ "send", mapping.getFileName(), "--slot", juce::String (slot), "--virtual" });
        EXPECT_EQ (r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE (r.out.contains ("text part 5: positive")) << r.out;
        EXPECT_TRUE (r.out.contains ("mapping block equals the encoding; texts equal the encoding")) << r.out;
        EXPECT_TRUE (r.out.contains ("transfer ok")) << r.out;
        EXPECT_FALSE (r.out.contains ("malformed")) << r.out;
    }

    // Naming the port explicitly must reach the same simulated device.
    const auto named = run ({ "send", mapping.getFileName(), "--slot", "0", "--virtual", "--port", dornaPort });
    EXPECT_EQ (named.exitCode, 0) << named.out << named.err;
    EXPECT_TRUE (named.out.contains ("connected to \"" + dornaPort + "\"")) << named.out;
}

TEST_F (CliLink, RefusalsAndTheirExitStatus)
{
    const auto bad = folder.getChildFile ("bad.korvel");
    // Valid XML that is not a mapping, so loading must fail rather than parsing.
    ASSERT_TRUE (bad.replaceWithText ("<slots/>"));

    const struct { juce::StringArray args; int exitCode; const char* says; } cases[] = {
        { { "encode", "mine.korvel", "--slot", "0" }, 2, "--out" },
        { { "encode", "mine.korvel", "--slot", "3", "--out", "x.syx" }, 2, "--slot" },
        { { "encode", "mine.korvel", "--out", "x.syx" }, 2, "--slot" },
        { { "encode", "bad.korvel", "--slot", "0", "--out", "x.syx" }, 1, "Could not load mapping data" },
        { { "encode", "mine.korvel", "--slot", "0", "--out", "no/such/x.syx" }, 1, "No such file or directory" },
        { { "send", "mine.korvel", "--slot", "0" }, 1, "No device selected" },
        { { "send", "mine.korvel", "--slot", "2", "--virtual" }, 1, "no mode" },
        { { "send", "mine.korvel", "--slot", "0", "--virtual", "--port", "Nothing" }, 1, "Nothing: device does not exist" },
        { { "send", "mine.korvel", "--slot", "0", "--loud" }, 2, "--loud" },
    };
    for (const auto& c : cases)
    {
        const auto r = run (c.args);
        EXPECT_EQ (r.exitCode, c.exitCode) << c.args.joinIntoString (" ") << "\n" << r.err;
        EXPECT_TRUE (r.err.contains (c.says)) << c.args.joinIntoString (" ") << "\n" << r.err;
    }
    // No case may leave x.syx behind in the test folder.
    EXPECT_FALSE (folder.getChildFile ("x.syx").exists());
}

TEST_F (CliLink, SimulatedFaultsEndInTheirOwnVerdicts)
{
    // A fault spec may join several faults with commas, such as a delay plus a refusal.
    const struct { const char* faults; int exitCode; juce::String says; } cases[] = {
        { "silent", 1, "no answer from the device" },
        { "refuse-data:3", 1, "Failed to send data!" },
        { "refuse-text:2", 1, "Failed to send texts!" },
        // A refusal that arrives after the next part went out still fails the transfer.
        { "late:35,refuse-data:6", 1, "Failed to send data!" },
        { "late:35,refuse-text:5", 1, "Failed to send texts!" },
        { "vanish-after:2", 1, dornaPort + ": device does not exist" },
        { "late:35", 0, "" },
        { "stray", 0, "" },
        { "loud", 2, "unknown fault 'loud'" },
        { "refuse-data:7", 2, "refuse-data takes a part number 1-6" },
        // A delay out of range or not whole says the range instead of "unknown fault".
        { "late:x", 2, "late takes a delay in whole milliseconds, 0-60000" },
        { "late:1000000", 2, "late takes a delay in whole milliseconds, 0-60000" },
        { "late:1.5", 2, "late takes a delay in whole milliseconds, 0-60000" },
        { "late:-1", 2, "late takes a delay in whole milliseconds, 0-60000" },
        { "late", 2, "late takes a delay in whole milliseconds, 0-60000" },
    };
    for (const auto& c : cases)
    {
        const auto r = run ({ "send", mapping.getFileName(), "--slot", "0", "--virtual", "--sim-fault", c.faults });
        EXPECT_EQ (r.exitCode, c.exitCode) << c.faults << "\n" << r.out << r.err;
        EXPECT_TRUE (r.err.contains (c.says)) << c.faults << "\n" << r.err;
        // A passing case's empty message matches any stderr, so success is proved by "transfer ok"
        // instead.
        if (c.exitCode == 0)
        {
            EXPECT_TRUE (r.out.contains ("transfer ok")) << r.out;
        }
    }

    EXPECT_TRUE (run ({ "--help" }).out.contains ("late:MS (answers MS whole milliseconds late, 0-60000)"));

    // Without --virtual, --sim-fault is a usage error.
    const auto without = run ({ "send", mapping.getFileName(), "--slot", "0", "--sim-fault", "silent" });
    EXPECT_EQ (without.exitCode, 2);
    EXPECT_TRUE (without.err.contains ("--sim-fault goes with --virtual")) << without.err;
}

TEST_F (CliLink, PortsListTheSimulatedDorna)
{
    const auto r = run ({ "ports", "--virtual" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    // The simulated Dorna is listed by its quoted port name along with its product number.
    EXPECT_TRUE (r.out.contains ("\"" + dornaPort + "\"  product 2054 (")) << r.out;
    EXPECT_TRUE (r.out.contains ("port 4")) << r.out;
    EXPECT_TRUE (r.out.contains ("The Dorna's port: \"" + dornaPort + "\"")) << r.out;
}
