/*
 * Checks a typed key-value store against its SQLite file: what reads answer, when writes reach the
 * disk, and what opening does with a file it cannot use. Cases write through store(), then compare
 * with rowsOnDisk, which gives a row as its type and value, such as int:16. Where a file is
 * prepared or altered from outside, the store is shut down first, so that the next openFile has to
 * read it anew. Where an error is expected the log is captured and its lines counted, because one
 * problem should give one line.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "StoreFixture.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TextLines.h"

namespace {

using testsupport::countLines;

namespace fs = std::filesystem;
using storetest::readFile;
using storetest::runSql;
using storetest::writeFile;

using UserDefaultTest = StoreFixture;

TEST_F(UserDefaultTest, FreshStoreAnswersTheDefaults) {
    EXPECT_EQ(store().getIntegerForKey("prop", 10), 10);
    EXPECT_EQ(store().getIntegerForKey("score"), 0);
    EXPECT_TRUE(store().getBoolForKey("music", true));
    EXPECT_FALSE(store().getBoolForKey("saved"));
    EXPECT_EQ(store().getStringForKey("board"), "");
    EXPECT_EQ(store().getStringForKey("mycode", "none"), "none");
    // Reading with a default must not store that default, or every question about an absent key
    // would leave something to flush.
    EXPECT_FALSE(store().hasUnflushedWrites());
    EXPECT_EQ(store().getFilePath(), storePath());
}

TEST_F(UserDefaultTest, TypedValuesSurviveARestart) {
    const std::string withNul("a\0b", 3);
    store().setIntegerForKey("min", INT_MIN);
    store().setIntegerForKey("max", INT_MAX);
    store().setIntegerForKey("score7", -1);
    store().setBoolForKey("on", true);
    store().setBoolForKey("off", false);
    store().setStringForKey("board", "3,0,-1,");
    store().setStringForKey("empty", "");
    store().setStringForKey("bytes", withNul);
    store().setStringForKey("中文", "关卡分享");
    store().flush();
    restart();

    // The defaults passed from here on differ from the stored values, so a row that was lost
    // cannot pass for one that was read back.
    EXPECT_EQ(store().getIntegerForKey("min", 5), INT_MIN);
    EXPECT_EQ(store().getIntegerForKey("max", 5), INT_MAX);
    EXPECT_EQ(store().getIntegerForKey("score7", 5), -1);
    EXPECT_TRUE(store().getBoolForKey("on", false));
    EXPECT_FALSE(store().getBoolForKey("off", true));
    EXPECT_EQ(store().getStringForKey("board", "x"), "3,0,-1,");
    EXPECT_EQ(store().getStringForKey("empty", "x"), "");
    EXPECT_EQ(store().getStringForKey("bytes"), withNul);
    EXPECT_EQ(store().getStringForKey("中文"), "关卡分享");
}

TEST_F(UserDefaultTest, ReadsSeeWritesBeforeTheyReachTheDisk) {
    store().setIntegerForKey("prop", 15);
    store().setIntegerForKey("prop", 16);
    EXPECT_EQ(store().getIntegerForKey("prop", 10), 16);
    EXPECT_TRUE(store().hasUnflushedWrites());
    EXPECT_EQ(rowsOnDisk(storePath()).count("prop"), 0u);

    store().flush();
    EXPECT_FALSE(store().hasUnflushedWrites());
    EXPECT_EQ(rowsOnDisk(storePath())["prop"], "int:16");
}

TEST_F(UserDefaultTest, WritingTheStoredValueAgainLeavesNothingToFlush) {
    store().setStringForKey("mycode", "ABCD1234");
    store().flush();
    // Equal to what is stored, so it counts as no change; the later write differs in one character
    // and does count.
    store().setStringForKey("mycode", "ABCD1234");
    EXPECT_FALSE(store().hasUnflushedWrites());
    store().setStringForKey("mycode", "ABCD1235");
    EXPECT_TRUE(store().hasUnflushedWrites());
}

TEST_F(UserDefaultTest, KeyOfAnotherTypeReadsAsTheDefault) {
    store().setStringForKey("level", "12");
    store().setIntegerForKey("notify", 1);
    store().setBoolForKey("ml", true);
    EXPECT_EQ(store().getIntegerForKey("level", 1), 1);
    // Asked with both defaults, since a single call could not tell the default from a stored 1
    // converted to true.
    EXPECT_TRUE(store().getBoolForKey("notify", true));
    EXPECT_FALSE(store().getBoolForKey("notify", false));
    EXPECT_EQ(store().getStringForKey("ml", "d"), "d");
    // A write of another type replaces the entry.
    store().setIntegerForKey("level", 12);
    EXPECT_EQ(store().getIntegerForKey("level", 1), 12);
    EXPECT_EQ(store().getStringForKey("level", "d"), "d");
}

TEST_F(UserDefaultTest, NullKeyIsRefusedWithAnError) {
    testsupport::LogCapture capture;
    store().setIntegerForKey(nullptr, 3);
    EXPECT_EQ(store().getIntegerForKey(nullptr, 7), 7);
    std::string errors = capture.takeErrors();
    // One line for the write and one for the read; the refused read still answers its default, 7.
    EXPECT_EQ(countLines(errors), 2) << errors;
    EXPECT_FALSE(store().hasUnflushedWrites());
}

TEST_F(UserDefaultTest, UpdateFlushesOnceAWriteHasWaitedTwoSeconds) {
    // The argument is the current time in seconds, not the step since the last frame. With nothing
    // waiting, the call starts no wait.
    store().update(100.0);
    EXPECT_FALSE(store().hasUnflushedWrites());

    store().setIntegerForKey("life", 5);
    store().update(100.5);  // first frame that sees the write
    // 102.4 - 100.5 is 1.9 seconds, just short of the limit.
    store().update(102.4);
    EXPECT_TRUE(store().hasUnflushedWrites());
    EXPECT_EQ(rowsOnDisk(storePath()).count("life"), 0u);

    store().setIntegerForKey("lst", 77);  // a later write does not restart the wait
    // 102.5 - 100.5 is exactly 2 seconds, which is enough. The flush takes everything that is
    // waiting, so "lst" goes along although it was written only just now.
    store().update(102.5);
    EXPECT_FALSE(store().hasUnflushedWrites());
    auto rows = rowsOnDisk(storePath());
    EXPECT_EQ(rows["life"], "int:5");
    EXPECT_EQ(rows["lst"], "int:77");

    store().setIntegerForKey("life", 4);
    // The second wait counts from this frame: 104.9 is 1.9 seconds later and 105.0 is 2.
    store().update(103.0);
    store().update(104.9);
    EXPECT_TRUE(store().hasUnflushedWrites()) << "the wait starts anew after a flush";
    store().update(105.0);
    EXPECT_FALSE(store().hasUnflushedWrites());
}

TEST_F(UserDefaultTest, BackgroundAndShutdownFlush) {
    store().setIntegerForKey("life", 3);
    store().onEnterBackground();
    EXPECT_EQ(rowsOnDisk(storePath())["life"], "int:3");

    store().setIntegerForKey("life", 2);
    store().shutdown();
    EXPECT_EQ(rowsOnDisk(storePath())["life"], "int:2");
    // Used again after shutdown (late code during exit): the same file opens again.
    EXPECT_EQ(store().getIntegerForKey("life", 6), 2);
    EXPECT_EQ(store().getFilePath(), storePath());
}

// A run that ends by returning from main (or calling exit) without shutdown() keeps its writes.
TEST_F(UserDefaultTest, ProcessExitFlushesWhatWasNotFlushed) {
    store().shutdown();  // no connection may cross the fork
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store().openFile(storePath());
        store().setIntegerForKey("prop", 77);
        store().setStringForKey("board", "1,2,3,");
        // std::exit runs the exit handlers and static destructors, which _exit would skip. Status
        // 0 says the writes were still waiting at this point, so rows found later can only come
        // from the exit itself; 3 says they had been flushed too early for the case to prove
        // anything.
        std::exit(store().hasUnflushedWrites() ? 0 : 3);
    }
    int status = 0;
    // The child writes the file while it exits, so the parent has to wait for its end before
    // reading the rows.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    auto rows = rowsOnDisk(storePath());
    EXPECT_EQ(rows["prop"], "int:77");
    EXPECT_EQ(rows["board"], "string:1,2,3,");
}

TEST_F(UserDefaultTest, OpeningAnotherFileFlushesTheCurrentOne) {
    store().setIntegerForKey("prop", 20);
    store().openFile(scratch.file("second.sqlite"));
    // The default comes back because entries belong to their file: the 20 held for the first one
    // must not show through in the second.
    EXPECT_EQ(store().getIntegerForKey("prop", 10), 10);
    EXPECT_EQ(rowsOnDisk(storePath())["prop"], "int:20");
}

TEST_F(UserDefaultTest, DefaultFileIsOpenedInTheWritableFolderOnFirstUse) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setWritablePath(scratch.file("saves/deeper"));
    // An empty path selects the default file but opens nothing yet. The path stays empty and no
    // folder appears until the first use, which then creates both missing folder levels.
    store().openFile("");
    EXPECT_EQ(store().getFilePath(), "");
    EXPECT_FALSE(fs::exists(scratch.file("saves")));

    store().setBoolForKey("sound", false);
    store().flush();
    const std::string expected = scratch.file("saves/deeper/jellyrun.sqlite");
    EXPECT_EQ(store().getFilePath(), expected);
    EXPECT_EQ(rowsOnDisk(expected)["sound"], "bool:0");
    // FileUtils is a single shared instance, so the folder would stay set for the tests that
    // follow.
    files.setWritablePath("");
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheWritesAndReportsThem) {
    store().setIntegerForKey("prop", 30);
    store().flush();

    // Another connection holds the write lock, so the commit cannot happen.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store().setIntegerForKey("prop", 31);
    // One changed row and one new row: if the flush were not a single transaction, either of them
    // could reach the disk alone.
    store().setIntegerForKey("coins", 4);
    testsupport::LogCapture capture;
    store().flush();
    std::string errors = capture.takeErrors();
    EXPECT_EQ(countLines(errors), 1) << errors;
    EXPECT_TRUE(store().hasUnflushedWrites());
    EXPECT_EQ(store().getIntegerForKey("prop"), 31);

    // The lock goes before the file is read back, since an exclusive transaction can keep other
    // connections from reading as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto rows = rowsOnDisk(storePath());
    EXPECT_EQ(rows["prop"], "int:30");
    EXPECT_EQ(rows.count("coins"), 0u) << "part of a failed flush reached the disk";

    // Nothing is set again here: the writes kept from the failed flush are enough for the next one
    // to succeed.
    store().flush();
    EXPECT_FALSE(store().hasUnflushedWrites());
    rows = rowsOnDisk(storePath());
    EXPECT_EQ(rows["prop"], "int:31");
    EXPECT_EQ(rows["coins"], "int:4");
}

// Writes a store with a few hundred entries, then lets the case spoil it.
class BadStoreFile {
public:
    // The generator starts from the same seed on each call, so equal sizes give equal bytes and a
    // failing case can be repeated exactly.
    static std::string randomBytes(std::size_t size) {
        std::mt19937 generator(7);
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(generator());
        }
        return bytes;
    }

    // Inserts score1 to score2000, enough for the file to grow past the three 4096-byte pages that
    // the damaged-pages case asks for.
    static void makeFullStore(const std::string& path) {
        runSql(path,
               "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
               " value NOT NULL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
               " INSERT INTO entries SELECT 'score' || i, 'int', i FROM n;");
    }
};

TEST_F(UserDefaultTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    // Each case leaves a file that must be turned down as a whole. They run from bytes that are no
    // database at all to a database with the right table and one thing too many, so checking only
    // that the table exists would not be enough.
    const Case cases[] = {
        {"random bytes",
         [](const std::string& path) { writeFile(path, BadStoreFile::randomBytes(10000)); }},
        {"another schema",
         [](const std::string& path) {
             runSql(path, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('x');");
         }},
        {"other columns",
         [](const std::string& path) {
             // The 99 is bait: had the store accepted such a file, "prop" would read as 99 below
             // and not as the default 10.
             runSql(path,
                    "CREATE TABLE entries (key TEXT PRIMARY KEY, value);"
                    "INSERT INTO entries VALUES ('prop', 99);");
         }},
        {"our columns without the primary key",
         [](const std::string& path) {
             // Without the primary key, SQLite would accept two rows for the same key, and the
             // value read would depend on their order.
             runSql(path,
                    "CREATE TABLE entries (key TEXT NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                    "INSERT INTO entries VALUES ('prop', 'int', 99);");
         }},
        {"our table with a trigger",
         [](const std::string& path) {
             runSql(path,
                    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                    " value NOT NULL);"
                    "CREATE TABLE log (line);"
                    "CREATE TRIGGER spy AFTER INSERT ON entries BEGIN"
                    " INSERT INTO log VALUES (new.key); END;"
                    "INSERT INTO entries VALUES ('prop', 'int', 99);");
         }},
        {"our table and a trigger alone",
         [](const std::string& path) {
             // RAISE(IGNORE) drops the delete without an error, so removing a row would look
             // successful and change nothing.
             runSql(path,
                    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                    " value NOT NULL);"
                    "CREATE TRIGGER keep BEFORE DELETE ON entries BEGIN SELECT RAISE(IGNORE); END;"
                    "INSERT INTO entries VALUES ('prop', 'int', 99);");
         }},
        {"damaged pages",
         [](const std::string& path) {
             BadStoreFile::makeFullStore(path);
             std::string bytes = readFile(path);
             ASSERT_GT(bytes.size(), 3u * 4096);
             std::string junk = BadStoreFile::randomBytes(4096);
             // Overwrites bytes 4096 to 8191. With pages of that size the first one, holding the
             // file header and the schema, stays whole, so the damage shows only when the content
             // behind it is read.
             bytes.replace(4096, 4096, junk);
             writeFile(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().shutdown();
        // A folder for each case, because the moved file gets the same .corrupt-1700000000 name
        // every time and would meet the one from the case before.
        ScratchFolder folder;
        const std::string path = folder.file("jellyrun.sqlite");
        c.spoil(path);
        // Taken before the store sees the file, to show that moving it aside keeps its content
        // byte for byte.
        const std::string spoiled = readFile(path);
        writeFile(path + "-journal", "stale journal");

        testsupport::LogCapture capture;
        store().openFile(path);
        std::string errors = capture.takeErrors();
        EXPECT_EQ(countLines(errors), 1) << errors;
        EXPECT_NE(errors.find(path), std::string::npos) << errors;

        const std::string moved = path + ".corrupt-1700000000";
        EXPECT_EQ(readFile(moved), spoiled);
        // Nothing of the bad file may stay beside the fresh one and be played back into it.
        EXPECT_FALSE(fs::exists(path + "-journal"));

        EXPECT_EQ(store().getIntegerForKey("prop", 10), 10);
        EXPECT_EQ(store().getIntegerForKey("score5", -1), -1);
        store().setIntegerForKey("prop", 11);
        // Closing and opening again makes the 11 come from the disk; a read straight after the
        // write would be answered from memory.
        store().shutdown();
        store().openFile(path);
        EXPECT_EQ(store().getIntegerForKey("prop", 10), 11) << "the fresh file does not work";
        store().shutdown();
    }
}

TEST_F(UserDefaultTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    store().shutdown();
    // Both rounds fall on the same time stamp. The first file takes the plain name; the second
    // must get the suffix -2, or it would replace the first.
    for (int round = 0; round < 2; ++round) {
        writeFile(storePath(), BadStoreFile::randomBytes(5000));
        testsupport::LogCapture capture;
        store().openFile(storePath());
        capture.takeErrors();
        store().shutdown();
    }
    EXPECT_TRUE(fs::exists(storePath() + ".corrupt-1700000000"));
    EXPECT_TRUE(fs::exists(storePath() + ".corrupt-1700000000-2"));
}

TEST_F(UserDefaultTest, RowsTheGameCannotHaveWrittenAreSkippedNotFatal) {
    store().setIntegerForKey("prop", 12);
    store().shutdown();
    // The value column has no declared type, so SQLite takes both rows. 5000000000 is above the
    // int limit of 2147483647, and the other row says int but holds text.
    runSql(storePath(),
           "INSERT INTO entries VALUES ('wide', 'int', 5000000000);"
           "INSERT INTO entries VALUES ('mixed', 'int', 'text');");
    testsupport::LogCapture capture;
    store().openFile(storePath());
    std::string errors = capture.takeErrors();
    // Two rows are skipped, yet they share one line in the log.
    EXPECT_EQ(countLines(errors), 1) << errors;
    EXPECT_EQ(store().getIntegerForKey("prop"), 12);
    EXPECT_EQ(store().getIntegerForKey("wide", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("mixed", -1), -1);
    // Single bad rows are no reason to give up the file, as "prop" is still good.
    EXPECT_FALSE(fs::exists(storePath() + ".corrupt-1700000000"));
}

TEST_F(UserDefaultTest, FileLockedByAnotherProcessIsLeftAloneAndWritesStayInMemory) {
    store().setIntegerForKey("prop", 40);
    store().shutdown();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // The insert stays uncommitted, so the other connection keeps its lock until the ROLLBACK
    // below and "x" does not stay in the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO entries VALUES ('x','int',1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    testsupport::LogCapture capture;
    store().openFile(storePath());
    std::string errors = capture.takeErrors();
    EXPECT_EQ(countLines(errors), 1) << errors;
    EXPECT_FALSE(fs::exists(storePath() + ".corrupt-1700000000")) << "a locked file was moved";

    store().setIntegerForKey("prop", 41);
    EXPECT_EQ(store().getIntegerForKey("prop"), 41);
    store().flush();
    EXPECT_TRUE(store().hasUnflushedWrites()) << "a write that reached no file counts as saved";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // 41 lived only in memory. The lock is gone by now, but shutdown() does not bring the value to
    // the file, so the next opening finds the 40 saved before.
    store().shutdown();
    capture.takeErrors();
    store().openFile(storePath());
    EXPECT_EQ(store().getIntegerForKey("prop"), 40);
}

}  // namespace
