#include "checks/FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// One libFuzzer harness; KORVEL_FUZZ_HARNESS names the check it runs (checks/Harnesses.cpp).
// A problem the check reports, and every JUCE assertion, stops it as a crash would, so that
// libFuzzer keeps the input.
namespace
{
using namespace korvel::fuzz;

// JUCE_LOG_ASSERTIONS sends each assertion to the current logger.
class StopOnAssertion : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
        if (message.startsWith ("JUCE Assertion failure"))
            std::abort();
    }
};

// The folder the checks write their files in: KORVEL_FUZZ_SCRATCH, else one of this process's in
// memory; removed at exit.
struct Scratch
{
    Scratch()
    {
        const auto given = juce::SystemStats::getEnvironmentVariable ("KORVEL_FUZZ_SCRATCH", {});
        const juce::File shm ("/dev/shm");
        const auto base = given.isNotEmpty() ? juce::File (given)
                                             : (shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory));
        folder = base.getChildFile ("korvel-fuzz-" + juce::String ((int) getpid()));
        folder.deleteRecursively();
        if (folder.createDirectory().failed())
        {
            std::fprintf (stderr, "cannot make the folder %s\n", folder.getFullPathName().toRawUTF8());
            std::abort();
        }
    }
    ~Scratch() { folder.deleteRecursively(); }
    juce::File folder;
};

struct Run
{
    ~Run() { juce::Logger::setCurrentLogger (nullptr); }

    const Harness* harness = findHarness (KORVEL_FUZZ_HARNESS);
    Scratch scratch;
    StopOnAssertion logger;
};
Run* run = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static Run started;
    if (started.harness == nullptr)
    {
        std::fprintf (stderr, "no check is called %s\n", KORVEL_FUZZ_HARNESS);
        std::abort();
    }
    juce::Logger::setCurrentLogger (&started.logger);
    run = &started;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto problem = run->harness->check (data, size, run->scratch.folder);
    if (problem.isNotEmpty())
    {
        std::fprintf (stderr, "\n%s: %s\n", run->harness->name, problem.toRawUTF8());
        std::abort();
    }
    return 0;
}
