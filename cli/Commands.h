#pragma once

#include "document/CommandArgs.h"
#include "ports/MidiPorts.h"

#include <juce_core/juce_core.h>

#include <optional>

// korvel-cli's commands, each made by its command file.
namespace korvel::cli
{
enum ExitCode { ok = 0, failure = 1, usage = 2 };

// What a command runs, given the args after the command name and, when it takes them, main()'s MIDI ports.
class CommandRun
{
public:
    using WithoutPorts = int (*) (const juce::StringArray& args);
    using WithPorts = int (*) (const juce::StringArray& args, ports::MidiPorts& midiPorts);

    CommandRun (WithoutPorts f) : fn ([f] (const juce::StringArray& args, ports::MidiPorts&) { return f (args); }) {}
    CommandRun (WithPorts f) : fn (f) {}
    int operator() (const juce::StringArray& args, ports::MidiPorts& midiPorts) const { return fn (args, midiPorts); }

private:
    std::function<int (const juce::StringArray&, ports::MidiPorts&)> fn;
};

struct Command
{
    const char* name;
    const char* synopsis; // e.g. "factory OUT [--host mac|linux|windows]"
    const char* summary;  // one line for --help
    CommandRun run;
};

Command decodeCommand();
Command diffCommand();
Command encodeCommand();
Command factoryCommand();
Command firmwareCommand();
Command getCommand();
Command importCommand();
Command portsCommand();
Command sendCommand();
Command setCommand();
Command sheetCommand();
Command validateCommand();

// Every command, by name.
const std::vector<Command>& commands();

// One line on stderr, control characters escaped; the matching exit status.
int fail (const juce::String& message);
int usageError (const juce::String& message);
// Bad input named by its reason alone (no pointer to --help); the usage exit status.
int refuse (const juce::String& message);

// A whole number written plainly (digits, a '-' first where lo < 0) within lo..hi; nothing for
// any other text. No wrap-around: "4294967296" is not 0.
std::optional<int> wholeNumberIn (const juce::String& text, int lo, int hi);

// JSON as korvel-cli prints it: lines end in "\n" on every system (JUCE writes "\r\n").
juce::String jsonText (const juce::var& value);

// A command's arguments read against the options it declares (document/CommandArgs.h); an unknown
// or repeated option, or one without its value, is the usage error `command: ...`.
std::optional<int> refusedArgs (const char* command, const CommandArgs& args);
} // namespace korvel::cli
