#include "DesktopHints.h"

namespace korvel
{
// Windows: JUCE makes the process aware of each monitor's DPI and scales the windows itself.
DesktopHints readDesktopHints (double toolkitScale)
{
    DesktopHints hints;
    hints.toolkitScale = toolkitScale;
    return hints;
}
} // namespace korvel
