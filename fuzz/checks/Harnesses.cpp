/*
 * Lists every harness under the name KORVEL_FUZZ_HARNESS and the corpus folders use, and finds one
 * by that name.
 */
#include "FuzzChecks.h"

namespace korvel::fuzz
{
const std::vector<Harness>& harnesses()
{
    // Built once as a function static, so the pointers findHarness returns stay valid for the
    // whole process.
    static const std::vector<Harness> all {
        { "sysex-decoder", checkSysexDecoder },
        { "xml-reader", checkXmlReader },
        { "mapping-reader", checkMappingReader },
        { "mapping-round-trip", checkMappingRoundTrip },
        { "settings", checkSettings },
        { "firmware-catalogue", checkFirmwareCatalogue },
    };
    return all;
}

// Exact, case-sensitive match; nullptr for an unknown name, which the harness start-up turns into
// an abort.
const Harness* findHarness (const juce::String& name)
{
    for (const auto& h : harnesses())
        if (name == h.name)
            return &h;
    return nullptr;
}
} // namespace korvel::fuzz
