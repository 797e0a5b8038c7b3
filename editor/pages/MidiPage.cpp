#include "MidiPage.h"

#include "editor/Editor.h"
#include "editor/EditorColours.h"

namespace NsDorna
{
MidiPage::MidiPage (Editor& e) : editor (e) {}

MidiPage::~MidiPage() = default;

void MidiPage::paint (juce::Graphics& g) { g.fillAll (buttonGrey); }

void MidiPage::resized() {}

void MidiPage::comboBoxChanged (juce::ComboBox*) {}

void MidiPage::fill (MappableButton*, juce::ComboBox*) {}

void MidiPage::setCaptions (bool) {}

void MidiPage::updWith (MappableButton* button, juce::ComboBox* box) { editor.updWith (button, box); }

void MidiPage::stabilizeControls() { editor.stabilizeControls(); }

void MidiPage::setEnaForFuncBtn (const juce::String& name, bool flag)
{
    if (name.isNotEmpty())
        editor.setEnaForFuncBtn (name, flag);
}
} // namespace NsDorna
