#pragma once

#include "HttpFetch.h"

#include <juce_data_structures/juce_data_structures.h>

// The maker's firmware server: its base URL, the catalogue of each product and the image downloads.
namespace arvix
{
// Compiled-in; the environment variable KORVEL_FIRMWARE_URL replaces it (a missing final "/" is added).
juce::String firmwareBaseUrl();
// "firmware.xml" (or, for the special products, "firmware-special.xml") under the base URL.
juce::URL catalogueUrl (int pid);

namespace Network
{
// Up to 3 attempts, 3 s connection time-out each, 50 ms apart: a status from 200 to 304 is reachable.
bool canConnectToWebsite (const juce::URL& url, FetchCancel* cancel = nullptr);
} // namespace Network

// The limits of a catalogue read and of an image download.
HttpLimits catalogueLimits();
HttpLimits imageLimits();

// Catalogue fetch behind Product::fetchAvailableFirmwares, with a cancel token.
juce::Result fetchAvailableFirmwares (int pid, juce::ValueTree& firmwares, FetchCancel* cancel);

// The image of a catalogue entry: base URL + its "fw"; an empty URL for an empty "fw".
juce::URL downloadUrlForEntry (const juce::ValueTree& entry);
// Downloads url into the caches folder under the URL's file name. The file, or a default File on failure
// (also when the name would leave the caches folder).
juce::File downloadToCaches (const juce::URL& url, FetchCancel* cancel, juce::String* error = nullptr);
} // namespace arvix
