#include "support/ScratchFolder.h"
#include "document/MappingFile.h"
#include "document/SettingsFormat.h"
#include "firmware/CacheFolder.h"
#include "firmware/CatalogueXml.h"
#include "firmware/FirmwareServer.h"
#include "fuzz/checks/FuzzChecks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

// Every input a fuzzing harness once failed on is kept in tests/data/fuzz-findings/<harness>/ and
// goes through that harness's check here, in the ordinary build: the same code path (LOAD FILE's
// reader, the SysEx decoder, the settings file …) and the same conditions afterwards. Each must be
// refused cleanly now, or give the right result.
namespace
{
using namespace korvel::fuzz;

const juce::File findingsFolder { KORVEL_FUZZ_FINDINGS_DIR };

struct Finding
{
    std::string harness;
    juce::File file;
};

std::vector<Finding> allFindings()
{
    std::vector<Finding> found;
    for (const auto& h : harnesses())
    {
        auto files = findingsFolder.getChildFile (h.name).findChildFiles (juce::File::findFiles, false);
        files.sort();
        for (const auto& f : files)
            found.push_back ({ h.name, f });
    }
    return found;
}

std::string testName (const ::testing::TestParamInfo<Finding>& info)
{
    auto name = info.param.harness + "_" + info.param.file.getFileName().toStdString();
    for (auto& c : name)
        if (! std::isalnum ((unsigned char) c))
            c = '_';
    return name;
}

class FuzzFinding : public ::testing::TestWithParam<Finding>
{
protected:
    void SetUp() override
    {
        scratch = korvel::test::makeScratchFolder ("korvel-fuzz-finding");
    }
    void TearDown() override { scratch.deleteRecursively(); }

    juce::File scratch;
};
} // namespace

TEST_P (FuzzFinding, IsHandledCleanly)
{
    const auto& finding = GetParam();
    juce::MemoryBlock input;
    ASSERT_TRUE (finding.file.loadFileAsData (input)) << finding.file.getFullPathName();
    const auto* harness = findHarness (finding.harness);
    ASSERT_NE (harness, nullptr);
    EXPECT_EQ (harness->check (static_cast<const uint8_t*> (input.getData()), input.getSize(), scratch), juce::String())
        << finding.harness << " finding " << finding.file.getFileName();
}

INSTANTIATE_TEST_SUITE_P (Kept, FuzzFinding, ::testing::ValuesIn (allFindings()), testName);

// A folder that names no harness would be passed over without a word.
TEST (FuzzFindings, EveryFolderIsAHarness)
{
    const auto folders = findingsFolder.findChildFiles (juce::File::findDirectories, false);
    EXPECT_FALSE (folders.isEmpty()) << findingsFolder.getFullPathName();
    for (const auto& folder : folders)
        EXPECT_NE (findHarness (folder.getFileName()), nullptr) << folder.getFileName() << " is no harness";
}

// The faults behind kept inputs that showed as a JUCE assertion or an exception, which the checks above
// cannot see in this build: each input through the product's own function, and what it gives now.
TEST (FuzzFindings, EachFaultFoundIsFixed)
{
    const auto bytesOf = [] (const juce::File& file) {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        return bytes;
    };
    // A catalogue's refusal, or where each of its entries' images would download from.
    const auto catalogueOutcome = [&] (const juce::File& f) {
        const auto bytes = bytesOf (f);
        juce::ValueTree catalogue;
        if (const auto r = korvel::catalogueFromText (static_cast<const char*> (bytes.getData()), bytes.getSize(), catalogue); r.failed())
            return r.getErrorMessage();
        juce::StringArray urls;
        for (const auto& entry : catalogue)
            urls.add (korvel::downloadUrlForEntry (entry).toString (false).fromLastOccurrenceOf ("/", false, false).quoted());
        return urls.joinIntoString (" ");
    };
    const struct
    {
        const char* input;
        std::function<juce::String (const juce::File&)> outcome;
        const char* expected;
    } cases[] = {
        // JUCE decoded "base64:…" trusting the size in front of the data: std::bad_alloc.
        { "mapping-reader/binary-attribute-size-prefix",
          [] (const juce::File& f) { return korvel::MappingFile::read (f).result.getErrorMessage(); },
          "Could not load mapping data: Mapping: the attribute 'base64:x' holds binary data, which a mapping never has" },
        // Bytes that are no UTF-8 went to juce::String::fromUTF8 and were read as some other text.
        { "settings/binary-value-not-utf8",
          [&] (const juce::File& f) {
              juce::StringPairArray values;
              return korvel::SettingsFormat::parse (bytesOf (f), 1 << 20, values).getErrorMessage();
          },
          "the settings file is damaged: value 1 of its 1 is not UTF-8 text" },
        // An image name whose %XX escapes decode to no UTF-8 text passed as a name to download under.
        { "firmware-catalogue/image-name-escape-not-utf8",
          [&] (const juce::File& f) {
              const auto bytes = bytesOf (f);
              juce::ValueTree catalogue;
              if (const auto r = korvel::catalogueFromText (static_cast<const char*> (bytes.getData()), bytes.getSize(), catalogue); r.failed())
                  return r.getErrorMessage();
              const auto name = korvel::downloadUrlForEntry (catalogue.getChild (0)).getFileName();
              return name + (korvel::safeChildFile (f.getParentDirectory(), name) == juce::File() ? " refused" : " kept");
          },
          "%8d.bin refused" },
        // An attribute given twice: JUCE's tree kept both values, the reader one of them.
        { "firmware-catalogue/duplicate-attribute", catalogueOutcome,
          "it is not well-formed XML (line 3: the attribute 'fw' appears twice in the element 'firmware')" },
        // '?' in an image's name: JUCE's URL decoded what followed as its query, into no UTF-8 text.
        { "firmware-catalogue/query-in-image-name", catalogueOutcome, "\"\" \"\" \"%2e%2e%2fup.bin\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.outcome (findingsFolder.getChildFile (c.input)), juce::String (c.expected)) << c.input;
}
