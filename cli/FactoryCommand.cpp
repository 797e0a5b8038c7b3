#include "MappingArgs.h"

#include "model/CtlStore.h"
#include "model/HostPlatform.h"

// korvel-cli factory OUT [--host mac|linux|windows]: the factory mapping as a mapping file.
namespace korvel::cli
{
namespace
{
int runFactory (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--host", CommandOption::value }, { "--force" } });
    if (const auto status = refusedArgs ("factory", args))
        return *status;
    auto host = korvel::runningPlatform();
    if (args.has ("--host"))
    {
        const auto slug = args.value ("--host");
        const auto chosen = korvel::hostPlatformFromSlug (slug);
        if (! chosen)
            return usageError ("factory: --host takes mac, linux or windows, not '" + slug + "'");
        host = *chosen;
    }

    const auto files = args.positionals();
    if (files.size() != 1)
        return usageError ("factory: give exactly one output file");

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    // Never a folder, a link or a device turned into a file.
    if (const auto r = korvel::files::checkOutput (out); r.failed())
        return fail ("cannot write " + out.getFullPathName() + ": " + r.getErrorMessage());

    const korvel::CtlStore store (host);
    // The form SAVE FILE writes, replacing the file only once the new one is whole.
    juce::String notice;
    if (const auto r = korvel::MappingFile::write (store.getState(), out, korvel::writeBytesToFile, replaceOptions (args, notice));
        r.failed())
        return writeFailed (out, r);
    tellNotice (notice);
    return ok;
}

} // namespace

Command factoryCommand()
{
    return { "factory", "factory OUT [--host mac|linux|windows] [--force]",
             "write the factory mapping of every slot and mode to the mapping file OUT "
             "(for the given host; default: this computer's platform)",
             runFactory };
}
} // namespace korvel::cli
