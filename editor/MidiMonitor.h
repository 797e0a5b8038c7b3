#pragma once

#include "OwnedWindow.h"
#include "ports/MidiTraffic.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>

namespace korvel
{
// The last 1,000 messages exchanged with the device: time, direction, bytes and meaning. It reads
// the ports' traffic record on a timer, so it never slows a transfer down.
class MidiMonitorView : public juce::Component, private juce::ListBoxModel, private juce::Timer
{
public:
    // `isDevicePort` tells which ports belong to the device. The record must outlive the view.
    MidiMonitorView (const ports::MidiTraffic& traffic, std::function<bool (const juce::String&)> isDevicePort);
    ~MidiMonitorView() override;

    void resized() override;
    void paint (juce::Graphics&) override;

    // Reads what was recorded since the last look.
    void refresh();
    void clear();
    // Every shown message as a line of text.
    juce::String asText() const;
    int getNumShown() const { return (int) rows.size(); }
    juce::String rowText (int row) const;

    static constexpr int maxRows = 1000;

private:
    struct Row
    {
        juce::String time, direction, hex, meaning;
    };

    int getNumRows() override { return (int) rows.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void timerCallback() override { refresh(); }

    const ports::MidiTraffic& traffic;
    std::function<bool (const juce::String&)> isDevicePort;
    juce::uint64 next = 0;
    double clockOffsetMs = 0; // from the record's time to the wall clock
    std::deque<Row> rows;
    juce::ListBox list;
    juce::TextButton clearButton { "Clear" }, copyButton { "Copy" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitorView)
};

// The monitor's own window, a dialog of the editor's; closing it hides it.
class MidiMonitorWindow : public OwnedWindow<juce::DocumentWindow>
{
public:
    // `owner`: a component of the editor's window, which the monitor first opens centred on.
    MidiMonitorWindow (const ports::MidiTraffic& traffic, std::function<bool (const juce::String&)> isDevicePort,
                       juce::Component* owner);
    void closeButtonPressed() override { setVisible (false); }
    MidiMonitorView& getView() { return *dynamic_cast<MidiMonitorView*> (getContentComponent()); }
};
} // namespace korvel
