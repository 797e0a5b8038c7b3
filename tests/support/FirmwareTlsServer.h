#pragma once

#include <juce_core/juce_core.h>


// A firmware server over HTTPS on 127.0.0.1, for the certificate checks: a CA and a server certificate
// for 127.0.0.1 made with openssl, served by Python's ssl module from a folder. The CA is trusted by
// nobody unless a test lays it over the system's bundle in a private mount namespace (trustedRun).
namespace korvel::test
{
class FirmwareTlsServer
{
public:
    explicit FirmwareTlsServer (const juce::File& folder) : dir (folder)
    {
        www().createDirectory();
        const auto ec = juce::String ("-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ");
        dir.getChildFile ("ext.cnf").replaceWithText ("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        if (! shell ("openssl req -x509 " + ec + "-keyout ca.key -out ca.crt -days 2 -subj /CN=KorvelTestCA")
            || ! shell ("openssl req " + ec + "-keyout server.key -out server.csr -subj /CN=127.0.0.1")
            || ! shell ("openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2 -extfile ext.cnf"))
            return;
        dir.getChildFile ("serve.py").replaceWithText (script);
        if (! process.start (juce::StringArray { "python3", dir.getChildFile ("serve.py").getFullPathName(), www().getFullPathName(),
                                                 dir.getChildFile ("server.crt").getFullPathName(),
                                                 dir.getChildFile ("server.key").getFullPathName() },
                             juce::ChildProcess::wantStdOut))
            return;
        port = process.readAllProcessOutput().upToFirstOccurrenceOf ("\n", false, false).getIntValue();
    }

    ~FirmwareTlsServer() { process.kill(); }

    // Why it could not start (no openssl or python3 here); empty when it runs.
    juce::String problem() const { return port > 0 ? juce::String() : "needs openssl and python3"; }
    juce::String baseUrl() const { return "https://127.0.0.1:" + juce::String (port) + "/"; }
    juce::File www() const { return dir.getChildFile ("www"); }

    // The system's bundle with this server's CA added, for a private mount namespace.
    juce::File bundleTrustingIt() const
    {
        const auto bundle = dir.getChildFile ("bundle.crt");
        bundle.replaceWithText (juce::File ("/etc/ssl/certs/ca-certificates.crt").loadFileAsString() + dir.getChildFile ("ca.crt").loadFileAsString());
        return bundle;
    }

private:
    bool shell (const juce::String& command) const
    {
        juce::ChildProcess p;
        return p.start (juce::StringArray { "sh", "-c", "cd " + dir.getFullPathName().quoted ('\'') + " && " + command + " 2>/dev/null" })
               && p.waitForProcessToFinish (30000) && p.getExitCode() == 0;
    }

    // Prints the port, then serves until killed; a client that refuses the certificate is ignored.
    static constexpr const char* script = R"(import functools, http.server, os, ssl, sys
folder, cert, key = sys.argv[1:4]
class Handler (http.server.SimpleHTTPRequestHandler):
    def log_message (self, *args):
        pass
server = http.server.ThreadingHTTPServer (("127.0.0.1", 0), functools.partial (Handler, directory=folder))
context = ssl.SSLContext (ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain (cert, key)
server.socket = context.wrap_socket (server.socket, server_side=True)
print (server.server_address[1], flush=True)
os.close (1)
server.serve_forever()
)";

    juce::File dir;
    juce::ChildProcess process;
    int port = -1;
};
} // namespace korvel::test
