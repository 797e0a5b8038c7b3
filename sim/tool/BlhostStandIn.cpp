// A stand-in for the bootloader command-line tool, for tests and korvel-cli --virtual. It takes the
// command lines the editor gives the real tool and prints the same "status = ... Success." phrases.
//
// The simulated device lives in a state folder: $KORVEL_BLHOST_SIM_DIR, else the folder this program
// was called from (argv[0]'s folder):
//   bootloader    present while the device sits in its bootloader; without it nothing answers
//   flash.bin     the device's flash from the image address on; erased bytes read 0xFF
//   faults        fault switches, one a line:
//                   no-status[:COMMAND]  print no status (for every command, or for one, e.g.
//                                        no-status:write-memory)
//                   erase-fails          the erase reports a failure status
//                   wrong-readback       read-memory returns the flash with its first byte changed
//                   no-readback-file     read-memory reports success but writes no file
//                   reset-fails          the reset reports a failure status
//                   no-return            (read by the simulated device: it stays away after a reset)
//   commands.log  every command line received, one a line
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
 #include <windows.h>
 #include <shellapi.h>
#endif

namespace fs = std::filesystem;

namespace
{
constexpr const char* imageAddress = "0x60010000";
constexpr uint64_t maxFlashBytes = 16u << 20;

struct Device
{
    fs::path folder;

    fs::path file (const char* name) const { return folder / name; }
    bool inBootloader() const { return fs::exists (file ("bootloader")); }

    bool hasFault (const std::string& name) const
    {
        std::ifstream in (file ("faults"));
        for (std::string line; std::getline (in, line);)
        {
            while (! line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (line == name)
                return true;
        }
        return false;
    }

    std::vector<uint8_t> flash() const
    {
        std::ifstream in (file ("flash.bin"), std::ios::binary);
        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }

    bool saveFlash (const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out (file ("flash.bin"), std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
        return (bool) out;
    }
};

// A byte count of the command line; says so when it is not one.
bool parseLength (const std::string& text, uint64_t& value)
{
    const bool digits = ! text.empty() && text.find_first_not_of ("0123456789") == std::string::npos && text.size() <= 12;
    value = digits ? std::stoull (text) : 0;
    if (digits && value <= maxFlashBytes)
        return true;
    std::cout << "Error: bad length " << text << "\n";
    return false;
}

void status (bool ok, const std::string& what)
{
    std::cout << (ok ? "Response status = 0 (0x0) Success." : "Response status = 1 (0x1) " + what) << "\n";
}

int run (const Device& device, const std::vector<std::string>& words)
{
    const auto& command = words[0];
    const bool quiet = device.hasFault ("no-status") || device.hasFault ("no-status:" + command);
    if (! device.inBootloader())
    {
        std::cout << "Error: no device answers on USB (is it in its bootloader?)\n";
        return 1;
    }

    if (command == "get-property" && words.size() == 2)
    {
        std::cout << "get-property " << words[1] << "\n";
        if (! quiet)
            status (true, {});
        std::cout << "Response word 1 = 1 (0x1)\n";
        return 0;
    }
    if (command == "flash-erase-region" && words.size() == 3 && words[1] == imageAddress)
    {
        uint64_t length = 0;
        if (! parseLength (words[2], length))
            return 1;
        const bool refused = device.hasFault ("erase-fails");
        if (! refused)
        {
            auto bytes = device.flash();
            if (bytes.size() < length)
                bytes.resize (length, 0xFF);
            std::fill (bytes.begin(), bytes.begin() + (std::ptrdiff_t) length, 0xFF);
            device.saveFlash (bytes);
        }
        if (! quiet)
            status (! refused, "Flash erase refused.");
        return refused ? 1 : 0;
    }
    if (command == "write-memory" && words.size() == 3 && words[1] == imageAddress)
    {
        std::ifstream in (fs::u8path (words[2]), std::ios::binary);
        if (! in)
        {
            std::cout << "Error: cannot read " << words[2] << "\n";
            return 1;
        }
        const std::vector<uint8_t> image { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
        auto bytes = device.flash();
        if (bytes.size() < image.size())
            bytes.resize (image.size(), 0xFF);
        std::copy (image.begin(), image.end(), bytes.begin());
        device.saveFlash (bytes);
        std::cout << "Wrote " << image.size() << " of " << image.size() << " bytes.\n";
        if (! quiet)
            status (true, {});
        return 0;
    }
    if (command == "read-memory" && words.size() == 4 && words[1] == imageAddress)
    {
        uint64_t length = 0;
        if (! parseLength (words[2], length))
            return 1;
        if (device.hasFault ("no-readback-file"))
        {
            if (! quiet)
                status (true, {});
            return 0;
        }
        auto bytes = device.flash();
        bytes.resize (length, 0xFF);
        if (device.hasFault ("wrong-readback") && ! bytes.empty())
            bytes[0] ^= 0x5A;
        std::ofstream out (fs::u8path (words[3]), std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
        std::cout << "Read " << bytes.size() << " of " << length << " bytes.\n";
        if (! quiet)
            status ((bool) out, "Cannot write " + words[3]);
        return out ? 0 : 1;
    }
    if (command == "reset" && words.size() == 1)
    {
        const bool refused = device.hasFault ("reset-fails");
        if (! refused)
            fs::remove (device.file ("bootloader"));
        if (! quiet)
            status (! refused, "Reset refused.");
        return refused ? 1 : 0;
    }

    std::cout << "Error: unknown command line\n";
    return 1;
}
// The words this program was started with and its state folder's variable, as UTF-8: on Windows the
// narrow ones are in the ANSI code page, where a letter beyond it is lost.
#ifdef _WIN32
std::string utf8 (const wchar_t* text)
{
    const int bytes = WideCharToMultiByte (CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out ((size_t) std::max (bytes, 1), '\0');
    WideCharToMultiByte (CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    out.resize (out.size() - 1);
    return out;
}

std::vector<std::string> startWords (int, char**)
{
    int count = 0;
    wchar_t** words = CommandLineToArgvW (GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back (utf8 (words[i]));
    LocalFree (words);
    return out;
}

std::string environment (const wchar_t* name)
{
    const wchar_t* value = _wgetenv (name);
    return value != nullptr ? utf8 (value) : std::string();
}
#define KORVEL_NAME(text) L##text
#else
std::vector<std::string> startWords (int argc, char** argv) { return { argv, argv + argc }; }

std::string environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? value : "";
}
#define KORVEL_NAME(text) text
#endif
} // namespace

int main (int argc, char** argv)
{
    const auto words = startWords (argc, argv);
    Device device;
    if (const auto dir = environment (KORVEL_NAME ("KORVEL_BLHOST_SIM_DIR")); ! dir.empty())
        device.folder = fs::u8path (dir);
    else if (! words.empty())
        device.folder = fs::u8path (words[0]).parent_path();
    if (device.folder.empty())
        device.folder = ".";

    std::vector<std::string> args (words.empty() ? words.end() : words.begin() + 1, words.end());
    {
        std::ofstream log (device.file ("commands.log"), std::ios::app);
        for (size_t i = 0; i < args.size(); ++i)
            log << (i > 0 ? " " : "") << args[i];
        log << "\n";
    }

    // [-u] [-t MS] -- COMMAND ARGS...
    size_t i = 0;
    bool usb = false;
    for (; i < args.size() && args[i] != "--"; ++i)
    {
        if (args[i] == "-u")
            usb = true;
        else if (args[i] == "-t" && i + 1 < args.size())
            ++i;
        else
        {
            std::cout << "Error: unexpected option " << args[i] << "\n";
            return 1;
        }
    }
    if (! usb || i + 1 >= args.size())
    {
        std::cout << "usage: blhost -u [-t MS] -- COMMAND [ARGS...]\n";
        return 1;
    }
    return run (device, std::vector<std::string> (args.begin() + (std::ptrdiff_t) i + 1, args.end()));
}
