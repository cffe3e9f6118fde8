/*
 * Checks how a requested name becomes a path, through the lookup table, then the search paths in
 * order, then the resource root, and how files are read, written and reported when missing. The
 * tests share the singleton, and the fixture resets its settings before and after each one. Reads
 * use a fixed folder of fixtures, while writes go to scratch folders. Failures are expected to
 * answer with an empty result or false and to log an error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TextLines.h"

namespace {

using testsupport::countLines;

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

const std::string kRoot = std::string(JELLYRUN_TEST_FIXTURES) + "/files/root";

// The singleton is shared by every test of the process; each test starts from the fixture root
// and leaves no lookup table or search path behind.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(kRoot);
        // An empty search path stands for the root itself. An empty list would find nothing, not
        // even a file in the root.
        files.setSearchPaths({""});
        files.setFilenameLookupDictionary({});
    }
    void TearDown() override {
        files.setResourceRoot("");
        files.setSearchPaths({""});
        files.setFilenameLookupDictionary({});
        // Clears the override set by the writable path test, so the default is worked out again
        // for later users.
        files.setWritablePath("");
    }

    FileUtils& files = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderUnderTheRoot) {
    struct Case {
        std::vector<std::string> paths;
        std::string file;
        std::string expected;  // contents, or "" when the file must not be found
    };
    // The first path that holds the file wins. title.txt is not in the root, so the first row goes
    // on to the Chinese folder and never reaches the English one; only_en.txt is missing from the
    // Chinese folder and is found in the next. A slash at the end or "./" in front makes no
    // difference.
    const Case cases[] = {
        {{"./", "share/Localized_zh", "share/Localized_en"}, "title.txt", "中文标题\n"},
        {{"./", "share/Localized_en"}, "title.txt", "english title\n"},
        {{"share/Localized_zh/", "share/Localized_en/"}, "only_en.txt", "only in english\n"},
        {{"./", "share/Localized_en"}, "a.txt", "root a\n"},
        {{""}, "a.txt", "root a\n"},
        {{"."}, "a.txt", "root a\n"},
        {{"./share/Localized_en"}, "title.txt", "english title\n"},
        {{"share/Localized_zh"}, "a.txt", ""},
        {{"./"}, "share", ""},  // a folder is not a file
        {{""}, "", ""},
        {{}, "a.txt", ""},
    };
    for (const Case& c : cases) {
        files.setSearchPaths(c.paths);
        std::string path = files.fullPathForFilename(c.file);
        SCOPED_TRACE("file '" + c.file + "', first path '" +
                     (c.paths.empty() ? "(none)" : c.paths[0]) + "'");
        EXPECT_EQ(files.isFileExist(c.file), !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_EQ(path, "");
        } else {
            // rfind with position 0 can match at the start alone, so this asks whether the path
            // begins with the root.
            EXPECT_EQ(path.rfind(kRoot + "/", 0), 0u) << path;
            EXPECT_EQ(files.getStringFromFile(c.file), c.expected);
        }
    }
}

TEST_F(FileUtilsTest, AddedSearchPathGoesToTheFrontOrTheBack) {
    files.setSearchPaths({"share/Localized_en"});
    // With true the new path goes before the others and its title wins; without it the path goes
    // to the back and the earlier one keeps winning.
    files.addSearchPath("share/Localized_zh", true);
    EXPECT_EQ(files.getStringFromFile("title.txt"), "中文标题\n");
    files.setSearchPaths({"share/Localized_en"});
    files.addSearchPath("share/Localized_zh");
    EXPECT_EQ(files.getStringFromFile("title.txt"), "english title\n");
    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{"share/Localized_en", "share/Localized_zh"}));
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
    // A search path without a.txt is set on purpose: an absolute name must not depend on it.
    files.setSearchPaths({"share/Localized_zh"});
    EXPECT_EQ(files.fullPathForFilename(kRoot + "/a.txt"), kRoot + "/a.txt");
    EXPECT_EQ(files.getStringFromFile(kRoot + "/a.txt"), "root a\n");
    EXPECT_EQ(files.fullPathForFilename(kRoot + "/missing.txt"), "");
}

TEST_F(FileUtilsTest, LookupTableRedirectsRequestedNames) {
    ASSERT_TRUE(files.loadFilenameLookupDictionaryFromFile("fileLookup.plist"));
    EXPECT_EQ(files.lookupFilename("Main.ccbi"), "Main.json");
    // A name the table doesn't hold comes back unchanged.
    EXPECT_EQ(files.lookupFilename("a.txt"), "a.txt");
    EXPECT_EQ(files.fullPathForFilename("Main.ccbi"), kRoot + "/Main.json");
    EXPECT_EQ(files.getStringFromFile("Main.ccbi"), "{\"class\": \"MainScene\"}\n");
    // The table names a file that is not there: the request fails rather than falling back.
    EXPECT_FALSE(files.isFileExist("Gone.ccbi"));
}

TEST_F(FileUtilsTest, LookupTableThatCannotBeUsedKeepsTheCurrentOne) {
    // Loads a good table first, so that there is something to lose when the bad ones are tried.
    ASSERT_TRUE(files.loadFilenameLookupDictionaryFromFile("fileLookup.plist"));
    for (const char* bad : {"plists/lookup_version2.plist", "plists/lookup_without_table.plist",
                            "plists/unclosed.plist", "no_such_table.plist"}) {
        // A new capture for each table, so the message checked below belongs to this one.
        testsupport::LogCapture capture;
        EXPECT_FALSE(files.loadFilenameLookupDictionaryFromFile(bad)) << bad;
        std::string errors = capture.takeErrors();
        EXPECT_NE(errors.find(bad), std::string::npos) << errors;
        EXPECT_EQ(files.lookupFilename("Main.ccbi"), "Main.json") << bad;
    }
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyWithOneErrorLine) {
    testsupport::LogCapture capture;
    EXPECT_TRUE(files.getDataFromFile("nothing/here.png").empty());
    std::string errors = capture.takeErrors();
    // One line exactly: the failed search and the failed read must not both report it.
    EXPECT_EQ(countLines(errors), 1) << errors;
    EXPECT_NE(errors.find("nothing/here.png"), std::string::npos) << errors;
}

TEST_F(FileUtilsTest, WrittenBytesReadBackExactlyAndReplaceTheOldFile) {
    ScratchFolder scratch;
    // The length is given because the first byte is zero, and a plain C string would end there.
    // The line-end bytes would show up a translation in text mode.
    std::string bytes("\x00\x01\xff\n\r\x7f", 6);
    bytes += std::string(200000, 'x');  // more than one read buffer
    std::string path = scratch.file("blob.bin");
    ASSERT_TRUE(files.writeStringToFile("old contents that are longer", path));
    ASSERT_TRUE(files.writeStringToFile(bytes, path));
    std::vector<std::uint8_t> data = files.getDataFromFile(path);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FileUtilsTest, WriteIntoAMissingFolderFailsWithAnError) {
    ScratchFolder scratch;
    testsupport::LogCapture capture;
    EXPECT_FALSE(files.writeStringToFile("x", scratch.file("no/such/folder/file.txt")));
    std::string errors = capture.takeErrors();
    EXPECT_EQ(countLines(errors), 1) << errors;
}

TEST_F(FileUtilsTest, WritablePathDefaultsToTheUserDataFolder) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv; the pointer
    // itself is afterwards just tested for null.
    std::string savedData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    EXPECT_EQ(files.getWritablePath(), "/tmp/data-home/jellyrun/");
    // Without the variable the path falls back to the home folder.
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The default is compared only for an absolute home; an unset or relative one has no expected
    // value here.
    if (home && home[0] == '/') {
        std::string expected = std::string(home) + (std::string(home).back() == '/' ? "" : "/") +
                               ".local/share/jellyrun/";
        EXPECT_EQ(files.getWritablePath(), expected);
    }
    // If the variable was not set before, it has already been left unset above.
    if (oldData) {
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    }
    files.setWritablePath("/tmp/saves");
    // The missing slash at the end is added, so callers can append a file name directly.
    EXPECT_EQ(files.getWritablePath(), "/tmp/saves/");
}

}  // namespace
