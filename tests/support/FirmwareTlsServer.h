#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #include "firmware/CommandLines.h"
 #include <windows.h>
#endif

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
#if JUCE_WINDOWS
        startOnWinesUnixSide();
        return;
#endif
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

    ~FirmwareTlsServer()
    {
#if JUCE_WINDOWS
        if (port > 0)
            runOnUnixSide ("kill $(cat '" + unixDir + "/pid')");
#endif
        process.kill();
    }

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
#if JUCE_WINDOWS
    // Under Wine the server runs on the Linux side, as on Linux: Wine starts Linux programs too, but
    // gives no handle to wait on, so what they make is waited for as files (the port, the server's pid).
    void startOnWinesUnixSide()
    {
        using ToUnix = char* (CDECL*) (LPCWSTR);
        const auto toUnix = reinterpret_cast<ToUnix> (reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (L"kernel32.dll"), "wine_get_unix_file_name")));
        if (toUnix == nullptr)
            return;
        char* unix = toUnix (dir.getFullPathName().toWideCharPointer());
        if (unix == nullptr)
            return;
        unixDir = juce::String::fromUTF8 (unix);
        HeapFree (GetProcessHeap(), 0, unix);
        dir.getChildFile ("ext.cnf").replaceWithText ("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        dir.getChildFile ("serve.py").replaceWithText (script);
        const auto ec = juce::String ("-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ");
        runOnUnixSide ("cd '" + unixDir + "' && openssl req -x509 " + ec + "-keyout ca.key -out ca.crt -days 2 -subj /CN=KorvelTestCA 2>/dev/null"
                       " && openssl req " + ec + "-keyout server.key -out server.csr -subj /CN=127.0.0.1 2>/dev/null"
                       " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2 -extfile ext.cnf 2>/dev/null"
                       " && { python3 serve.py www server.crt server.key > port.part & echo $! > pid; }"
                       " && while [ ! -s port.part ]; do sleep 0.05; done; mv port.part port");
        const auto portFile = dir.getChildFile ("port");
        for (int i = 0; i < 600 && portFile.getSize() == 0; ++i)
            juce::Thread::sleep (50);
        port = portFile.loadFileAsString().trim().getIntValue();
    }

    static void runOnUnixSide (const juce::String& command)
    {
        // Wine hands the Linux program Windows' PATH.
        std::wstring line (korvel::windowsCommandLine ({ "Z:\\bin\\sh", "-c", "PATH=/usr/bin:/bin; " + command }).toWideCharPointer());
        STARTUPINFOW startup {};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION child {};
        if (CreateProcessW (nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child))
        {
            CloseHandle (child.hThread);
            CloseHandle (child.hProcess);
        }
    }

    juce::String unixDir;
#endif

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
