#pragma once

#include <juce_core/juce_core.h>

#include <iosfwd>
#include <optional>

namespace korvel
{
// The editor's options. They are read before JUCE starts, so that --help, --version and a
// mistyped option open no window and are not swallowed by the one-editor-at-a-time check.
struct EditorOptions
{
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    bool simulated = false;   // --simulated: a simulated Dorna instead of the system's MIDI
    juce::String error;       // for usageError: what was wrong, one line
};

// The arguments after the program's name. The child-process command line runs as it is.
EditorOptions readEditorOptions (const juce::StringArray& args);

// Prints the help, the version or the usage error and gives the exit status; nothing when the
// editor is to run.
std::optional<int> answerWithoutWindow (const EditorOptions&, std::ostream& out, std::ostream& err);
} // namespace korvel
