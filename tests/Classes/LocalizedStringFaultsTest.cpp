/*
 * Feeds the text lookup files that exist but yield no text, and checks that the key comes back and
 * that the log names the file exactly once. Each case gets its own scratch folder as resource
 * root, and the cache is purged so that the file is read afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../engine/files/ScratchFolder.h"
#include "LocalizedString.h"
#include "engine/files/BoundedFile.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Platform.h"
#include "support/TextLines.h"

namespace {

namespace fs = std::filesystem;

struct BadTextFile {
    const char* name;
    std::function<void(const std::string&)> make;
};

// Text files that are there but give nothing: the keys show raw, so the log must say why.
const BadTextFile kBadTextFiles[] = {
    {"empty", [](const std::string& path) { std::ofstream{path}; }},
    {"no line holds a text",
     [](const std::string& path) { std::ofstream(path) << "\x89PNG\r\n\x1a\n\x00\x01garbage\n"; }},
    {"larger than a text may be",
     [](const std::string& path) {
         std::ofstream(path) << "\"plain\" = \"Plain text\";\n";
         // Growing the file keeps its valid first line, so "plain" would be answered with its text
         // if the limit were not enforced. One byte over is enough to be refused.
         fs::resize_file(path, engine::filelimit::kText + 1);
     }},
};

TEST(LocalizedStringFaultsTest, ATextFileThatGivesNothingIsNamedOnceInTheLog) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string savedRoot = files.getResourceRoot();
    engine::platform::Hooks hooks;
    hooks.deviceLanguage = [] { return std::string("en"); };
    engine::platform::setHooks(hooks);
    for (const BadTextFile& c : kBadTextFiles) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        fs::create_directories(scratch.file("share/local"));
        c.make(scratch.file("share/local/Localized_en"));
        files.setResourceRoot(scratch.path());
        files.setSearchPaths({""});
        PurgeLocalizedStringCached();

        testing::internal::CaptureStderr();
        // Repeated lookups must not repeat the message, so a failed load has to be remembered
        // until the next purge.
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(LocalizedString("plain", nullptr), "plain");
        }
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testsupport::countLines(errors), 1) << errors;
        EXPECT_NE(errors.find(scratch.file("share/local/Localized_en")), std::string::npos)
            << errors;
    }
    // Root, hooks and cached table are shared by the whole process and would otherwise leak into
    // later tests.
    PurgeLocalizedStringCached();
    files.setResourceRoot(savedRoot);
    engine::platform::resetHooks();
}

}  // namespace
