/*
 * Listens to the document's tree, the document, the session, the link and the optional simulation,
 * removes itself from each again on destruction, and turns every notice into one pending
 * asynchronous refresh.
 */
#include "EditorChanges.h"

namespace korvel
{
EditorChanges::EditorChanges (MappingDocument& d, EditorSession& s, DeviceLink& l, SimulatedDevice* sim, std::function<void()> r)
    : document (d), session (s), link (l), simulation (sim), refresh (std::move (r)), observed (d.getTree())
{
    observed.addListener (this);
    document.addListener (this);
    session.addListener (this);
    link.addListener (this);
    if (simulation != nullptr)
        simulation->addListener (this);
}

EditorChanges::~EditorChanges()
{
    cancelPendingUpdate();
    if (simulation != nullptr)
        simulation->removeListener (this);
    link.removeListener (this);
    session.removeListener (this);
    document.removeListener (this);
    observed.removeListener (this);
}

void EditorChanges::treeReplaced()
{
    // When the document replaces its tree, the listener moves from the old tree to the new one;
    // without this, edits of the new tree would trigger no refresh.
    observed.removeListener (this);
    observed = document.getTree();
    observed.addListener (this);
    changed();
}

void EditorChanges::sessionChanged()
{
    if (onSessionChanged)
        onSessionChanged();
    changed();
}
} // namespace korvel
