/*
 * Searches for the bootloader tool and records every place it checked, so a failed search can be
 * explained to the user. The places are tried in order: an absolute path from the environment
 * variable, then an absolute path the user chose, then the application's own copy, then each
 * absolute PATH folder. The first existing file wins.
 */
#include "ToolLocation.h"
#include "FirmwareTexts.h"

namespace korvel
{
namespace
{
const char* platformFolder()
{
#if JUCE_MAC
    return "mac";
#elif JUCE_WINDOWS
    return "windows";
#else
    return "linux";
#endif
}

#if JUCE_WINDOWS
constexpr const char* pathSeparator = ";";
#else
constexpr const char* pathSeparator = ":";
#endif

// Only existence is tested; whether the file can be executed is not checked.
bool isTool (const juce::File& f) { return f.existsAsFile(); }
} // namespace

juce::File defaultAppRoot()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
}

juce::String toolPathFor (const juce::File& appRoot)
{
    // Forward slashes are used on every platform, Windows included.
    return appRoot.getFullPathName() + "/Resources/Assets/tools/" + platformFolder() + "/" + toolFileName();
}

bool blhostExistP (const juce::String& path)
{
    const auto p = path.isEmpty() ? "./Resources/Assets/tools/" + juce::String (platformFolder()) + "/" + toolFileName() : path;
    // A relative path is resolved against the current working directory.
    return juce::File::getCurrentWorkingDirectory().getChildFile (p).existsAsFile();
}

juce::String toolFileName()
{
#if JUCE_WINDOWS
    return "blhost.exe";
#else
    return "blhost";
#endif
}

juce::File siblingProgram (const juce::String& name)
{
    const auto running = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // Example: running "korvel.exe" with name "korvel-cli" gives "korvel-cli.exe" in the same
    // folder.
    return running.getSiblingFile (name + running.getFileExtension());
}

ToolSearch ToolSearch::fromSystem (const juce::String& chosen)
{
    ToolSearch s;
    s.environment = juce::SystemStats::getEnvironmentVariable (toolEnvironmentVariable, {});
    s.chosen = chosen;
    s.appRoot = defaultAppRoot();
    s.pathVariable = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    return s;
}

ToolLocation locateTool (const ToolSearch& search)
{
    ToolLocation result;
    // A path given by the user counts only when it is absolute: the working folder is nobody's choice.
    const auto given = [&] (const juce::String& what, const juce::String& path) {
        if (path.trim().isEmpty())
        {
            result.lookedAt.add (what + " (none)");
            return false;
        }
        // A relative path is never accepted; it is still listed, marked "(not there)".
        const bool found = juce::File::isAbsolutePath (path) && isTool (juce::File (path));
        result.lookedAt.add (what + ": " + path + (found ? "" : " (not there)"));
        if (found)
            result.path = path;
        return found;
    };

    // Short-circuit: the user's choice is checked and listed only when the environment variable
    // gives no tool.
    if (given (juce::String (toolEnvironmentVariable), search.environment)
        || given ("the tool chosen with \"" + juce::String (Texts::StrLocate) + "\"", search.chosen))
        return result;

    const auto own = toolPathFor (search.appRoot);
    result.lookedAt.add (own);
    if (isTool (juce::File (own)))
    {
        result.path = own;
        return result;
    }

    // The raw PATH value is listed once; its folders are not listed one by one.
    result.lookedAt.add ("PATH: " + (search.pathVariable.isEmpty() ? juce::String ("(empty)") : search.pathVariable));
    for (const auto& folder : juce::StringArray::fromTokens (search.pathVariable, pathSeparator, ""))
        if (juce::File::isAbsolutePath (folder))
            if (const auto candidate = juce::File (folder).getChildFile (toolFileName()); isTool (candidate))
            {
                result.path = candidate.getFullPathName();
                return result;
            }
    // When nothing is found, path stays empty; lookedAt still holds every place checked, for
    // describeMissingTool.
    return result;
}

juce::String describeMissingTool (const ToolLocation& location)
{
    juce::String text (Texts::StrNoTool);
    text << "\n\n" << Texts::StrToolNeeded << "\n\nLooked for it at:";
    // Each place is listed on its own "- " line, in the order it was searched.
    for (const auto& place : location.lookedAt)
        text << "\n- " << place;
    text << "\n\n" << Texts::StrToolHowToLocate;
    return text;
}
} // namespace korvel
