#include "ArvixLogo.h"

#include "KorvelVersion.h"
#include "editor/AlertBox.h"

namespace korvel
{
ArvixLogo::ArvixLogo() : juce::ImageComponent (juce::String())
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void ArvixLogo::mouseDown (const juce::MouseEvent&) { showAbout (this); }

juce::String ArvixLogo::aboutTitle()
{
    return juce::String ("{korvel} {ver-mark}{ver}").replace ("{korvel}", "Dorna Korvel").replace ("{ver-mark}", "V").replace ("{ver}", KorvelBuild::version);
}

juce::String ArvixLogo::aboutMessage()
{
    return "The editor of the Dorna USB MIDI control surface.\n\n"
           "Copyright Arvix. Free software under the GNU GPL, version 3 or later.\n"
           "www.arvix.example";
}

void ArvixLogo::showAbout (juce::Component* associated)
{
    // Centred on the editor's window, like the other boxes: centred on the small logo it would hang
    // off the screen's edge.
    if (associated != nullptr)
        associated = associated->getTopLevelComponent();
    AlertBox::show (associated, aboutTitle(), aboutMessage(), juce::MessageBoxIconType::NoIcon, { "OK" });
}
} // namespace korvel
