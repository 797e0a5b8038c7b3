#pragma once

#include "HttpFetch.h"

#include <juce_data_structures/juce_data_structures.h>

// The maker's firmware server: its base URL, the catalogue of each product and the image downloads.
namespace korvel
{
// Compiled-in; the environment variable KORVEL_FIRMWARE_URL replaces it (a missing final "/" is added).
juce::String firmwareBaseUrl();
// "firmware.xml" (or, for the special products, "firmware-special.xml") under the base URL.
juce::URL catalogueUrl (int pid);

namespace Network
{
// Up to 3 attempts, 3 s connection time-out each, 50 ms apart: a status from 200 to 304 is reachable.
// The last attempt's outcome.
HttpOutcome reachWebsite (const juce::URL& url, FetchCancel* cancel = nullptr);
bool canConnectToWebsite (const juce::URL& url, FetchCancel* cancel = nullptr);
} // namespace Network

// The limits of a catalogue read and of an image download.
HttpLimits catalogueLimits();
HttpLimits imageLimits();

// What went wrong with the server, as the user is told: the wizard's own text first ("The firmware
// server is currently unavailable.", "Error connecting to server", ...), then the reason.
struct ServerFailure
{
    juce::String message;
    juce::String detail;

    // "message (detail)": one line, as korvel-cli prints it.
    juce::String oneLine() const;
    // "message", an empty line, "detail": as the wizard's box shows it.
    juce::String boxText() const;
};

// "The certificate of the firmware server <host> is not trusted."
juce::String untrustedServerText (const juce::String& host);

// Fills firmwares with the catalogue's entries for pid. On failure the message is the wizard's text
// and *failure (when given) says why as well.
juce::Result fetchAvailableFirmwares (int pid, juce::ValueTree& firmwares, FetchCancel* cancel, ServerFailure* failure = nullptr);

// The image of a catalogue entry: base URL + its "fw"; an empty URL for an empty "fw" or one with a
// query or a fragment in it ('?', '#'), which no image's name has.
juce::URL downloadUrlForEntry (const juce::ValueTree& entry);
// Downloads url into cachesFolder under the URL's file name. The file, or a default File on failure
// (also when the name would leave the folder), with *failure saying why.
juce::File downloadToCaches (const juce::URL& url, const juce::File& cachesFolder, FetchCancel* cancel, ServerFailure* failure = nullptr);
} // namespace korvel
