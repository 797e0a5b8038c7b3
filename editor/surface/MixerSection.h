#pragma once

#include "MappableButton.h"
#include "NoDawNotice.h"
#include "drawing/SurfaceDrawing.h"
#include "editor/KorvelLookAndFeel.h"

#include <array>

namespace korvel
{
class EditorContext;

// The content of the outer tab "GENERAL SETTINGS": the picture of the surface with a button laid
// over every control it shows (the knobs and MON buttons of one layer, the fader and key of one
// track, six side buttons, two pedal inputs), and the slot, send and layer selectors.
class MixerSection : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ComboBox::Listener
{
public:
    explicit MixerSection (EditorContext& context);
    ~MixerSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Shows the document and the session: slots, send flags, layer, track, the controls' mappings
    // and which of them are selected. Only what differs changes.
    void refresh();

    std::array<MappableButton, 3> slotBtns;
    std::array<MappableButton, 3> sendBtns;
    std::array<MappableButton, 5> layerBtns;
    std::array<MappableButton, 2> pedalBtns;

    // The controls of the picture, for tests and the main editor.
    std::array<MappableButton, 8>& getKnobButtons() { return knobBtns; }
    std::array<MappableButton, 8>& getMonButtons() { return monBtns; }
    MappableButton& getFaderButton() { return faderBtn; }
    MappableButton& getFaderKeyButton() { return faderKeyBtn; }
    std::array<MappableButton, 6>& getSideButtons() { return sideBtns; }
    juce::ComboBox& getTrackBox() { return trackBox; }
    juce::Button& getFuncLinkButton() { return funcLinkBtn; }
    const NoDawNotice& getNoDawNotice() const { return noDawNotice; }

    static constexpr const char* prodBkgFileName = surfacePictureName;
    static constexpr int numChildren = 52;

    // Every button of the view that stands for a control.
    juce::Array<MappableButton*> controlButtons();

private:
    EditorContext& context;
    juce::Image picture;

    KorvelLookAndFeel lafFlat, lafRound, lafDot;
    std::array<KorvelLookAndFeel, 5> lafLayer;
    KorvelLookAndFeel lafMon, lafKnob;

    juce::Label modeLabel;
    std::array<juce::Label, 8> trackLabels;
    std::array<MappableButton, 8> knobBtns;
    std::array<MappableButton, 8> monBtns;
    juce::Label faderLabel;
    MappableButton faderBtn;
    MappableButton faderKeyBtn;
    std::array<MappableButton, 6> sideBtns;
    juce::TextButton funcLinkBtn;
    juce::ComboBox trackBox;
    std::array<juce::Label, 2> pedalLabels;
    NoDawNotice noDawNotice; // last: over the controls

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerSection)
};
} // namespace korvel
