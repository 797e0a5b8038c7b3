/*
 * Tests the firmware helpers that need no device. These cover reading version numbers out of
 * names, picking and finding catalogue entries, matching image names to a product, the upgrade
 * wizard's step texts, which downloaded names may be saved, and where the caches folder lies. The
 * local catalogue helper builds trees with the same "firmwares"/"firmware" shape that a fetched
 * catalogue has. The CacheFolder test sets environment variables and clears each one before it
 * moves on to the next case.
 */
#include "support/FirmwareTestSupport.h"
#include "support/Environment.h"

#include "device/Product.h"
#include "firmware/CacheFolder.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/StepTexts.h"

using namespace korvel;

namespace
{
// All entries share pid 2054 and the name Dorna and keep the given order, so only the version and
// fw fields differ between children.
juce::ValueTree catalogue (std::initializer_list<std::pair<const char*, const char*>> versionsAndFws)
{
    juce::ValueTree tree ("firmwares");
    for (const auto& [version, fw] : versionsAndFws)
        tree.appendChild (juce::ValueTree ("firmware", { { "pid", 2054 }, { "name", "Dorna" }, { "version", version }, { "fw", fw } }), nullptr);
    return tree;
}
} // namespace

TEST (FirmwareCatalogue, VersionIsReadFromTheFirstDot)
{
    // A version is the one digit before the first dot plus the digits after it. "V2.3" gives 2.3,
    // and ".05 first" gives 0 because no digit stands before the dot.
    const struct { const char* text; float version; } cases[] = {
        { "Dorna V1.05 Port 4", 1.05f }, { "dorna/dorna_v1.06.bin", 1.06f }, { "1.10", 1.10f }, { "V2.3", 2.3f },
        { "no dot here", 0.0f },         { ".05 first", 0.0f },            { "", 0.0f },
        { "12.34", 2.34f }, // only one digit before the dot is read
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (getNameStringVersionFloat (c.text), c.version) << c.text;
}

TEST (FirmwareCatalogue, NewestEntryIsTheFirstWithTheHighestVersion)
{
    // Both 1.10 entries tie, and the earlier one ("b_1.10.bin") wins. A tree with no children
    // yields the empty string.
    EXPECT_EQ (getFirstMaxVerFwNameFromVtree (catalogue ({ { "1.02", "a_1.02.bin" }, { "1.10", "b_1.10.bin" }, { "1.10", "c_1.10.bin" } })),
               "b_1.10.bin");
    EXPECT_EQ (getFirstMaxVerFwNameFromVtree (juce::ValueTree ("firmwares")), "");
}

TEST (FirmwareCatalogue, EntriesAreLabelledAndFoundByVersion)
{
    const auto tree = catalogue ({ { "1.06", "dorna/dorna_v1.06.bin" }, { "1.07", "dorna/dorna_v1.07.bin" } });
    // The label is the entry's name, then "V" and its version text.
    EXPECT_EQ (entryLabel (tree.getChild (1)), "Dorna V1.07");
    EXPECT_EQ (indexOfVersion (tree, "1.07"), 1);
    // Versions come back in catalogue order.
    EXPECT_EQ (versionsOnOffer (tree), (juce::StringArray { "1.06", "1.07" }));
    // Only the entry's text as written: the lenient reading would take "11.07" for 1.07.
    for (const char* typed : { "2.00", "11.07", "1.070", " 1.07", "1.07 ", "1", "" })
        EXPECT_EQ (indexOfVersion (tree, typed), -1) << typed;
}

TEST (FirmwareCatalogue, ImageNamesMustFitTheProduct)
{
    ProductState state;
    EXPECT_TRUE (isValidFmwName ("dorna_v1.06", 2054, state));
    EXPECT_FALSE (isValidFmwName ("other_v1.06", 2054, state));
    EXPECT_TRUE (isValidFmwName ("anything", 2091, state)); // no rule: every name
    // Adding the product to this same state brings in its name patterns. "test_v2.00" fits only
    // the last pattern, "*test_*".
    state.addProduct ({ 2091, "Arvix Test", "arvix test*", "*test_*" });
    EXPECT_FALSE (isValidFmwName ("anything", 2091, state));
    EXPECT_TRUE (isValidFmwName ("test_v2.00", 2091, state));
}

TEST (FirmwareCatalogue, StepTexts)
{
    using namespace UpgradeHelpers;
    const char* buttons[] = { "Start", "Enter", "Activate", "Select Version", "Upgrade" };
    // With the flag true, steps 0 to numSteps-1 take the five button names in order, and each
    // description quotes its own button in double quotes.
    for (int s = 0; s < numSteps; ++s)
    {
        EXPECT_EQ (buttonNameForStep (s, true), buttons[s]);
        EXPECT_TRUE (descriptionForStep (s, true).contains ("\"" + juce::String (buttons[s]) + "\"")) << s;
    }
    // Step 3 with the flag false offers a file instead of the catalogue's version list.
    EXPECT_EQ (buttonNameForStep (3, false), "Load File");
    EXPECT_TRUE (descriptionForStep (3, false).startsWith ("Download the latest firmware on \""));
    // An index out of range gives "Invalid Step" as the button and an empty description.
    EXPECT_EQ (buttonNameForStep (5, true), "Invalid Step");
    EXPECT_EQ (descriptionForStep (-1, true), "");
    EXPECT_EQ (descriptionForStep (0, true), "Please connect your Arvix device and click \"Start\" button \nto create the connection");

    bool flag = false;
    {
        // ScopedFlag sets the flag for its lifetime and clears it again when it is destroyed.
        const ScopedFlag f (flag);
        EXPECT_TRUE (flag);
    }
    EXPECT_FALSE (flag);
}

TEST (FirmwareCatalogue, DownloadedNamesStayInTheCachesFolder)
{
    const struct { const char* name; bool safe; } cases[] = {
        { "dorna_v1.07.bin", true }, { "..", false },           { ".", false },          { "", false },
        { "a/b.bin", false },        { "..%2F..%2Fx", false },  { "a%5Cb", false },       { "x\nls", false },
        { "%2E%2E", false },         { "dorna v1.07.bin", true },
        // Escapes are decoded to bytes that must be UTF-8 text, without C1 controls or a zero byte.
        { "caf%C3%A9.bin", true },   { "%8d.bin", false },      { "%C2%85.bin", false },  { "a%00b.bin", false },
    };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("caches");
    for (const auto& c : cases)
    {
        EXPECT_EQ (isSafeCacheFileName (c.name), c.safe) << c.name;
        // safeChildFile returns a default juce::File for every name that isSafeCacheFileName
        // refuses, so the two always agree.
        EXPECT_EQ (safeChildFile (folder, c.name) != juce::File(), c.safe) << c.name;
    }
}

using CacheFolder = korvel::test::FirmwareTest;

TEST_F (CacheFolder, FollowsTheOverrideElseTheUsersCache)
{
    // Without the override, a session's folder is the fixture's caches().
    EXPECT_EQ (makeSession (2054)->cachesFolder(), caches());
    // KORVEL_CACHES_DIR takes the place of the system's folder when it is an absolute path.
    korvel::test::setEnvironment ("KORVEL_CACHES_DIR", folder.getChildFile ("mine").getFullPathName().toRawUTF8());
    EXPECT_EQ (cachesFolder(), folder.getChildFile ("mine"));
    korvel::test::setEnvironment ("KORVEL_CACHES_DIR", "relative/ignored");
    EXPECT_EQ (cachesFolder(), systemCachesFolder());
    korvel::test::clearEnvironment ("KORVEL_CACHES_DIR");
#if JUCE_WINDOWS
    // The machine's application data, which an administrator (Wine's user) can write.
    EXPECT_EQ (cachesFolder().getFullPathName(), "C:\\ProgramData\\Arvix\\Caches");
    // Windows has one fixed folder, so the XDG rules below apply only elsewhere.
    return;
#endif
    // The XDG checks hold only where no /Library/Caches directory exists.
    if (juce::File ("/Library/Caches").isDirectory())
        GTEST_SKIP() << "this machine has a machine-wide caches folder";
    korvel::test::setEnvironment ("XDG_CACHE_HOME", folder.getFullPathName().toRawUTF8());
    // An absolute XDG_CACHE_HOME gets an "Arvix" child. A relative one is ignored in favour of
    // ~/.cache/Arvix.
    EXPECT_EQ (cachesFolder(), folder.getChildFile ("Arvix"));
    korvel::test::setEnvironment ("XDG_CACHE_HOME", "relative/ignored");
    EXPECT_EQ (cachesFolder(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache/Arvix"));
    korvel::test::clearEnvironment ("XDG_CACHE_HOME");
}
