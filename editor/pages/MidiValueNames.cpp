/*
 * Builds the value-name lists the MIDI page's value box shows for each message type; each list is
 * made once, on first use, and kept in a function-local static. filled gives a list with every
 * entry set to one placeholder text. CC then overwrites the controller numbers that have names,
 * and PITCH keeps only placeholders. NCPP picks the note names, the controller names or the
 * placeholder list by message-type index.
 */
#include "MidiValueNames.h"

#include "model/CtlEnums.h"
#include "model/DisplayTexts.h"

namespace korvel
{
namespace
{
MidiValueNames filled (const char* text)
{
    MidiValueNames names;
    names.fill (text);
    return names;
}
} // namespace

const MidiValueNames& CC()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe.
    static const MidiValueNames names = [] {
        auto n = filled ("--");
        const std::pair<int, const char*> named[] = {
            { 0, "Bank MSB*(GS)" }, { 1, "Modulation(GM)" }, { 2, "Breath" }, { 4, "Foot Pedal" },
            { 5, "Portamento Time(GM)" }, { 6, "Data Entry MSB(GM)" }, { 7, "Volume*(GM)" }, { 8, "Balance(GM)" },
            { 10, "Pan(GM)" }, { 11, "Expression*(GM)" }, { 16, "Gp Control #1" }, { 17, "Gp Control #2" },
            { 18, "Gp Control #3" }, { 19, "Gp Control #4" }, { 38, "Data Entry LSB" }, { 64, "Hold Pedal #1*(GM)" },
            { 65, "Portamento(Gs)" }, { 66, "Sostenuto(Gs)" }, { 67, "Soft Pedal(Gs)" }, { 68, "Legato Pedal" },
            { 69, "Hold Pedal #2" }, { 70, "Sound Variation" }, { 71, "Sound Timbre" }, { 72, "Sound Release Time" },
            { 73, "Sound Attack Time" }, { 74, "Sound Brightness" }, { 75, "Sound Control #6" },
            { 76, "Sound Control #7" }, { 77, "Sound Control #8" }, { 78, "Sound Control #9" },
            { 79, "Sound Control #10" }, { 80, "GP Control #5" }, { 81, "GP Control #6" }, { 82, "GP Control #7" },
            { 83, "GP Control #8" }, { 84, "Portamento Control(GS)" }, { 91, "Reverb Level(GS)" },
            { 92, "Tremolo Depth" }, { 93, "Chorus Level(GS)" }, { 94, "Celeste Depth" }, { 95, "Phaser Depth" },
            { 96, "Data Increment" }, { 97, "Data Decrement" }, { 98, "Non-RPN*Param LSB(GS)" },
            { 99, "Non-RPN*Param MSB(GS)" }, { 100, "RPN*Parameter LSB(GM)" }, { 101, "RPN*Parameter MSB(GM)" },
            { 120, "All Sound Off*(GS)" }, { 121, "Reset All Contorllers(GM)" }, { 122, "Local On/Off" },
            { 123, "All Notes Off*(GM)" }, { 124, "Omni Mode Off" }, { 125, "Omni Mode On" }, { 126, "Mono Mode On" },
            { 127, "Poly Mode On" },
        };
        for (const auto& [value, name] : named)
            n[(size_t) value] = name;
        return n;
    }();
    return names;
}

const MidiValueNames& PITCH()
{
    static const MidiValueNames names = filled ("---");
    return names;
}

const MidiValueNames& NCPP (int msgTypeIndex)
{
    switch (msgTypeIndex)
    {
        case MsgType::note: return NOTE();
        case MsgType::cc: return CC();
        // Every type other than note and cc, pitch bend included, gets the placeholder list.
        default: return PITCH();
    }
}
} // namespace korvel
