/*
 * Confronts the store with damaged files, a disk that takes no writes, a vanished folder, a
 * read-only file with a leftover journal and a pipe, then checks both what it still answers and
 * what is left on disk. The tests share one process-wide store, so they shut it down or point it
 * at another file before setting up their own case. Disk contents are read as raw bytes or through
 * a separate connection, so the store's memory can't hide a loss. Steps that can't be undone, such
 * as giving up root or dying inside a transaction, run in a forked child.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "StoreFixture.h"
#include "support/FinishesWithin.h"
#include "support/LogCapture.h"
#include "support/TextLines.h"

namespace {

namespace fs = std::filesystem;
using storetest::readFile;
using storetest::runSql;
using storetest::writeFile;
using testsupport::countLines;

constexpr std::size_t kPage = 4096;

using StoreFaultsTest = StoreFixture;

// What a player's store might hold: many small numbers and some longer strings.
std::map<std::string, std::string> writeManyEntries(engine::UserDefault& store) {
    // The map mirrors the store as text, so one comparison serves both types: i = 3 gives "score3"
    // as "21", and i = 10 gives "board10" as 300 times 'k'. Scores are never -1, which readBack
    // takes for a missing entry.
    std::map<std::string, std::string> written;
    for (int i = 0; i < 1500; ++i) {
        if (i % 10 == 0) {
            std::string board(300, static_cast<char>('a' + i % 26));
            store.setStringForKey(("board" + std::to_string(i)).c_str(), board);
            written["board" + std::to_string(i)] = board;
        } else {
            store.setIntegerForKey(("score" + std::to_string(i)).c_str(), i * 7);
            written["score" + std::to_string(i)] = std::to_string(i * 7);
        }
    }
    return written;
}

// The key's prefix picks the type to ask for, so this works for the names writeManyEntries gives.
std::string readBack(engine::UserDefault& store, const std::string& key) {
    if (key.rfind("board", 0) == 0) {
        return store.getStringForKey(key.c_str(), "<missing>");
    }
    int value = store.getIntegerForKey(key.c_str(), -1);
    return value == -1 ? "<missing>" : std::to_string(value);
}

TEST_F(StoreFaultsTest, ReadableEntriesOfADamagedFileGoIntoTheFreshOne) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;
    };
    const Case cases[] = {
        {"cut short by three pages",
         [](std::string& bytes) { bytes.resize(bytes.size() - 3 * kPage); }},
        {"a page in the middle zeroed",
         [](std::string& bytes) {
             // Dividing before multiplying rounds down to the start of a page: 25 pages give 12 *
             // 4096 = 49152.
             std::size_t middle = bytes.size() / kPage / 2 * kPage;
             bytes.replace(middle, kPage, std::string(kPage, '\0'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder: the fixed clock gives the file set aside the same name
        // both times.
        ScratchFolder folder;
        const std::string path = folder.file("jellyrun.sqlite");
        store().openFile(path);
        const std::map<std::string, std::string> written = writeManyEntries(store());
        store().shutdown();
        std::string bytes = readFile(path);
        ASSERT_GT(bytes.size(), 20 * kPage);
        c.spoil(bytes);
        writeFile(path, bytes);

        testsupport::LogCapture capture;
        store().openFile(path);
        std::string errors = capture.takeErrors();
        EXPECT_EQ(countLines(errors), 1) << errors;

        std::size_t kept = 0;
        for (const auto& [key, value] : written) {
            std::string found = readBack(store(), key);
            if (found != "<missing>") {
                ++kept;
                EXPECT_EQ(found, value) << key << " came back changed";
            }
        }
        // Of 1500 entries at least 1125 must survive. The count found here must then match both
        // the number in the log and the rows on disk.
        EXPECT_GE(kept, written.size() * 3 / 4) << "most of the entries are still readable";
        EXPECT_NE(errors.find("kept the " + std::to_string(kept) + " entries"), std::string::npos)
            << errors;
        EXPECT_EQ(readFile(path + ".corrupt-1700000000"), bytes)
            << "the old file is set aside whole";
        store().shutdown();
        EXPECT_EQ(rowsOnDisk(path).size(), kept) << "what was kept is in the fresh file";
    }
}

// Runs `work` as on a full disk (a file size limit of nothing: every write to a file fails)
// and answers what it logged, caught through a pipe since a file could not take it either.
std::string onAFullDisk(const std::function<void()>& work) {
    rlimit previous{};
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit full = previous;
    // Lowers just the soft limit; without privileges a lowered hard limit could not be raised
    // again afterwards.
    full.rlim_cur = 0;
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    int savedStderr = dup(STDERR_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write return an error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // Nothing reads the pipe until the work is done, so what it logs must fit in the pipe's buffer
    // or it would block here.
    work();
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    // With stderr already restored, this closes the last write end; while one stayed open, the
    // loop below would wait for more and never see the end.
    close(pipeFds[1]);
    std::string logged;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        logged.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    return logged;
}

TEST_F(StoreFaultsTest, FirstWriteOnAFullDiskLeavesNoFileBehind) {
    store().shutdown();
    const std::string path = scratch.file("data/jellyrun.sqlite");
    std::string errors = onAFullDisk([&] {
        store().openFile(path);
        store().setIntegerForKey("prop", 12);
        store().flush();
    });

    EXPECT_NE(errors.find(path), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(path)) << "an empty file was left behind";
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_EQ(store().getIntegerForKey("prop"), 12) << "the write stays in memory";
    EXPECT_TRUE(store().hasUnflushedWrites());
    // Keeps whatever this shutdown logs out of the test's output; the file size limit is already
    // lifted.
    testsupport::LogCapture capture;
    store().shutdown();
    capture.takeErrors();
}

TEST_F(StoreFaultsTest, StoreRemovedWithItsFolderIsMadeAgainAtTheNextFlush) {
    store().shutdown();
    const std::string folder = scratch.file("data");
    const std::string path = folder + "/jellyrun.sqlite";
    store().openFile(path);
    store().setIntegerForKey("prop", 30);
    store().setStringForKey("board", "1,2,3,");
    store().flush();
    fs::remove_all(folder);

    // The two earlier entries were flushed before the folder went, so they reach the new file only
    // if the store writes back everything it holds, not just this change.
    store().setIntegerForKey("score4", 900);
    testsupport::LogCapture capture;
    store().flush();
    std::string errors = capture.takeErrors();
    EXPECT_EQ(countLines(errors), 1) << errors;
    EXPECT_FALSE(store().hasUnflushedWrites());
    auto rows = rowsOnDisk(path);
    EXPECT_EQ(rows["prop"], "int:30");
    EXPECT_EQ(rows["board"], "string:1,2,3,");
    EXPECT_EQ(rows["score4"], "int:900");
    store().shutdown();
}

// A crash in the middle of a flush leaves a journal that must be played back before the file
// can be read; then the player (or a backup tool) made the file read-only.
void makeReadOnlyStoreWithJournal(const std::string& path) {
    // The committed value is 30. The child's 99 and its pad rows are never committed, so a reader
    // that sees them has skipped the journal.
    runSql(path,
           "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
           " type TEXT NOT NULL CHECK (type IN ('int', 'bool', 'string')), value NOT NULL);"
           "INSERT INTO entries VALUES ('prop', 'int', 30);");
    // A process of its own can end without sqlite3_close, which would roll the transaction back
    // and remove the journal.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        // A tiny cache spills the half-done flush into the file itself.
        sqlite3_exec(
            database,
            "PRAGMA cache_size=1; BEGIN;"
            "UPDATE entries SET value = 99 WHERE key = 'prop';"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " INSERT INTO entries SELECT 'pad' || i, 'string', printf('%.200c', 'x') FROM n;",
            nullptr, nullptr, nullptr);
        _exit(0);  // dies inside the transaction
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(path + "-journal"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // An open folder lets the ordinary user in and would allow a rename, so a file still in place
    // afterwards was left there by the store, not by the permissions.
    ASSERT_EQ(chmod(fs::path(path).parent_path().c_str(), 0777), 0);
}

// What the store made of the file, read where writing it is not allowed; root may write any
// file, so the check runs as an ordinary user.
int openAsOrdinaryUser(engine::UserDefault& store, const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(10);
        }
        store.openFile(path);
        int prop = store.getIntegerForKey("prop", -1);
        bool pad = store.getStringForKey("pad1", "") != "";
        store.setIntegerForKey("prop", 31);
        store.shutdown();
        // An exit code is how the child hands back its result: 30 without pad rows gives 0, no
        // prop gives 11, and 99 from the half-done flush gives 12. A child that a signal ended
        // yields -1 below.
        _exit(prop == 30 && !pad ? 0 : prop == -1 ? 11 : 12);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StoreFaultsTest, ReadOnlyStoreWithACrashJournalIsReadInPlace) {
    store().shutdown();  // no connection may cross the fork
    ScratchFolder folder;
    const std::string path = folder.file("jellyrun.sqlite");
    makeReadOnlyStoreWithJournal(path);
    // Both files are copied before the store sees them, so playing the journal back into the file
    // or deleting it would show up as a difference.
    const std::string before = readFile(path);
    const std::string journal = readFile(path + "-journal");

    EXPECT_EQ(openAsOrdinaryUser(store(), path), 0)
        << "10: no ordinary user; 11: nothing read; 12: the half-done flush was read";
    EXPECT_EQ(readFile(path), before) << "the read-only file was changed or moved";
    EXPECT_EQ(readFile(path + "-journal"), journal);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1700000000"));
}

// A pipe in the store's place would stall the game's start; it is neither waited on nor moved.
TEST_F(StoreFaultsTest, APipeInTheStoresPlaceIsLeftAloneWithoutWaiting) {
    store().shutdown();  // no connection may cross the fork
    const std::string path = scratch.file("pipe.sqlite");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_TRUE(testsupport::finishesWithin(10, [&] {
        store().openFile(path);
        store().setIntegerForKey("prop", 12);
        store().flush();
        // The value must still be readable from memory and stay marked as unflushed, since a pipe
        // can't hold the store.
        return store().getIntegerForKey("prop") == 12 && store().hasUnflushedWrites();
    }));
    struct stat status {};
    // stat looks at the path without opening it, so this check can't block on the pipe itself.
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1700000000"));
}

}  // namespace
