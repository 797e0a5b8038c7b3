#include "link/SlotSysex.h"
#include "link/SlotSysexDecoder.h"
#include "model/CtlStore.h"

#include <benchmark/benchmark.h>

using namespace NsDorna;

namespace
{
juce::ValueTree treeWithMode (int slot, int mode)
{
    auto tree = CtlStore().getState();
    tree.getChild (slot).setProperty (Tags::current, mode, nullptr);
    return tree;
}

// Every control of the slot given another mapping than the factory's: the decoder's longest way.
juce::ValueTree editedTree (int slot, int mode)
{
    auto tree = treeWithMode (slot, mode);
    auto modeNode = tree.getChild (slot).getChild (mode - 1);
    for (int cid = 1; cid <= 214; ++cid)
    {
        auto ctl = modeNode.getChild (cid - 1);
        clearProps (ctl);
        if (controlIsLcdButton (cid))
        {
            ctl.setProperty (Tags::valueType, "hotkey", nullptr);
            ctl.setProperty (Tags::ctrl, 1, nullptr);
            ctl.setProperty (Tags::key, 4 + cid % 26, nullptr);
            ctl.setProperty (Tags::keyName, juce::String::charToString ((juce::juce_wchar) ('A' + cid % 26)), nullptr);
            ctl.setProperty (Tags::name, "Key " + juce::String (cid), nullptr);
        }
        else
        {
            ctl.setProperty (Tags::valueType, "midi", nullptr);
            ctl.setProperty (Tags::type, "cc", nullptr);
            ctl.setProperty (Tags::chan, 1 + cid % 16, nullptr);
            ctl.setProperty (Tags::value, cid % 128, nullptr);
        }
    }
    return tree;
}
} // namespace

// Decoding one slot's messages into its mode node, checks included. Argument 0: a factory slot;
// 1: a slot whose every control differs from the factory's.
static void BM_DecodeSlotSysex (benchmark::State& state)
{
    const auto tree = state.range (0) == 0 ? treeWithMode (1, 2) : editedTree (1, 2);
    auto copy = tree;
    const auto syx = encodeSlotSysex (CtlStore (copy), 1).bytes;
    for (auto _ : state)
        if (decodeSlotSysex (syx).result.failed())
            state.SkipWithError ("refused");
}
BENCHMARK (BM_DecodeSlotSysex)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
