#include "firmware/ConnectionCheck.h"

#include <gtest/gtest.h>

// The host and port a connection is checked against, read from the addresses users and servers give.
TEST (ConnectionAddress, HostAndPortAreReadFromEveryFormOfAddress)
{
    struct Case
    {
        const char* url;
        const char* host;
        int port;
    };
    const Case cases[] = {
        { "https://firmware.arvix.example/dorna/catalogue.json", "firmware.arvix.example", 0 },
        { "https://127.0.0.1:8443/catalogue.json", "127.0.0.1", 8443 },
        { "http://localhost:80", "localhost", 80 },
        { "https://[::1]:9443/x", "::1", 9443 },
        { "https://[::1]/x", "::1", 0 },
        { "https://user:secret@host.example:444/x", "host.example", 444 },
        { "https://user@host.example/x:81", "host.example", 0 }, // a colon in the path is no port
        { "https://host.example:http/x", "host.example", 0 },    // a port that is not a number
        { "https://host.example:123456/x", "host.example", 0 },  // nor one too long to be a port
    };
    for (const auto& c : cases)
    {
        const juce::URL url (c.url);
        EXPECT_EQ (korvel::hostOf (url), juce::String (c.host)) << c.url;
        EXPECT_EQ (korvel::portOf (url), c.port) << c.url;
    }
}
