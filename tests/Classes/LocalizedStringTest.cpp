/*
 * Pins down how the text file is parsed, which language file is chosen and how long a loaded table
 * is kept. A test points the resource root at a fixture folder, sets the device language through a
 * platform hook and purges the cache; the next lookup then loads the table. Without the purge, a
 * change of folder or language has no effect on the answers.
 */
#include "LocalizedString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/platform/Platform.h"

namespace {

const std::string kRoot = std::string(JELLYRUN_TEST_FIXTURES) + "/classes/localized/";

class LocalizedStringTest : public ::testing::Test {
protected:
    void TearDown() override {
        PurgeLocalizedStringCached();
        engine::platform::resetHooks();
    }

    // The purge makes the next lookup load from the new folder and language, not answer from a
    // table that an earlier test left behind.
    void useFiles(const std::string& folder, const std::string& language) {
        engine::FileUtils::getInstance().setResourceRoot(kRoot + folder);
        engine::FileUtils::getInstance().setSearchPaths({""});
        setLanguage(language);
        PurgeLocalizedStringCached();
    }

    // Installs a fresh set of hooks holding only the language. The cached table is left alone on
    // purpose, so a test can change the language without a reload.
    void setLanguage(const std::string& language) {
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [language] { return language; };
        engine::platform::setHooks(hooks);
    }
};

struct TextCase {
    const char* name;
    const char* folder;
    const char* key;
    // A null here also makes the test compare pointers instead of text.
    const char* expected;  // null: the lookup answers the key itself
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class TextFileLines : public LocalizedStringTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextFileLines, AnswerAsTheFileFormatReads) {
    const TextCase& c = GetParam();
    useFiles(c.folder, "en");
    // The copy gives the key an address of its own, so the pointer check cannot succeed just
    // because two equal literals share storage.
    std::string key = c.key;
    const char* answer = LocalizedString(key.c_str(), nullptr);
    if (c.expected == nullptr) {
        EXPECT_EQ(answer, key.c_str()) << "should answer the very pointer it was given";
    } else {
        EXPECT_STREQ(answer, c.expected);
    }
}

// These rows record how the parser behaves, quirks included, since existing text files may depend
// on it. Without a space before the equals sign the key loses its last letter, so "abc" is found
// only as "ab". Only the first equals sign splits a line, which is why "a=b=c" survives whole. A
// carriage return at the end of a line keeps the closing quote and semicolon from being stripped,
// and both stay in the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileLines,
    ::testing::Values(
        TextCase{"Plain", "lines", "plain", "Plain text"},
        TextCase{"OnlyTheFirstEqualsSplits", "lines", "two_equals", "a=b=c"},
        TextCase{"NoSpaceBeforeEqualsLosesALetter", "lines", "ab",
                 "no space before the equals sign"},
        TextCase{"NoSpaceBeforeEqualsFullKeyIsUnknown", "lines", "abc", nullptr},
        TextCase{"SpaceBeforeEqualsKeepsTheKey", "lines", "abd", "a space before the equals sign"},
        TextCase{"BackslashNIsALineFeed", "lines", "newline", "first\nsecond"},
        TextCase{"OtherBackslashesStay", "lines", "other_escape", "tab\\tstays"},
        TextCase{"EmptyValueAnswersTheKey", "lines", "empty", nullptr},
        TextCase{"DoubleSlashInsideAValueIsRead", "lines", "url", "see http://example.org/page"},
        TextCase{"FourSlashesDropTheLine", "lines", "slashes", nullptr},
        TextCase{"FourSlashCommentLine", "lines", "commented", nullptr},
        TextCase{"OpeningCommentDropsTheLine", "lines", "starred", nullptr},
        TextCase{"RepeatedKeyKeepsItsFirstValue", "lines", "repeated", "first value"},
        TextCase{"TabsAroundTheEquals", "lines", "tabs", "tabbed"},
        TextCase{"EveryClosingQuoteGoes", "lines", "inner_quotes", "say \"hi"},
        TextCase{"ReadOnAfterABlankLine", "lines", "after_blank", "read"},
        TextCase{"CarriageReturnBlocksTheClosingStrip", "lines", "crlf", "kept\";\r"},
        TextCase{"LineAfterACarriageReturnLine", "lines", "next", "fine"},
        TextCase{"FileWithoutFinalLineFeedLosesItsLastByte", "nofinal", "last", "wor"},
        TextCase{"FileWithoutFinalLineFeedEarlierLines", "nofinal", "first", "one"},
        TextCase{"MissingFileAnswersTheKey", "missing", "plain", nullptr},
        TextCase{"UnknownKey", "lines", "not_there", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizedStringTest, ChineseDeviceReadsOnlyTheChineseFileUntilAPurge) {
    useFiles("chinese", "zh");
    EXPECT_STREQ(LocalizedString("greeting", nullptr), "你好");
    // There is no fallback from the Chinese file to the English one: a text missing there shows
    // its key, even though the English file has it.
    EXPECT_STREQ(LocalizedString("only_en", nullptr), "only_en");

    setLanguage("en");
    EXPECT_STREQ(LocalizedString("greeting", nullptr), "你好") << "the table is kept for the run";
    EXPECT_STREQ(LocalizedString("only_en", nullptr), "only_en");

    PurgeLocalizedStringCached();
    EXPECT_STREQ(LocalizedString("greeting", nullptr), "Hello");
    EXPECT_STREQ(LocalizedString("only_en", nullptr), "English only");
}

TEST_F(LocalizedStringTest, RegionalChineseCountsAsChinese) {
    useFiles("chinese", "zh-Hans");
    EXPECT_STREQ(LocalizedString("greeting", nullptr), "你好");
}

TEST_F(LocalizedStringTest, AnswerStaysValidWhileTheTableIsKept) {
    useFiles("lines", "en");
    const char* first = LocalizedString("plain", nullptr);
    for (int i = 0; i < 50; ++i) {
        LocalizedString("two_equals", nullptr);
    }
    // Comparing the pointers shows that the answer refers to the kept table, so callers may hold
    // it across other lookups. A purge ends that guarantee.
    EXPECT_EQ(LocalizedString("plain", nullptr), first);
    EXPECT_STREQ(first, "Plain text");
}

// The text file is found through the search paths, so a localized folder listed first wins.
TEST_F(LocalizedStringTest, FileIsResolvedThroughTheSearchPaths) {
    useFiles("", "en");
    // The first folder that has the file supplies the whole table. "greeting" comes from chinese/,
    // while "plain", which only lines/ could answer, shows its key because files are not merged.
    engine::FileUtils::getInstance().setSearchPaths({"missing/", "chinese/", "lines/"});
    EXPECT_STREQ(LocalizedString("greeting", nullptr), "Hello");
    EXPECT_STREQ(LocalizedString("plain", nullptr), "plain");
}

}  // namespace
