#include "KeyText.h"

namespace korvel
{
namespace
{
// JUCE's words for keys, where they are not what a keyboard's keys say.
juce::String keyWord (const juce::String& juceWord)
{
    static const std::pair<const char*, const char*> words[] = {
        { "cursor left", "Left" }, { "cursor right", "Right" }, { "cursor up", "Up" }, { "cursor down", "Down" },
        { "spacebar", "Space" },   { "command", "Cmd" },        { "option", "Alt" },   { "page up", "Page Up" },
        { "page down", "Page Down" },
    };
    for (auto [from, to] : words)
        if (juceWord.equalsIgnoreCase (from))
            return to;
    return juceWord.substring (0, 1).toUpperCase() + juceWord.substring (1);
}
} // namespace

juce::String keyText (const juce::KeyPress& key)
{
    // JUCE's plain description ("ctrl + shift + Z", "cursor left"), never its Mac symbols.
    auto parts = juce::StringArray::fromTokens (key.getTextDescription(), "+", {});
    parts.trim();
    parts.removeEmptyStrings();
    // "ctrl + +" splits into an empty last part: the key is the plus itself.
    if (key.getTextDescription().trimEnd().endsWith ("+ +") || key.getTextDescription() == "+")
        parts.add ("+");
    for (auto& p : parts)
        p = keyWord (p);
    return parts.joinIntoString ("+");
}

juce::String commandKeys (juce::ApplicationCommandManager& commands, juce::CommandID command)
{
    juce::StringArray texts;
    for (const auto& key : commands.getKeyMappings()->getKeyPressesAssignedToCommand (command))
        texts.add (keyText (key));
    return texts.joinIntoString (", ");
}

juce::String tipWithKeys (const juce::String& tip, juce::ApplicationCommandManager& commands, juce::CommandID command)
{
    const auto keys = commandKeys (commands, command);
    return keys.isEmpty() ? tip : tip + " (" + keys + ")";
}
} // namespace korvel
