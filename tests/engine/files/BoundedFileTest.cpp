/*
 * Checks that a file is read only if it is a regular one within a given size, and that a refusal
 * gives its reason and comes promptly. A table of path makers builds the awkward cases, and each
 * runs under a time limit, since a careless read of a pipe or an endless device would never
 * return. The other tests cover the exact limit and the same refusal reached through the asset
 * reader.
 */
#include "engine/files/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "engine/files/FileUtils.h"
#include "support/FinishesWithin.h"

namespace {

namespace fs = std::filesystem;
using testsupport::finishesWithin;

// Files that are not what a reader takes them for, made fresh in a scratch folder.
struct NotAFile {
    const char* name;
    std::function<std::string(const ScratchFolder&)> make;  // answers the path
    // A piece of the expected reason, searched for in the message, so the rest of the wording may
    // change.
    const char* why;
};

const NotAFile kNotFiles[] = {
    {"a pipe no one writes to",
     [](const ScratchFolder& scratch) {
         std::string path = scratch.file("pipe");
         // Opening such a pipe for reading normally blocks until a writer comes, and here none
         // does.
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "not a regular file"},
    {"a device without end", [](const ScratchFolder&) { return std::string("/dev/zero"); },
     "not a regular file"},
    {"a folder",
     [](const ScratchFolder& scratch) {
         fs::create_directory(scratch.file("folder"));
         return scratch.file("folder");
     },
     "a folder"},
    {"a file beyond the limit",
     [](const ScratchFolder& scratch) {
         std::string path = scratch.file("huge");
         // Creates the empty file and closes it at the end of the statement, ready to be resized.
         // The braces matter: with parentheses the line would be taken as a declaration of path.
         std::ofstream{path};
         fs::resize_file(path, engine::filelimit::kText + 1);  // sparse: costs no disk
         return path;
     },
     "larger than"},
};

TEST(BoundedFileTest, WhatIsNotARegularFileWithinItsLimitIsRefusedAtOnce) {
    for (const NotAFile& c : kNotFiles) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::string path = c.make(scratch);
        EXPECT_TRUE(finishesWithin(10, [&] {
            std::vector<std::uint8_t> bytes;
            std::string why;
            bool read = engine::readBoundedFile(path, engine::filelimit::kText, bytes, why);
            // The reason is examined before checkBoundedFile runs, because that call is given the
            // same string. The check alone must refuse the file as well.
            return !read && bytes.empty() && why.find(c.why) != std::string::npos &&
                   !engine::checkBoundedFile(path, engine::filelimit::kText, why);
        }));
    }
}

TEST(BoundedFileTest, ARegularFileUpToTheLimitIsReadWhole) {
    ScratchFolder scratch;
    std::string path = scratch.file("exact");
    // 12305 bytes: three blocks of 4096 and a rest of 17, so a reader that works in blocks must
    // also handle a short last one.
    std::string contents(4096 * 3 + 17, 'x');
    std::ofstream(path, std::ios::binary) << contents;
    std::string read;
    std::string why;
    // The limit is inclusive: a file of exactly that size is read, and with a limit one byte lower
    // it is refused.
    EXPECT_TRUE(engine::readBoundedFile(path, contents.size(), read, why)) << why;
    EXPECT_EQ(read, contents);
    EXPECT_FALSE(engine::readBoundedFile(path, contents.size() - 1, read, why));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
}

// Asset reads name the file and the reason, and the game goes on without it.
TEST(BoundedFileTest, AnAssetLargerThanItsKindMayBeIsRefusedWithItsName) {
    ScratchFolder scratch;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // FileUtils is a singleton, so the root is kept and put back before the checks, whatever they
    // find.
    std::string savedRoot = files.getResourceRoot();
    files.setResourceRoot(scratch.path());
    std::ofstream{scratch.file("MainScene.json")};
    fs::resize_file(scratch.file("MainScene.json"), engine::filelimit::kText + 1);

    testing::internal::CaptureStderr();
    std::string text = files.getStringFromFile("MainScene.json");
    std::string errors = testing::internal::GetCapturedStderr();
    files.setResourceRoot(savedRoot);
    EXPECT_TRUE(text.empty());
    EXPECT_NE(errors.find(scratch.file("MainScene.json")), std::string::npos) << errors;
    EXPECT_NE(errors.find("larger than"), std::string::npos) << errors;
}

}  // namespace
