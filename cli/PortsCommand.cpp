/*
 * Lists the MIDI output ports and then the input ports. Each name is shown with the product id and
 * product name derived from it, and its port number. It then shows which output would be chosen as
 * the Dorna's port. With --virtual it first switches to virtual ports and starts a simulated
 * Dorna, so its ports are listed too.
 */
#include "Commands.h"

#include "device/DeviceNames.h"
#include "device/Product.h"
#include "document/MessageText.h"
#include "ports/MidiPorts.h"
#include "sim/SimDorna.h"

#include <iostream>

// korvel-cli ports [--virtual]: the MIDI ports with the product and port number each name stands for.
namespace korvel::cli
{
namespace
{
void printList (const char* heading, const juce::StringArray& names)
{
    std::cout << heading << ":\n";
    // An empty list still gets its heading, followed by "(none)".
    if (names.isEmpty())
        std::cout << "  (none)\n";
    for (const auto& n : names)
    {
        const auto product = korvel::Product::pidFromDeviceName (n);
        std::cout << "  " << n.quoted() << "  product " << static_cast<int> (product) << " ("
                  << product.getName() << ")  port " << korvel::getPortNumOfDevc (n) << "\n";
    }
}

int runPorts (const juce::StringArray& given, korvel::ports::MidiPorts& midiPorts)
{
    const CommandArgs args (given, { { "--virtual" } });
    if (const auto status = refusedArgs ("ports", args))
        return *status;
    if (! args.positionals().isEmpty())
        return usageError ("ports: unexpected argument " + quotedPrintable (args.positionals()[0]));

    // Held until runPorts returns, so the simulated Dorna lives through the listing.
    std::unique_ptr<korvel::sim::SimDorna> dorna;
    if (args.has ("--virtual"))
    {
        midiPorts.useVirtualPorts();
        dorna = korvel::sim::SimDorna::startOnVirtualPorts (midiPorts);
    }

    // Kept in a variable because the Dorna's port is chosen from these same names.
    const auto outputs = midiPorts.getOutputNames();
    printList ("Output ports", outputs);
    printList ("Input ports", midiPorts.getInputNames());

    const auto dornaPid = static_cast<int> (korvel::Product::dorna);
    // Chooses among the output names only; an empty result prints the not-found text for the
    // Dorna's pid.
    const auto chosen = korvel::targetPortWithHighestNumber (outputs, dornaPid, true);
    if (chosen.isEmpty())
        std::cout << korvel::jstrTarDevcNotFound (dornaPid) << "\n";
    else
        std::cout << "The Dorna's port: " << chosen.quoted() << "\n";
    return ok;
}

} // namespace

Command portsCommand()
{
    return { "ports", "ports [--virtual]",
             "list the MIDI ports with product id, product name and port number "
             "(--virtual: on the virtual ports, with a simulated Dorna)",
             runPorts };
}
} // namespace korvel::cli
