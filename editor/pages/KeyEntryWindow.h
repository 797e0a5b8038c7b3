#pragma once

#include "editor/AlertBox.h"
#include "model/CtlEnums.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

namespace korvel
{
// One key combination as the Dorna sends it: modifiers, USB key code and the key's short name.
struct RecordedKey
{
    bool ctrl = false, shift = false, alt = false, cmd = false;
    int code = 0;      // USB HID usage number; 0 = no key
    juce::String name; // goodNameForUsbKeycode (code)
};

// What the capture window's "OK" hands over: what was recorded, or the null type when nothing was.
struct KeyCapture
{
    CtlValueType lastValueType { juce::String ("nil") };
    std::array<juce::KeyPress, 3> lastKeys {};
};

// The combination a key press stands for; an invalid press is the empty combination. Nothing when
// the Dorna has no such key: storing it would send a key code the device does not know.
std::optional<RecordedKey> recordedKeyFor (const juce::KeyPress& key);

// The modal window that records up to three key combinations pressed in a row; a fourth press
// starts again. Every key is taken, Return and Escape too: only its buttons close it. "OK" keeps
// the recording as the confirmed one (lastValueType, lastKeys). A dialog of the editor's window.
class KeyEntryWindow : public AlertBox, public juce::Button::Listener
{
public:
    // Centred over `over` when given.
    explicit KeyEntryWindow (juce::Component* over = nullptr);
    ~KeyEntryWindow() override;

    // Shows a new window modally over `over`; `done` gets 1 after "OK", 0 otherwise, and what "OK"
    // confirmed. The window deletes itself after that.
    static KeyEntryWindow* open (juce::Component* over, std::function<void (int, const KeyCapture&)> done);

    bool keyPressed (const juce::KeyPress&) override;
    void buttonClicked (juce::Button*) override;

    // The window's text: the prompt, or what was recorded so far.
    juce::String getMessage() const { return message; }

    CtlValueType captureType { CtlValueType::null };
    const juce::String okText, cancelText;
    std::array<juce::String, 3> descriptions;
    std::array<juce::KeyPress, 3> keys;
    int count = 0;

    // What "OK" confirmed.
    KeyCapture confirmed;

private:
    void showMessage (const juce::String& text);

    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyEntryWindow)
};
} // namespace korvel
