#include "KeyEntryWindow.h"

#include "model/DisplayTexts.h"

namespace korvel
{
namespace
{
const juce::String keySeparator { " + " };

// On Linux a shifted key describes itself by the character it types ("shift + !"): the key that
// types it unshifted on the US layout, whose key codes the Dorna sends.
juce::String unshifted (const juce::String& keyText)
{
    static const juce::String shiftedChars { "!@#$%^&*()_+{}|:\"<>?~" };
    static const juce::String plainChars { "1234567890-=[]\\;',./`" };
    if (keyText.length() != 1)
        return {};
    const int i = shiftedChars.indexOfChar (keyText[0]);
    return i < 0 ? juce::String() : juce::String::charToString (plainChars[i]);
}

// Linux reports the keypad's minus as the soft hyphen.
constexpr juce::juce_wchar keypadMinusOnLinux = 0xad;

juce::String joinedUpper (const std::array<juce::String, 3>& descriptions, int count)
{
    juce::StringArray shown;
    for (int i = 0; i < count; ++i)
        shown.add (descriptions[(size_t) i]);
    return shown.joinIntoString (", ").toUpperCase();
}
} // namespace

std::optional<RecordedKey> recordedKeyFor (const juce::KeyPress& key)
{
    RecordedKey r;
    if (! key.isValid())
        return r;

    const auto mods = key.getModifiers();
    r.ctrl = mods.isCtrlDown();
    r.shift = mods.isShiftDown();
    r.alt = mods.isAltDown();
#if JUCE_MAC
    r.cmd = mods.isCommandDown();
#endif

    const auto pieces = divideStringBy() (key.getTextDescription(), keySeparator);
    const auto keyText = pieces.isEmpty() ? juce::String() : pieces[pieces.size() - 1];
    if (keyText.isEmpty())
        return std::nullopt;

    int code = usbKeyCodeForName (keyText);
    if (code < 0 && r.shift)
        code = usbKeyCodeForName (unshifted (keyText));
    if (code < 0 && keyText == juce::String::charToString (keypadMinusOnLinux))
        code = usbKeyCodeForName ("numpad -");
    if (code <= 0)
        return std::nullopt;
    r.code = code;
    r.name = goodNameForUsbKeycode (code);
    return r;
}

//==============================================================================
KeyEntryWindow::KeyEntryWindow (juce::Component* over)
    : AlertBox (over, TRANS ("New hotkey"), TRANS ("Please press your key combinations now..."), juce::MessageBoxIconType::NoIcon),
      okText (TRANS ("OK")), cancelText (TRANS ("Cancel")),
      message (TRANS ("Please press your key combinations now..."))
{
    addButton (okText, 1, {}, {});
    addButton (cancelText, 0, {}, {});
    setEscapeKeyCancels (false);
    // The keys are the window's: no button may take them (Return would click it).
    for (auto* child : getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
        {
            b->setWantsKeyboardFocus (false);
            if (b->getButtonText() == okText)
                b->addListener (this);
        }
    setWantsKeyboardFocus (true);
}

KeyEntryWindow::~KeyEntryWindow()
{
    for (auto* child : getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
            b->removeListener (this);
}

KeyEntryWindow* KeyEntryWindow::open (juce::Component* over, std::function<void (int, const KeyCapture&)> done)
{
    auto* w = new KeyEntryWindow (over);
    // The callback runs before the window deletes itself.
    w->enterModalState (true, juce::ModalCallbackFunction::create ([w, done = std::move (done)] (int result) {
                            if (done)
                                done (result, w->confirmed);
                        }),
                        true);
    return w;
}

void KeyEntryWindow::showMessage (const juce::String& text)
{
    message = text;
    setText (text);
    // Laying out again hands the focus question to the children; the window keeps the keys.
    setWantsKeyboardFocus (true);
}

bool KeyEntryWindow::keyPressed (const juce::KeyPress& key)
{
    const auto d = key.getTextDescription();
    if (d.isEmpty())
        return true;

    if (! recordedKeyFor (key).has_value())
    {
        // Refused: the recording so far stands, and the user is told why nothing was added.
        const auto sofar = count > 0 ? joinedUpper (descriptions, count) : TRANS ("Please press your key combinations now...");
        // A key without a name describes itself by its code; the character it types says more.
        const auto typed = key.getTextCharacter();
        const auto shown = d.startsWithChar ('#') && typed > ' ' ? juce::String::charToString (typed) : d.toUpperCase();
        showMessage (sofar + "\n\n" + shown + " " + TRANS ("is not a key the Dorna can send"));
        return true;
    }

    if (count < 3)
    {
        ++count;
    }
    else
    {
        count = 1;
        descriptions.fill ({});
        keys.fill ({});
    }
    captureType = CtlValueType::hotkey;
    keys[(size_t) count - 1] = key;
    descriptions[(size_t) count - 1] = d;
    showMessage (joinedUpper (descriptions, count));
    return true;
}

void KeyEntryWindow::buttonClicked (juce::Button* button)
{
    if (button == nullptr || button->getButtonText() != okText)
        return;
    confirmed = { captureType, keys };
    // The window's own click handler closes it with the button's result, 1.
}
} // namespace korvel
