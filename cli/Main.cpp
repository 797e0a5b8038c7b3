/*
 * Entry point of korvel-cli, plus the reporting and parsing helpers the commands share. Help and
 * version are answered before JUCE is initialised. Any other first word starts JUCE's GUI
 * subsystem, creates one MidiPorts and runs the command whose name matches, passing it the
 * remaining arguments. fail, usageError and refuse print to stderr with a "korvel-cli: " prefix
 * and return the failure or usage status.
 */
#include "Commands.h"
#include "ProgramStart.h"

#include "document/MessageText.h"

#include "KorvelVersion.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace korvel::cli
{
namespace
{
void printHelp (std::ostream& out)
{
    out << "korvel-cli - command-line companion of the Korvel editor\n\nUsage:\n";
    for (const auto& c : commands())
        out << "  korvel-cli " << c.synopsis << "\n      " << c.summary << "\n";
    out << "  korvel-cli --version\n      the version\n";
    out << "  korvel-cli --help\n      this list\n\nExit status: 0 success, 1 failure, 2 usage error.\n";
}
} // namespace

const std::vector<Command>& commands()
{
    // The list is built once, and sorting it by name makes help list the commands alphabetically.
    static const std::vector<Command> list = [] {
        std::vector<Command> all { decodeCommand(), diffCommand(),   encodeCommand(), factoryCommand(),
                                   firmwareCommand(), getCommand(),  importCommand(), portsCommand(),
                                   sendCommand(),     setCommand(),  sheetCommand(),  validateCommand() };
        std::sort (all.begin(), all.end(), [] (const Command& a, const Command& b) {
            return juce::String (a.name) < juce::String (b.name);
        });
        return all;
    }();
    return list;
}

int fail (const juce::String& message)
{
    std::cerr << "korvel-cli: " << korvel::printable (message) << std::endl;
    return failure;
}

juce::String jsonText (const juce::var& value)
{
    // Inside JSON strings a line end is escaped, so every raw "\r\n" is a line break.
    return juce::JSON::toString (value).replace ("\r\n", "\n");
}

int usageError (const juce::String& message)
{
    std::cerr << "korvel-cli: " << korvel::printable (message) << " (see korvel-cli --help)" << std::endl;
    return usage;
}

// Returns the usage status like usageError, but without pointing to --help.
int refuse (const juce::String& message)
{
    std::cerr << "korvel-cli: " << korvel::printable (message) << std::endl;
    return usage;
}

// Accepts only digits, with one leading '-' allowed only when lo is negative. A '+', spaces or an
// empty number are all refused.
std::optional<int> wholeNumberIn (const juce::String& text, int lo, int hi)
{
    auto p = text.getCharPointer();
    const bool negative = lo < 0 && *p == '-';
    if (negative)
        ++p;
    if (p.isEmpty())
        return std::nullopt;
    // Beyond the larger bound the number is out of range whatever follows: stop before it could overflow.
    const auto largest = juce::jmax ((juce::int64) hi, -(juce::int64) lo);
    juce::int64 value = 0;
    for (; ! p.isEmpty(); ++p)
    {
        if (*p < '0' || *p > '9')
            return std::nullopt;
        value = value * 10 + (*p - '0');
        if (value > largest)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // The bounds are checked after the sign is applied. For example, "-5" with lo -5 and hi 2
    // passes, while "5" fails here.
    if (value < lo || value > hi)
        return std::nullopt;
    return (int) value;
}

std::optional<int> refusedArgs (const char* command, const CommandArgs& args)
{
    // nullopt tells the caller to go on; any other value is the exit status to return at once.
    if (args.ok())
        return std::nullopt;
    return usageError (juce::String (command) + ": " + args.error());
}
} // namespace korvel::cli

int main (int argc, char** argv)
{
    using namespace korvel::cli;
    useStandardStreamsAsWritten();
    auto args = programArguments (argc, argv);

    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
    {
        printHelp (std::cout);
        // Help asked for explicitly exits ok, but a bare call prints the same text and exits with
        // the usage status.
        return args.isEmpty() ? usage : ok;
    }

    if (args[0] == "--version")
    {
        std::cout << "korvel-cli " << KorvelBuild::version << "\n";
        return ok;
    }

    // A message loop for the commands that talk to MIDI ports or wait on timers.
    juce::ScopedJuceInitialiser_GUI juceInit;
    // The ports the MIDI commands list and open.
    korvel::ports::MidiPorts midiPorts;

    const auto name = args[0];
    args.remove (0);
    // Names are compared exactly, and the first match runs.
    for (const auto& c : commands())
        if (name == c.name)
            return c.run (args, midiPorts);

    return usageError ("unknown command '" + name + "'");
}
