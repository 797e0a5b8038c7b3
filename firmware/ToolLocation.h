#pragma once

#include <juce_core/juce_core.h>

// Where the bootloader tool is found. The Dorna's firmware is written with a command-line tool that
// this application does not build; it is looked for, in this order, at
//   1. the path in the environment variable KORVEL_BLHOST,
//   2. the path the user chose once in the wizard ("Locate..."), kept in the settings file,
//   3. the application's own copy (an application bundle ships one),
//   4. the folders of PATH.
namespace korvel
{
constexpr const char* toolEnvironmentVariable = "KORVEL_BLHOST";

// The folder holding the application's "Resources": two levels above the running executable (an
// application bundle's "Contents").
juce::File defaultAppRoot();
// appRoot + "/Resources/Assets/tools/<platform>/" + toolFileName() (<platform>: mac, linux or windows).
juce::String toolPathFor (const juce::File& appRoot);
// Whether the tool file exists; an empty path stands for ./Resources/Assets/tools/<platform>/ + toolFileName().
bool blhostExistP (const juce::String& path);
// The tool's file name on this platform: "blhost" ("blhost.exe" on Windows).
juce::String toolFileName();
// Another program built beside the running one (korvel-cli, the stand-in tool), with the running
// program's extension: none on Linux, ".exe" on Windows.
juce::File siblingProgram (const juce::String& name);

// Keeps the tool the user chose between runs (the editor's settings file).
class ToolChoiceStore
{
public:
    virtual ~ToolChoiceStore() = default;
    virtual juce::String loadChosenTool() = 0;
    virtual void saveChosenTool (const juce::String& path) = 0;
};

// What the search looks at; fromSystem() fills it from the environment and the running program.
struct ToolSearch
{
    juce::String environment;  // KORVEL_BLHOST's value
    juce::String chosen;       // the tool chosen in the wizard
    juce::File appRoot;        // where the application's own copy would be
    juce::String pathVariable; // PATH

    static ToolSearch fromSystem (const juce::String& chosen);
};

struct ToolLocation
{
    juce::String path;         // the tool found; empty when none was
    juce::StringArray lookedAt; // every place looked at, in order, as the user is told
};

ToolLocation locateTool (const ToolSearch& search);

// "Lacked of upgrade tool!", which tool is needed, and where it was looked for.
juce::String describeMissingTool (const ToolLocation& location);
} // namespace korvel
