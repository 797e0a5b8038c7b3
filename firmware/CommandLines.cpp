/*
 * Quotes a program's words for two command-line readers: shellQuote for /bin/sh, and
 * windowsCommandLine for the Windows rules of splitting arguments.
 */
#include "CommandLines.h"

namespace korvel
{
std::string shellQuote (const std::string& text)
{
    // Empty text is never returned bare; it becomes '' so it still counts as a word.
    const bool safe = ! text.empty() && text.find_first_not_of ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+:,=@") == std::string::npos;
    if (safe)
        return text;
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}

namespace
{
juce::String windowsWord (const juce::String& word)
{
    if (word.isNotEmpty() && ! word.containsAnyOf (" \t\n\v\""))
        return word;
    juce::String quoted ("\"");
    int backslashes = 0;
    for (auto c : word)
    {
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each one is doubled, and the quote escaped.
        quoted << juce::String::repeatedString ("\\", c == '"' ? backslashes * 2 + 1 : backslashes);
        quoted << juce::String::charToString (c);
        backslashes = 0;
    }
    // Before the closing quote too.
    return quoted + juce::String::repeatedString ("\\", backslashes * 2) + "\"";
}
} // namespace

juce::String windowsCommandLine (const juce::StringArray& words)
{
    if (words.isEmpty())
        return {};
    juce::String line = words[0].containsAnyOf (" \t") || words[0].isEmpty() ? words[0].quoted() : words[0];
    for (int i = 1; i < words.size(); ++i)
        line << " " << windowsWord (words[i]);
    return line;
}
} // namespace korvel
