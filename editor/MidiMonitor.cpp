/*
 * Shows the device's MIDI traffic in a list. A 10 Hz timer pulls new entries from the shared
 * traffic record, keeps only the device's ports, and turns each entry into a row of text. Rows are
 * capped at maxRows, oldest first out. The list follows new rows only when it was already scrolled
 * to the end. The window wraps the view and sets its style before it goes on the desktop.
 */
#include "MidiMonitor.h"

#include "EditorColours.h"
#include "link/MidiMeaning.h"

namespace korvel
{
namespace
{
// The row painting counts three characters for each byte, so a row shows at most 48 characters of
// hex.
constexpr int hexShown = 16; // bytes shown in a row; a copy has them all
// Column widths shared by the header and the rows, so both use the same offsets.
constexpr int timeWidth = 112, dirWidth = 40, hexWidth = 420, headerHeight = 20;
const juce::Font rowFont { juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain };
} // namespace

MidiMonitorView::MidiMonitorView (const ports::MidiTraffic& t, std::function<bool (const juce::String&)> devicePort)
    : traffic (t), isDevicePort (std::move (devicePort))
{
    // Taken once: adding it to an entry's time gives wall-clock milliseconds, and a later change
    // of the wall clock is not followed.
    clockOffsetMs = (double) juce::Time::currentTimeMillis() - juce::Time::getMillisecondCounterHiRes();

    list.setModel (this);
    list.setRowHeight (18);
    list.setColour (juce::ListBox::backgroundColourId, bkgGrey);
    addAndMakeVisible (list);

    clearButton.onClick = [this] { clear(); };
    copyButton.onClick = [this] { juce::SystemClipboard::copyTextToClipboard (asText()); };
    clearButton.setTooltip ("Forget the messages shown");
    copyButton.setTooltip ("Copy the messages shown as text");
    addAndMakeVisible (clearButton);
    addAndMakeVisible (copyButton);

    setSize (860, 420);
    // One read before the timer starts, so rows show without waiting for the first tick.
    refresh();
    startTimerHz (10);
}

// The list holds this view as its model, so the link is cut before the view's parts are torn down.
MidiMonitorView::~MidiMonitorView() { list.setModel (nullptr); }

void MidiMonitorView::paint (juce::Graphics& g)
{
    g.fillAll (buttonGrey);
    g.setFont (rowFont);
    g.setColour (surfaceTextColour);
    // The header goes in the strip that resized leaves above the list.
    const auto top = list.getY() - headerHeight;
    const int x = list.getX();
    for (const auto& [text, at] : { std::pair<const char*, int> { "Time", 0 }, { "Dir", timeWidth }, { "Bytes", timeWidth + dirWidth },
                                    { "Meaning", timeWidth + dirWidth + hexWidth } })
        g.drawText (text, x + 4 + at, top, 200, headerHeight, juce::Justification::centredLeft);
}

void MidiMonitorView::resized()
{
    auto r = getLocalBounds().reduced (6);
    auto bar = r.removeFromBottom (28);
    copyButton.setBounds (bar.removeFromRight (90));
    bar.removeFromRight (6);
    clearButton.setBounds (bar.removeFromRight (90));
    r.removeFromBottom (6);
    r.removeFromTop (headerHeight);
    list.setBounds (r);
}

void MidiMonitorView::refresh()
{
    const auto entries = traffic.readFrom (next);
    if (entries.empty())
        return;
    // Checked before any row is added, so a user who has scrolled up is not pulled down. The -1
    // allows a pixel of rounding.
    const bool atEnd = list.getVerticalScrollBar().getCurrentRangeStart() + list.getVerticalScrollBar().getCurrentRangeSize()
                       >= list.getVerticalScrollBar().getMaximumRangeLimit() - 1;
    for (const auto& e : entries)
    {
        // Entries of other ports are read past and dropped.
        if (! isDevicePort (e.portName()))
            continue;
        const auto wall = juce::Time ((juce::int64) (e.timeMs + clockOffsetMs));
        Row row;
        // The milliseconds are padded to three digits: 5 ms shows as "…:07.005".
        row.time = wall.formatted ("%H:%M:%S.") + juce::String (wall.getMilliseconds()).paddedLeft ('0', 3);
        row.direction = e.outgoing ? "OUT" : "IN";
        row.hex = hexBytes (e.bytes.data(), e.keptBytes());
        row.meaning = describeDornaMessage (e.bytes.data(), e.keptBytes(), e.outgoing);
        rows.push_back (std::move (row));
    }
    // With 1,003 rows, the 3 oldest go.
    while ((int) rows.size() > maxRows)
        rows.pop_front();
    list.updateContent();
    if (atEnd && ! rows.empty())
        list.scrollToEnsureRowIsOnscreen ((int) rows.size() - 1);
    list.repaint();
}

void MidiMonitorView::clear()
{
    rows.clear();
    list.updateContent();
    list.repaint();
}

juce::String MidiMonitorView::rowText (int row) const
{
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return {};
    const auto& r = rows[(size_t) row];
    // "IN" is padded to three characters so its text lines up with "OUT".
    return r.time + "  " + r.direction.paddedRight (' ', 3) + "  " + r.hex + "  " + r.meaning;
}

juce::String MidiMonitorView::asText() const
{
    juce::StringArray lines;
    for (int i = 0; i < (int) rows.size(); ++i)
        lines.add (rowText (i));
    // A trailing newline is added only when there is at least one line.
    return lines.joinIntoString ("\n") + (lines.isEmpty() ? "" : "\n");
}

void MidiMonitorView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;
    const auto& r = rows[(size_t) row];
    if (selected)
        g.fillAll (juce::Colours::skyblue.withAlpha (0.25f));
    g.setFont (rowFont);
    auto hex = r.hex;
    // A 20-byte message has 60 characters, more than 48, so it shows the first 47 followed by "
    // ...". The copy keeps all 60.
    if (hex.length() > hexShown * 3)
        hex = hex.substring (0, hexShown * 3 - 1) + " ...";
    const int timeW = timeWidth, dirW = dirWidth, hexW = hexWidth;
    g.setColour (surfaceTextColour.withAlpha (0.7f));
    g.drawText (r.time, 4, 0, timeW, height, juce::Justification::centredLeft);
    g.setColour (r.direction == "OUT" ? juce::Colours::skyblue : juce::Colours::orange);
    g.drawText (r.direction, 4 + timeW, 0, dirW, height, juce::Justification::centredLeft);
    g.setColour (surfaceTextColour);
    g.drawText (hex, 4 + timeW + dirW, 0, hexW, height, juce::Justification::centredLeft);
    // The meaning takes whatever width is left after the three fixed columns.
    g.drawText (r.meaning, 4 + timeW + dirW + hexW, 0, width - (4 + timeW + dirW + hexW), height, juce::Justification::centredLeft);
}

MidiMonitorWindow::MidiMonitorWindow (const ports::MidiTraffic& traffic, std::function<bool (const juce::String&)> isDevicePort,
                                      juce::Component* owner)
    : OwnedWindow (owner, "MIDI Monitor", buttonGrey, juce::DocumentWindow::closeButton | juce::DocumentWindow::minimiseButton, false)
{
    // Built whole before it goes on the desktop: each of these makes JUCE make the native window anew.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setResizeLimits (500, 200, 3000, 2000);
    // The window takes its size from the view, 860 by 420, so centreOnOwner centres that size.
    setContentOwned (new MidiMonitorView (traffic, std::move (isDevicePort)), true);
    centreOnOwner (getWidth(), getHeight());
    // On the desktop but hidden; showMidiMonitor makes it visible.
    addToDesktop();
}
} // namespace korvel
