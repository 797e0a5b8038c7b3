#include "WindowScale.h"

#include "DesktopHints.h"

namespace korvel
{
namespace
{
// Room for a window manager's title bar above the page, in logical pixels.
constexpr int titleBarAllowance = 32;
} // namespace

juce::String EditorScale::note() const
{
    return reduced() ? "Zoom " + Zoom::percent (wanted) + " does not fit this screen: " + Zoom::percent (used) : juce::String();
}

EditorScale applyEditorScale (std::optional<double> zoom, int pageWidth, int pageHeight, const juce::Displays::Display* display)
{
    auto& desktop = juce::Desktop::getInstance();
    if (display == nullptr)
        display = desktop.getDisplays().getPrimaryDisplay();
    const double global = desktop.getGlobalScaleFactor();
    // JUCE's own scale of the display, without the global one it includes.
    const double toolkit = display != nullptr && display->scale > 0 ? display->scale / global : 1.0;

    EditorScale s;
    s.wanted = zoom ? *zoom : desktopScale (readDesktopHints (toolkit));
    s.used = s.wanted;
    if (display != nullptr)
    {
        const auto area = display->userArea.toDouble() * display->scale;
        s.used = Zoom::fitting (s.wanted, pageWidth, pageHeight + titleBarAllowance, (int) area.getWidth(), (int) area.getHeight());
    }
    desktop.setGlobalScaleFactor ((float) (s.used / toolkit));
    return s;
}
} // namespace korvel
