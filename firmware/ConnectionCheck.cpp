#include "ConnectionCheck.h"

namespace korvel
{
juce::String hostOf (const juce::URL& url)
{
    auto rest = url.toString (false).fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    rest = rest.fromLastOccurrenceOf ("@", false, false);
    if (rest.startsWithChar ('['))
        return rest.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);
    return rest.upToFirstOccurrenceOf (":", false, false);
}
} // namespace korvel
