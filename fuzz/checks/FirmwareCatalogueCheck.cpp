/*
 * Reads the input as a server's firmware catalogue and reports a problem when an accepted
 * catalogue breaks a rule its users rely on. A refusal must give a reason, and an accepted text
 * must have a root. Where JUCE's reader can be given the text, that root must match JUCE's tree.
 * The Dorna entries then go through versionsOnOffer, indexOfVersion, downloadUrlForEntry,
 * safeChildFile and getFirstMaxVerFwNameFromVtree, and each result is checked against the entries
 * it came from.
 */
#include "FuzzChecks.h"
#include "JuceReader.h"

#include "device/Product.h"
#include "firmware/CacheFolder.h"
#include "firmware/CatalogueXml.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"

// The firmware catalogue as the server sends it: read (catalogueFromText), its entries for the
// Dorna taken as the wizard and korvel-cli firmware take them, and each image's download kept
// inside the caches folder. What the reader accepts, juce::ValueTree::fromXml makes the same tree of.
namespace korvel::fuzz
{
namespace
{
// Quotes at most the first 300 characters of each tree's XML, so a large catalogue still gives a
// short report; empty when the trees are equivalent.
juce::String differentTrees (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! a.isEquivalentTo (b))
        return "the reader's tree is " + a.toXmlString().substring (0, 300).quoted() + ", JUCE's " + b.toXmlString().substring (0, 300).quoted();
    return {};
}
} // namespace

juce::String checkFirmwareCatalogue (const uint8_t* data, size_t size, const juce::File& scratch)
{
    const auto* text = reinterpret_cast<const char*> (data);
    juce::ValueTree tree;
    // A refusal is a finding only when its message is empty; returning an empty string ends this
    // input without a problem.
    if (const auto r = korvel::catalogueFromText (text, size, tree); r.failed())
        return r.getErrorMessage().isEmpty() ? "a refusal without its reason" : juce::String();
    if (! tree.isValid())
        return "an accepted catalogue without a root";

    // Attributes "base64:…" are texts here; JUCE would decode them.
    bool binaryNames = false;
    // Held in a std::function so the lambda can call itself on each child.
    std::function<void (const juce::ValueTree&)> look = [&] (const juce::ValueTree& node) {
        for (int i = 0; i < node.getNumProperties(); ++i)
            binaryNames = binaryNames || node.getPropertyName (i).toString().startsWith ("base64:");
        for (const auto& child : node)
            look (child);
    };
    look (tree);
    // The JUCE comparison is skipped for attribute names starting with "base64:", for names
    // outside plain XML, and for a processing instruction inside an element, since JUCE decodes,
    // asserts on or loops on those.
    if (! binaryNames && hasPlainNamesOnly (tree) && juceCanRead (text, size))
        if (const auto juce = juceTree (text, size); juce.isValid())
            if (auto d = differentTrees (tree, juce); d.isNotEmpty())
                return d;

    // What fetchAvailableFirmwares keeps: the entries of the product asked for.
    auto firmwares = tree.createCopy();
    // Counting down means removing child i shifts only children already visited: with four
    // children, removing 2 and then 1 still reaches 0.
    for (int i = firmwares.getNumChildren(); --i >= 0;)
        if ((int) firmwares.getChild (i).getProperty ("pid") != korvel::Product::dorna)
            firmwares.removeChild (i, nullptr);

    const auto versions = korvel::versionsOnOffer (firmwares);
    // One version per entry is required, so versions[i] belongs to child i in the loop below.
    if (versions.size() != firmwares.getNumChildren())
        return "versions on offer: " + juce::String (versions.size()) + " for " + juce::String (firmwares.getNumChildren()) + " entries";
    const auto folder = scratch.getChildFile ("caches");
    const korvel::ProductState state;
    for (int i = 0; i < firmwares.getNumChildren(); ++i)
    {
        const auto entry = firmwares.getChild (i);
        (void) korvel::entryLabel (entry);
        (void) korvel::getNameStringVersionFloat (versions[i]);
        // The index must be the first entry with that version, so it is never after i. With
        // versions 1.0, 1.0, entry 1 may be found at 0.
        const int found = korvel::indexOfVersion (firmwares, versions[i]);
        if (found < 0 || found > i || versions[found] != versions[i])
            return "the version of entry " + juce::String (i) + " is found at " + juce::String (found);
        const auto fw = entry.getProperty ("fw").toString();
        (void) korvel::isValidFmwName (fw.toLowerCase().trim(), (unsigned int) korvel::Product::dorna, state);
        const auto url = korvel::downloadUrlForEntry (entry);
        // A URL must come out exactly when the image name is non-empty and free of '?' and '#'.
        // For example, "a?b" must give an empty URL.
        if ((fw.isEmpty() || fw.containsAnyOf ("?#")) != url.isEmpty())
            return "the entry's image " + fw.quoted() + " downloads from " + url.toString (false).quoted();
        const auto destination = korvel::safeChildFile (folder, url.getFileName());
        // A default File counts as a refused name; any other destination must sit directly in the
        // caches folder.
        if (destination != juce::File() && (destination.getParentDirectory() != folder || ! destination.isAChildOf (folder)))
            return "the image " + fw.quoted() + " would be saved as " + destination.getFullPathName();
    }
    const auto newest = korvel::getFirstMaxVerFwNameFromVtree (firmwares);
    // An empty newest name passes; otherwise it must be some Dorna entry's "fw".
    bool listed = newest.isEmpty();
    for (const auto& entry : firmwares)
        listed = listed || entry.getProperty ("fw").toString() == newest;
    if (! listed)
        return "the newest image " + newest.quoted() + " is no entry's";
    return {};
}
} // namespace korvel::fuzz
