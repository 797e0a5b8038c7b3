/*
 * Checks that a slot's SysEx survives a round trip: encoding a tree, decoding against the factory
 * mapping of a chosen host platform, importing into another tree and encoding again must give the
 * same bytes. The fixture builds trees that hold only the slot and mode under test, copied from a
 * factory tree built once per host. roundTrip runs the validator on the imported mode before
 * re-encoding it. The cases cover every factory mode on two platforms, shortcuts written on
 * another host, hand-edited controls of each kind, seeded random mappings, and whether the decoded
 * values mean what was set.
 */
#include "link/SlotSysexDecoder.h"
#include "link/SysexImport.h"
#include "model/HostPlatform.h"
#include "model/MappingValidator.h"
#include "support/RandomMappings.h"
#include "support/SysexFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

// encode -> decode -> import -> encode gives the same bytes, and a factory slot comes back as the
// factory mapping itself.
namespace
{
class SysexRoundTrip : public ::testing::Test
{
protected:
    // The factory tree with `slot` in `mode`, as far as encoding that slot reads it: the other modes
    // and slots are empty, which keeps copying cheap. Made from a factory tree built once a test.
    juce::ValueTree treeWithMode (int slot, int mode)
    {
        // factory is built on first use for the current host. Tests that change host reset it to
        // {} so the next call builds it again.
        if (! factory.isValid())
            factory = CtlStore (host).getState();
        juce::ValueTree tree (Tags::slots);
        // Tree-wide and slot-wide properties always come from the factory, even for slots whose
        // modes stay empty.
        tree.copyPropertiesFrom (factory, nullptr);
        for (int s = 0; s < 3; ++s)
        {
            juce::ValueTree slotNode (Tags::slot);
            slotNode.copyPropertiesFrom (factory.getChild (s), nullptr);
            for (int m = 1; m <= modeCount; ++m)
                slotNode.appendChild (s == slot && m == mode ? factory.getChild (s).getChild (m - 1).createCopy() : juce::ValueTree (Tags::mode), nullptr);
            tree.appendChild (slotNode, nullptr);
        }
        // current is set even for mode 0, which roundTrip uses to get a target slot with no mode
        // filled in.
        tree.getChild (slot).setProperty (Tags::current, mode, nullptr);
        return tree;
    }

    // The slot's SysEx, decoded and imported into slot `into` of another tree (the factory's), and
    // encoded again.
    juce::MemoryBlock roundTrip (const juce::MemoryBlock& syx, int into)
    {
        // host is passed so decoding compares against the factory mapping of the platform the tree
        // was built for.
        const auto decoding = decodeSlotSysex (syx, 2054, host);
        EXPECT_TRUE (decoding.result.wasOk()) << decoding.result.getErrorMessage();
        // A failed decode yields an empty block, which then fails the caller's byte comparison as
        // well.
        if (decoding.result.failed())
            return {};
        // Every mode of the target slot is empty, so what the import writes is all the encoder
        // reads back.
        auto target = treeWithMode (into, 0);
        applyDecodedSlot (target, into, decoding.decoded, nullptr);
        const int mode = decoding.decoded.mode;
        // Validating first tells a mapping the import made invalid apart from one that only
        // encodes differently.
        EXPECT_TRUE (validateModeNode (target.getChild (into).getChild (mode - 1), into, mode).wasOk());
        return sysexOf (target, into);
    }

    // The platform the factory tree and the decoder's factory mapping are made for.
    HostPlatform host = runningPlatform();
    juce::ValueTree factory;

    static juce::String xmlOf (const juce::ValueTree& node) { return node.createXml()->toString(); }
};
} // namespace

TEST_F (SysexRoundTrip, EveryFactoryModeComesBackAsTheFactoryMapping)
{
    // The whole loop runs once per platform, each with its own factory tree.
    for (auto platform : { HostPlatform::linuxOS, HostPlatform::macOS })
    {
        host = platform;
        // Drops the previous platform's factory so treeWithMode builds one for this host.
        factory = {};
        for (int mode = 1; mode <= modeCount; ++mode)
        {
            // mode % 3 spreads the modes over slots 0, 1 and 2.
            const int slot = mode % 3;
            auto tree = treeWithMode (slot, mode);
            const auto syx = sysexOf (tree, slot);
            const auto decoding = decodeSlotSysex (syx, 2054, host);
            ASSERT_TRUE (decoding.result.wasOk()) << "mode " << mode << ": " << decoding.result.getErrorMessage();
            EXPECT_EQ (decoding.decoded.slot, slot);
            EXPECT_EQ ((int) decoding.decoded.mode, mode);
            // The decoded digest must equal the one the encoder computes for the same tree and
            // slot.
            EXPECT_EQ (decoding.decoded.digest, encodeSlotSysex (CtlStore (tree), slot).digest);
            // Compared as XML, the decoded mode node must match the factory's mode node property
            // for property.
            EXPECT_EQ (xmlOf (decoding.decoded.modeNode), xmlOf (tree.getChild (slot).getChild (mode - 1))) << "mode " << mode;
            EXPECT_TRUE (files::sameBytes (roundTrip (syx, slot), syx)) << "mode " << mode;
        }
    }
}

// Made on a Mac, read elsewhere: the Cmd shortcuts differ from this host's factory and still come back.
TEST_F (SysexRoundTrip, AnotherHostsFactoryShortcutsComeBack)
{
    // The bytes are encoded against the macOS factory, then decoded and re-encoded against the
    // Linux one; they must still come back unchanged.
    host = HostPlatform::macOS;
    const auto syx = sysexOf (treeWithMode (0, 1), 0);
    host = HostPlatform::linuxOS;
    // The reset makes roundTrip's target tree use the Linux factory.
    factory = {};
    EXPECT_TRUE (files::sameBytes (roundTrip (syx, 0), syx));
}

TEST_F (SysexRoundTrip, EditedSlotsOfEveryKind)
{
    struct Case
    {
        const char* what;
        int mode;
        std::function<void (juce::ValueTree)> edit; // on the mode node
    };
    // set calls clearProps on control cid (child cid - 1) and then sets only the listed
    // properties. ValueTree copies share their node, so the change reaches the tree.
    const auto set = [] (juce::ValueTree modeNode, int cid, std::initializer_list<std::pair<juce::Identifier, juce::var>> props) {
        auto ctl = modeNode.getChild (cid - 1);
        clearProps (ctl);
        for (const auto& [id, v] : props)
            ctl.setProperty (id, v, nullptr);
    };
    const std::vector<Case> cases {
        { "CCs on knobs, numerical and incremental", 2, [&] (juce::ValueTree m) {
              set (m, 3, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 2 }, { Tags::value, 17 }, { Tags::rotate, 1 } });
              set (m, 38, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 16 }, { Tags::value, 127 }, { Tags::rotate, 2 } });
          } },
        { "notes on buttons and LCD buttons, with and without names", 1, [&] (juce::ValueTree m) {
              set (m, 10, { { Tags::valueType, "midi" }, { Tags::type, "note" }, { Tags::chan, 1 }, { Tags::value, 60 } });
              set (m, 101, { { Tags::valueType, "midi" }, { Tags::type, "note" }, { Tags::chan, 1 }, { Tags::value, 60 } });
              set (m, 102, { { Tags::valueType, "midi" }, { Tags::type, "note" }, { Tags::chan, 3 }, { Tags::value, 61 }, { Tags::name, "My Note" }, { Tags::usesOwnName, 1 } });
              set (m, 103, { { Tags::valueType, "midi" }, { Tags::type, "program" }, { Tags::chan, 4 }, { Tags::value, 9 } });
              set (m, 104, { { Tags::valueType, "midi" }, { Tags::type, "pitch" }, { Tags::chan, 5 }, { Tags::value, 0 } });
              set (m, 105, { { Tags::valueType, "midi" }, { Tags::type, "null" }, { Tags::chan, 1 }, { Tags::value, 0 } });
          } },
        { "hotkeys of one to three combinations, named and not", 1, [&] (juce::ValueTree m) {
              set (m, 149, { { Tags::valueType, "hotkey" }, { Tags::ctrl, 1 }, { Tags::key, 6 }, { Tags::keyName, "C" } });
              set (m, 150, { { Tags::valueType, "hotkey" }, { Tags::cmd, 1 }, { Tags::shift, 1 }, { Tags::key, 75 }, { Tags::keyName, "PageUp" },
                             { Tags::ctrl2, 1 }, { Tags::key2, 6 }, { Tags::keyName2, "C" }, { Tags::alt3, 1 }, { Tags::key3, 41 }, { Tags::keyName3, "escape" } });
              set (m, 151, { { Tags::valueType, "hotkey" }, { Tags::key, 75 }, { Tags::keyName, "page up" } });
              set (m, 152, { { Tags::valueType, "hotkey" }, { Tags::ctrl, 1 }, { Tags::alt, 1 }, { Tags::shift, 1 }, { Tags::cmd, 1 }, { Tags::key, 4 },
                             { Tags::keyName, "A" }, { Tags::name, "All Four" }, { Tags::usesOwnName, 1 } });
              set (m, 1, { { Tags::valueType, "hotkey" }, { Tags::alt, 1 }, { Tags::key, 30 }, { Tags::keyName, "1" } });
          } },
        { "functions and mouse wheels", 5, [&] (juce::ValueTree m) {
              set (m, 117, { { Tags::valueType, "func" }, { Tags::type, "note" }, { Tags::value, 94 }, { Tags::name, "Play" } });
              set (m, 20, { { Tags::valueType, "func" }, { Tags::value, 3 }, { Tags::name, "" } });
              set (m, 118, { { Tags::valueType, "mouse" }, { Tags::keyName, "wheel up" } });
              set (m, 119, { { Tags::valueType, "mouse" }, { Tags::keyName, "wheel down" }, { Tags::name, "Zoom" } });
              set (m, 9, { { Tags::valueType, "mouse" }, { Tags::keyName, "Wheel Up" } });
          } },
        { "HUI pairs, functions of faders and knobs, a user-defined pair, blank", 3, [&] (juce::ValueTree m) {
              set (m, 113, { { Tags::valueType, "hui" }, { Tags::value, 13 }, { Tags::name, "Save" }, { Tags::val1, 14 }, { Tags::val2, 0x43 } });
              set (m, 114, { { Tags::valueType, "hui" }, { Tags::value, 120 }, { Tags::val1, 0x1C }, { Tags::val2, 0x48 }, { Tags::name, "#1C48" } });
              set (m, 115, { { Tags::valueType, "func" }, { Tags::value, 0 } });
              set (m, 116, { { Tags::valueType, "func" }, { Tags::value, 42 }, { Tags::name, "RTZ" } });
              set (m, 19, { { Tags::valueType, "func" }, { Tags::value, 5 }, { Tags::val1, 32 }, { Tags::val2, 5 }, { Tags::name, "Volume 6" } });
              set (m, 2, { { Tags::valueType, "func" }, { Tags::value, 7 }, { Tags::val1, 64 }, { Tags::val2, 7 } });
              set (m, 10, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 1 }, { Tags::value, 15 } });
              set (m, 117, { { Tags::valueType, "hui" }, { Tags::value, 0 } });
          } },
        { "typed names of every layout", 2, [&] (juce::ValueTree m) {
              const char* names[] = { "A", " A", "AB      ", "A       B", "Paste At Origin", "Dupli- cate", "1234567890123456",
                                      "   ABCDEF ", "x y z", "       ABCDEFGHI", "\"<&'>\"", "" };
              // The names go to controls 101 onward, one each. The two controls after them get a
              // function and a CC with names of their own.
              int cid = 101;
              for (const auto* n : names)
                  set (m, cid++, { { Tags::valueType, "null" }, { Tags::name, n } });
              set (m, cid++, { { Tags::valueType, "func" }, { Tags::value, 40 }, { Tags::name, "Not Track" } });
              set (m, cid++, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 1 }, { Tags::value, 7 }, { Tags::name, "   " } });
          } },
        { "locked column groups", 4, [&] (juce::ValueTree m) {
              set (m, 149, { { Tags::valueType, "hotkey" }, { Tags::cmd, 1 }, { Tags::key, 22 }, { Tags::keyName, "S" }, { Tags::name, "Save" } });
              RandomMappings::lock (m, 149, 4);
              set (m, 102, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 9 }, { Tags::value, 99 } });
              RandomMappings::lock (m, 102, 4);
          } },
        { "locks in the HUI mode leave the fixed buttons alone", 3, [&] (juce::ValueTree m) {
              set (m, 127, { { Tags::valueType, "hui" }, { Tags::value, 2 }, { Tags::name, "Play" } });
              RandomMappings::lock (m, 127, 3);
          } },
        { "never-set and cleared controls", 6, [&] (juce::ValueTree m) {
              set (m, 149, {});
              // After clearing control 149, its valueType is set to "nil" directly, beside control
              // 150 cleared with a name and control 207 with none.
              m.getChild (148).setProperty (Tags::valueType, "nil", nullptr);
              set (m, 150, { { Tags::valueType, "null" }, { Tags::name, "Gone" } });
              set (m, 207, { { Tags::valueType, "null" } });
          } },
    };

    // Every case runs in all three slots, on a fresh tree each time.
    for (const auto& c : cases)
        for (int slot = 0; slot < 3; ++slot)
        {
            auto tree = treeWithMode (slot, c.mode);
            // The mode node goes to edit by value; it is the same node, so the edit lands in tree.
            c.edit (tree.getChild (slot).getChild (c.mode - 1));
            // Only valid edits are round-tripped; an invalid case stops the test with the
            // validator's reason.
            const auto valid = validateModeNode (tree.getChild (slot).getChild (c.mode - 1), slot, c.mode);
            ASSERT_TRUE (valid.wasOk()) << c.what << ": " << valid.getErrorMessage();
            const auto syx = sysexOf (tree, slot);
            EXPECT_TRUE (files::sameBytes (roundTrip (syx, slot), syx)) << c.what << ", slot " << slot;
        }
}

TEST_F (SysexRoundTrip, RandomValidSlotsInEveryMode)
{
    // There are 144 seeds. mode = 1 + (seed - 1) % modeCount cycles through the modes and slot =
    // seed % 3 cycles through the slots, so seed 1 gives mode 1 in slot 1.
    for (int seed = 1; seed <= 144; ++seed)
    {
        RandomMappings random (seed);
        const int mode = 1 + (seed - 1) % modeCount, slot = seed % 3;
        auto tree = treeWithMode (slot, mode);
        auto slotNode = tree.getChild (slot);
        for (int i = 0; i < 3; ++i)
            slotNode.setProperty (Tags::daw (i), i == slot ? 1 : random.random.nextInt (2), nullptr);
        // mapSome fills controls of this mode as the seed dictates. The validator then has to
        // accept the result before it is encoded.
        random.mapSome (slotNode.getChild (mode - 1), mode);
        const auto valid = validateModeNode (slotNode.getChild (mode - 1), slot, mode);
        ASSERT_TRUE (valid.wasOk()) << "seed " << seed << ": " << valid.getErrorMessage();

        const auto syx = sysexOf (tree, slot);
        EXPECT_TRUE (files::sameBytes (roundTrip (syx, slot), syx)) << "seed " << seed << ", mode " << mode;
    }
}

// What the messages carry comes back as it was meant, not only as bytes that agree.
TEST_F (SysexRoundTrip, DecodedMappingsSayWhatWasSet)
{
    // Slot 1, mode 2. Child 2 is control 3 and child 148 is control 149.
    auto tree = treeWithMode (1, 2);
    auto modeNode = tree.getChild (1).getChild (1);
    auto knob = modeNode.getChild (2);
    knob.setProperty (Tags::chan, 2, nullptr);
    knob.setProperty (Tags::value, 17, nullptr);
    knob.setProperty (Tags::rotate, 2, nullptr);
    auto lcd = modeNode.getChild (148);
    clearProps (lcd);
    lcd.setProperty (Tags::valueType, "hotkey", nullptr);
    lcd.setProperty (Tags::ctrl, 1, nullptr);
    lcd.setProperty (Tags::key, 6, nullptr);
    lcd.setProperty (Tags::keyName, "C", nullptr);
    lcd.setProperty (Tags::name, "", nullptr);
    // Control 149 owns a lock group. The check below expects buttons 101, 117, 133, 149 and 165,
    // each 16 apart.
    RandomMappings::lock (modeNode, 149, 2);
    tree.getChild (1).setProperty (Tags::daw1, 1, nullptr);

    const auto decoding = decodeSlotSysex (sysexOf (tree, 1));
    ASSERT_TRUE (decoding.result.wasOk()) << decoding.result.getErrorMessage();
    const auto& d = decoding.decoded;
    EXPECT_EQ (d.sendFlags, (SendFlags { 1, 1, 0 }));
    const auto k = d.modeNode.getChild (2);
    EXPECT_EQ (k.getProperty (Tags::valueType).toString(), "midi");
    EXPECT_EQ (k.getProperty (Tags::type).toString(), "cc");
    EXPECT_EQ ((int) k.getProperty (Tags::chan), 2);
    EXPECT_EQ ((int) k.getProperty (Tags::value), 17);
    EXPECT_EQ ((int) k.getProperty (Tags::rotate), 2);
    // A lock is not carried: each button of the group comes back with the owner's mapping, unlocked.
    for (int cid : { 101, 117, 133, 149, 165 })
    {
        // cid - 1 turns the control number back into its child index.
        const auto follower = d.modeNode.getChild (cid - 1);
        EXPECT_EQ (follower.getProperty (Tags::valueType).toString(), "hotkey") << cid;
        EXPECT_EQ ((int) follower.getProperty (Tags::key), 6) << cid;
        EXPECT_EQ ((int) follower.getProperty (Tags::ctrl), 1) << cid;
        EXPECT_EQ (follower.getProperty (Tags::keyName).toString(), "C") << cid;
        // Every button has lockBy 0, the owner included.
        EXPECT_EQ ((int) follower.getProperty (Tags::lockBy), 0) << cid;
    }
}
