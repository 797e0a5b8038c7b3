/*
 * Pulls the host and port out of a URL's text by slicing out the part between the scheme and the
 * first slash and dropping any user part. Bracketed IPv6 hosts are handled apart, since the colons
 * inside their brackets are not port separators.
 */
#include "ConnectionCheck.h"

namespace korvel
{
namespace
{
// "user@host:port" of "scheme://user@host:port/path", without the user.
juce::String authorityOf (const juce::URL& url)
{
    return url.toString (false).fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("@", false, false);
}

// What follows the host: ":port" or nothing.
juce::String afterHost (const juce::String& authority)
{
    if (authority.startsWithChar ('['))
        return authority.fromFirstOccurrenceOf ("]", false, false);
    // The colon is kept here, and portOf strips it.
    return authority.fromFirstOccurrenceOf (":", true, false);
}
} // namespace

juce::String hostOf (const juce::URL& url)
{
    const auto authority = authorityOf (url);
    if (authority.startsWithChar ('['))
        return authority.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);
    return authority.upToFirstOccurrenceOf (":", false, false);
}

int portOf (const juce::URL& url)
{
    const auto port = afterHost (authorityOf (url)).fromFirstOccurrenceOf (":", false, false);
    // Six or more digits, a value over 65535, or an empty port such as "h:" all give 0, the same
    // as naming no port.
    const bool number = port.containsOnly ("0123456789") && port.length() <= 5;
    return number && port.getIntValue() <= 65535 ? port.getIntValue() : 0;
}
} // namespace korvel
