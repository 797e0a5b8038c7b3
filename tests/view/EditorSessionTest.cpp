/*
 * Checks that EditorSession takes its slot from the document tree, keeps slot, layer and track in
 * range, and tells listeners only about real changes. The fixture adds a counting listener in
 * SetUp and removes it in TearDown, so changes.count in each test is the number of notifications
 * since the test began.
 */
#include "editor/EditorSession.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
// Counts sessionChanged calls so a test can tell a real change from a refused or repeated request.
struct Changes : EditorSession::Listener
{
    void sessionChanged() override { ++count; }
    int count = 0;
};

class EditorSessionTest : public ::testing::Test
{
protected:
    test::ScratchCore scratch;
    // Declared after scratch so the document it is built on exists first.
    EditorSession session { scratch.document() };
    Changes changes;

    void SetUp() override { session.addListener (&changes); }
    void TearDown() override { session.removeListener (&changes); }
};
} // namespace

TEST_F (EditorSessionTest, TheSlotIsTheTreesAndStaysLoadable)
{
    auto tree = scratch.document().getTree();
    tree.getChild (2).setProperty (Tags::current, 7, nullptr);
    session.setSlot (2);
    // Selecting a slot writes its index into the tree's current property, while mode() reads the
    // current property of the chosen slot's child, 7 here.
    EXPECT_EQ ((int) tree.getProperty (Tags::current), 2);
    EXPECT_EQ ((int) session.mode(), 7);
    EXPECT_EQ (changes.count, 1);

    // Neither 3 nor -1 is taken, and reselecting 2 is no change, so the count stays at 1.
    for (int bad : { 3, -1 })
        session.setSlot (bad);
    session.setSlot (2); // already
    EXPECT_EQ (session.slot(), 2);
    EXPECT_EQ (changes.count, 1);
    EXPECT_FALSE (scratch.document().getUndoManager().canUndo()) << "selecting a slot is no edit";

    // The fixed HUI buttons follow the current slot's mode.
    tree.getChild (0).setProperty (Tags::current, CtlMode::proTools, nullptr);
    // Slot 0 holds proTools, where control 111 is a fixed HUI button; slot 2 holds mode 7, where
    // it is not.
    session.setSlot (0);
    EXPECT_TRUE (controlIsHuiFixedButton (111, session.mode()));
    session.setSlot (2);
    EXPECT_FALSE (controlIsHuiFixedButton (111, session.mode()));
}

TEST_F (EditorSessionTest, LayerAndTrackStayInRange)
{
    // Only 3 and 8 are accepted; layer 6, layer 0 and track 9 are refused, which leaves two
    // notifications.
    session.setLayer (3);
    session.setLayer (6);
    session.setLayer (0);
    session.setTrack (8);
    session.setTrack (9);
    EXPECT_EQ (session.layer(), 3);
    EXPECT_EQ (session.track(), 8);
    EXPECT_EQ (changes.count, 2);
}
