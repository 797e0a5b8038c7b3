#include "editor/WindowHints.h"

// Windows (an owned window) and macOS (a child window) say this their own way, which is not written
// yet: there the dialogs are plain windows, placed over the editor's.
namespace korvel::WindowHints
{
void markAsDialog (void*, bool, void*) {}
} // namespace korvel::WindowHints
