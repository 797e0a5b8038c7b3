#include "HotkeyPage.h"

#include "editor/Editor.h"
#include "editor/EditorColours.h"

namespace NsDorna
{
HotkeyPage::HotkeyPage (Editor& e) : editor (e) {}

HotkeyPage::~HotkeyPage() = default;

void HotkeyPage::paint (juce::Graphics& g) { g.fillAll (buttonGrey); }

void HotkeyPage::resized() {}

void HotkeyPage::buttonClicked (juce::Button*) {}

void HotkeyPage::updWith (MappableButton*) {}

void HotkeyPage::update() { updWith (editor.state.g_lastMappable); }

void HotkeyPage::clear()
{
    nameEditor.setText ({}, juce::dontSendNotification);
    currKeyLabel.setText ({}, juce::dontSendNotification);
}

void HotkeyPage::setEnaForFuncBtn (const juce::String& name, bool flag)
{
    if (name.isNotEmpty())
        editor.setEnaForFuncBtn (name, flag);
}
} // namespace NsDorna
