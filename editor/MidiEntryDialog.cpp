/*
 * Turns typed hexadecimal into bytes and opens an asynchronous box that sends them as one MIDI
 * message to the device's output port. open picks the port and opens it before the box appears.
 * The callback then holds the output, so the port stays open until the box is answered.
 */
#include "MidiEntryDialog.h"
#include "AlertBox.h"

#include "link/DeviceLink.h"
#include "device/DeviceNames.h"
#include "ports/MidiPorts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel::MidiEntryDialog
{
std::optional<std::vector<juce::uint8>> parse (const juce::String& text)
{
    // Case and separators don't matter: "f0 12-03" keeps "F01203" and gives the bytes F0 12 03,
    // while "F0 1" leaves an odd count and gives nothing.
    const auto digits = text.toUpperCase().retainCharacters ("0123456789ABCDEF");
    // Empty or digit-free text leaves zero digits, which is even, so it gives an empty vector, not
    // nullopt.
    if (digits.length() % 2 != 0)
        return std::nullopt;
    std::vector<juce::uint8> bytes;
    for (int i = 0; i < digits.length(); i += 2)
        bytes.push_back ((juce::uint8) digits.substring (i, i + 2).getHexValue32());
    return bytes;
}

namespace
{
void message (const juce::String& text, juce::Component* associated)
{
    AlertBox::show (associated, {}, text, juce::MessageBoxIconType::NoIcon, { "OK" });
}
} // namespace

void open (const DeviceLink& link, juce::Component* associated)
{
    const auto& midiPorts = link.getPorts();
    const auto name = korvel::targetPortWithHighestNumber (midiPorts.getOutputNames(), link.getProductId(), true);
    // An empty name, or one no longer among the output ports, ends quietly, with no message box.
    if (name.isEmpty() || ! midiPorts.getOutputNames().contains (name))
        return;
    // Shared, so the callback's copy keeps the port open while the box is up.
    std::shared_ptr<ports::Output> output = midiPorts.openOutput (name);
    if (output == nullptr)
    {
        message ("MIDI output failed!", associated);
        return;
    }

    // The box is made with new: the last argument of enterModalState lets JUCE delete it when it
    // is dismissed.
    auto* window = new AlertBox (associated, "Input MIDI/SYSEX", "MIDI data for sending:", juce::MessageBoxIconType::InfoIcon);
    window->addTextEditor ("sysex", "F01203 100501 0203F7");
    // Return answers 0 (send) and Escape answers 1 (cancel); the callback sends only on 0.
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 1, juce::KeyPress (juce::KeyPress::escapeKey));
    window->enterModalState (true, juce::ModalCallbackFunction::create ([window, output, associated] (int result) {
                                 if (result != 0)
                                     return;
                                 const auto text = window->getTextEditorContents ("sysex");
                                 const auto bytes = parse (text);
                                 if (! bytes)
                                 {
                                     message ("Wrong length!", associated);
                                     return;
                                 }
                                 // Text with no digits is accepted and sends nothing.
                                 if (! bytes->empty())
                                     output->sendMessageNow (juce::MidiMessage (bytes->data(), (int) bytes->size()));
                             }),
                             true);
}
} // namespace korvel::MidiEntryDialog
