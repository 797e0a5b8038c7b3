#pragma once

#include "model/CtlStore.h"
#include "model/DisplayTexts.h"
#include "model/FactoryTables.h"
#include "model/FuncNames.h"

// Random but valid mappings (as the validator takes them) for every kind of control and mapping:
// functions, hotkeys of up to three combinations, MIDI messages, mouse wheels, HUI pairs, cleared and
// never-set controls, typed names of any spacing, and locked column groups.
namespace korvel::test
{
class RandomMappings
{
public:
    explicit RandomMappings (juce::int64 seed) : random (seed) {}

    // Printable ASCII of 0 to 16 characters, blanks often and in runs.
    juce::String name()
    {
        if (random.nextInt (3) == 0)
            return {};
        const int length = 1 + random.nextInt (16);
        juce::String s;
        for (int i = 0; i < length; ++i)
            s << (random.nextInt (4) == 0 ? ' ' : (char) (33 + random.nextInt (94)));
        return s;
    }

    // Gives control `cid` of the mode node a random mapping.
    void map (juce::ValueTree modeNode, int cid, CtlMode mode)
    {
        auto ctl = modeNode.getChild (cid - 1);
        clearProps (ctl);
        const int kind = ctlTypeForCid (cid);
        switch (random.nextInt (8))
        {
            case 0: function (ctl, cid, mode, kind); break;
            case 1:
            case 2: hotkey (ctl); break;
            case 3:
            case 4: midi (ctl, kind); break;
            case 5: mouse (ctl); break;
            case 6: hui (ctl, mode, kind); break;
            default:
                ctl.setProperty (Tags::valueType, random.nextBool() ? "null" : "nil", nullptr);
                ctl.setProperty (Tags::name, name(), nullptr);
                break;
        }
    }

    // Locks the column group of LCD button `owner` to it, as the editor's LOCK does.
    static void lock (juce::ValueTree modeNode, int owner, CtlMode mode)
    {
        const int column = (owner - 101) % 16;
        for (int layer = 0; layer < 5; ++layer)
        {
            const int o = 101 + 16 * layer + column;
            if (! controlIsHuiFixedButton (o, mode))
                modeNode.getChild (o - 1).setProperty (Tags::lockBy, owner, nullptr);
        }
    }

    // Random mappings on about a third of the controls and a lock or two.
    void mapSome (juce::ValueTree modeNode, CtlMode mode)
    {
        for (int cid = 1; cid <= controlsPerMode; ++cid)
            if (random.nextInt (3) == 0)
                map (modeNode, cid, mode);
        for (int i = random.nextInt (3); i > 0; --i)
        {
            const int owner = 101 + random.nextInt (80);
            if (! controlIsHuiFixedButton (owner, mode))
                lock (modeNode, owner, mode);
        }
    }

    juce::Random random;

private:
    void function (juce::ValueTree ctl, int cid, CtlMode mode, int kind)
    {
        const int count = mode.isMack() ? 128 : getNumOfFuncs (mode, kind);
        const int value = random.nextInt (count);
        ctl.setProperty (Tags::valueType, "func", nullptr);
        ctl.setProperty (Tags::type, "note", nullptr);
        ctl.setProperty (Tags::value, value, nullptr);
        ctl.setProperty (Tags::name, random.nextBool() ? getNamedFuncForMidi (mode, mode.isMack() ? 9 : kind, value, 0) : name(), nullptr);
        if (! mode.isMack() && kind == CtlType::button && value == ptUserDefinedFunc)
            pair (ctl);
        juce::ignoreUnused (cid);
    }

    void hotkey (juce::ValueTree ctl)
    {
        ctl.setProperty (Tags::valueType, "hotkey", nullptr);
        const int combos = 1 + random.nextInt (3);
        for (int n = 0; n < 3; ++n)
        {
            const auto& hk = Tags::hotkey (n);
            const int key = n < combos ? random.nextInt (128) - (random.nextInt (20) == 0 ? 1 : 0) : 0;
            for (const auto* flag : { &hk.ctrl, &hk.shift, &hk.alt, &hk.cmd })
                ctl.setProperty (*flag, random.nextInt (3) == 0 ? 1 : 0, nullptr);
            ctl.setProperty (hk.key, key, nullptr);
            const auto keyName = random.nextBool() ? goodNameForUsbKeycode (key) : nameForUsbKeyCode (key);
            ctl.setProperty (hk.keyName, random.nextInt (10) == 0 ? juce::String ("Banana") : keyName, nullptr);
        }
        const auto typed = random.nextBool() ? name() : juce::String();
        ctl.setProperty (Tags::name, typed, nullptr);
        ctl.setProperty (Tags::usesOwnName, typed.isNotEmpty() ? 1 : 0, nullptr);
    }

    void midi (juce::ValueTree ctl, int kind)
    {
        ctl.setProperty (Tags::valueType, "midi", nullptr);
        ctl.setProperty (Tags::type, MsgType::slugForType (random.nextInt (5)), nullptr);
        ctl.setProperty (Tags::chan, random.nextInt (17), nullptr);
        ctl.setProperty (Tags::value, random.nextInt (128), nullptr);
        ctl.setProperty (Tags::rotate, kind == CtlType::knob ? 1 + random.nextInt (2) : random.nextInt (3), nullptr);
        const auto typed = random.nextBool() ? name() : juce::String();
        ctl.setProperty (Tags::name, typed, nullptr);
        ctl.setProperty (Tags::usesOwnName, typed.isNotEmpty() ? 1 : 0, nullptr);
    }

    void mouse (juce::ValueTree ctl)
    {
        ctl.setProperty (Tags::valueType, "mouse", nullptr);
        ctl.setProperty (Tags::keyName, random.nextBool() ? "wheel up" : "Wheel Down", nullptr);
        ctl.setProperty (Tags::name, name(), nullptr);
    }

    // The HUI mode limits "hui" on a fader or knob to its functions; everywhere else it is a button's.
    void hui (juce::ValueTree ctl, CtlMode mode, int kind)
    {
        const int value = random.nextInt (mode.isMack() ? numOfPtBtnFuncs : getNumOfFuncs (mode, kind));
        ctl.setProperty (Tags::valueType, "hui", nullptr);
        ctl.setProperty (Tags::value, value, nullptr);
        if (value == ptUserDefinedFunc)
            pair (ctl);
        ctl.setProperty (Tags::name, random.nextBool() ? PtBtnFunc()[(size_t) value] : name(), nullptr);
    }

    // A HUI zone and one of the port values the MIDI page offers, or none.
    void pair (juce::ValueTree ctl)
    {
        const bool none = random.nextInt (8) == 0;
        ctl.setProperty (Tags::val1, none ? -1 : random.nextInt (0x1D), nullptr);
        ctl.setProperty (Tags::val2, none ? -1 : (int) PtBtnV2[(size_t) random.nextInt ((int) PtBtnV2.size())], nullptr);
    }
};
} // namespace korvel::test
