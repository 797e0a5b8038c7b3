/*
 * Finds the node an edit of a control writes to, and refreshes one LCD column on every layer.
 */
#include "Editor.h"

#include "surface/MappableButton.h"

namespace NsDorna
{
juce::ValueTree Editor::writeNode (int cid) const
{
    auto node = controlNode (cid);
    const int owner = node.getProperty (Tags::lockBy, MyConf::CidNil);
    return owner != MyConf::CidNil ? controlNode (owner) : node;
}

void Editor::refreshColumnGroup (int cid) const
{
    if (! controlIsLcdButton (cid))
        return;
    // cid 118 gives (118 - 101) % 16 = 1, so entries 1, 17, 33, 49 and 65 are refreshed.
    const int column = (cid - 101) % 16;
    for (int layer = 0; layer < 5; ++layer)
        if (auto* b = state.g_LcdMappable[(size_t) (column + 16 * layer)])
            b->updateText();
}
} // namespace NsDorna
