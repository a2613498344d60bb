// The SQLite preference store: typed values that survive reopening, keys that are only data,
// damaged files kept aside, crash safety of acknowledged writes and two writing processes.
#include "engine/EngineLog.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// Each instance gets a directory of its own and removes it with everything in it when it goes out
// of scope. Tests declare it before the stores that use it, so the stores close first and their
// files are still there when they do.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
        // writable std::string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "wb-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The overload taking an error_code reports failure without throwing; an exception leaving
        // a destructor would end the whole test run.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The bytes are flushed when `out` is destroyed on return, so a
// store opened right after the call sees them. The parent directory must already exist.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keeps the texts of the Warning lines in the order logged and drops other levels, so a test can
// demand an exact number of warnings without being upset by informational lines.
std::vector<std::string> warnings(const EngineLog& log) {
    std::vector<std::string> out;
    for (const auto& line : log.captured()) {
        if (line.level == LogLevel::Warning) {
            out.push_back(line.text);
        }
    }
    return out;
}

// Files in `dir` whose names start with prefs.db.corrupt-
std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // prefix test. The names with -wal and -shm are SQLite's companion files; leaving them out
        // makes the result one entry per damaged store, however many files went with it.
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(e.path());
        }
    }
    return out;
}

// "n" + number, spelled out to stay clear of a false -Wrestrict in GCC 12's string concatenation.
std::string numbered(std::string_view prefix, int n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// Capturing is turned on before the test body runs, so warnings from the first store opened are
// seen. The members outlive the body, so stores local to a test are closed before the directory is
// deleted.
struct Fixture : ::testing::Test {
    Fixture() { log.capture(true); }
    TempDir dir;
    EngineLog log;
};

using SqlitePrefs = Fixture;

TEST_F(SqlitePrefs, TypedValuesSurviveReopeningAndKeysAreOnlyData) {
    // The length 3 is needed: built from the literal alone, the string would end at the NUL and
    // hold just "a". It is used as key and as value, so a store that cut either at the NUL would
    // fail.
    const std::string nulText("a\0b", 3);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"CountryCode", "DE"},
        {"empty", ""},
        {"x'); DROP TABLE prefs; --", "Robert'); DROP TABLE prefs; --"},
        {"unicode ключ", "Österreich 🇦🇹"},
        {nulText, nulText},
        {"", "the empty key"},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"NPA", 1}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}};
    {
        // The inner block closes this store, so the checks below read what a second store finds on
        // disk and not values remembered by the first. The quoted DROP TABLE texts must come back
        // as plain text, with the other entries still present.
        SqlitePrefStore store(dir.path(), log);
        ASSERT_TRUE(store.persistent());
        for (const auto& [k, v] : texts) {
            store.setString(k, v);
        }
        for (const auto& [k, v] : ints) {
            store.setInt(k, v);
        }
        // The second write replaces both the value and its type: afterwards the key reads as "now
        // text", its integer is 0, and it counts as one entry, not two.
        store.setInt("retyped", 5);
        store.setString("retyped", "now text");
    }
    SqlitePrefStore store(dir.path(), log);
    for (const auto& [k, v] : texts) {
        EXPECT_TRUE(store.hasKey(k)) << k;
        EXPECT_EQ(store.getString(k), v) << k;
        EXPECT_EQ(store.getInt(k), 0) << "a text read as an integer is 0: " << k;
    }
    for (const auto& [k, v] : ints) {
        EXPECT_TRUE(store.hasKey(k)) << k;
        EXPECT_EQ(store.getInt(k), v) << k;
        EXPECT_EQ(store.getString(k), "") << k;
    }
    EXPECT_EQ(store.getString("retyped"), "now text");
    EXPECT_EQ(store.getInt("retyped"), 0);
    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_FALSE(store.hasKey("countrycode")) << "keys are case-sensitive";

    auto all = store.entries();
    // 6 texts, 4 integers and the one retyped key make 11 entries. The 0 and the empty string that
    // reads of "missing" gave must not have created an entry.
    ASSERT_EQ(all.size(), texts.size() + ints.size() + 1);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    auto find = [&](const std::string& key) {
        return *std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.key == key; });
    };
    EXPECT_EQ(find("NPA"), (PrefEntry{"NPA", PrefType::Int, 1, ""}));
    EXPECT_EQ(find("CountryCode"), (PrefEntry{"CountryCode", PrefType::Text, 0, "DE"}));
    EXPECT_EQ(find("empty"), (PrefEntry{"empty", PrefType::Text, 0, ""}));
    EXPECT_TRUE(warnings(log).empty());
}

// Neither `a` nor `b` exists beforehand, so the store has to make the whole chain of directories,
// not just the last one.
TEST_F(SqlitePrefs, CreatesAMissingDataDirectory) {
    fs::path nested = dir.path() / "a" / "b";
    {
        SqlitePrefStore store(nested, log);
        store.setInt("NPA", 0);
        EXPECT_EQ(store.file(), nested / "prefs.db");
    }
    EXPECT_TRUE(fs::exists(nested / "prefs.db"));
    SqlitePrefStore again(nested, log);
    EXPECT_TRUE(again.hasKey("NPA"));
    EXPECT_TRUE(warnings(log).empty());
}

// Nothing saved yet: the file comes with the first write (on disk when it returns), so a run
// that saves nothing leaves none behind.
TEST_F(SqlitePrefs, CreatesItsFileWithTheFirstWrite) {
    const fs::path fresh = dir.path() / "fresh";
    {
        SqlitePrefStore store(fresh, log);
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.hasKey("CountryCode"));
        // Polling with nothing waiting must not bring the file into being either; the check two
        // lines down covers the read and the poll together.
        store.poll();
        EXPECT_TRUE(fs::is_directory(fresh)) << "the directory is made at once";
        EXPECT_FALSE(fs::exists(fresh / "prefs.db"));
    }
    EXPECT_TRUE(fs::is_empty(fresh)) << "a store that saved nothing leaves no file";
    {
        SqlitePrefStore store(fresh, log);
        store.setString("CountryCode", "DE");
        // Checked while the store is still open, so it is the write itself that makes the file and
        // not the closing of the store.
        EXPECT_TRUE(fs::exists(fresh / "prefs.db"));
        EXPECT_EQ(store.getString("CountryCode"), "DE");
        store.setInt("NPA", 1);
    }
    SqlitePrefStore again(fresh, log);
    EXPECT_EQ(again.getString("CountryCode"), "DE");
    EXPECT_EQ(again.getInt("NPA"), 1);
    EXPECT_TRUE(warnings(log).empty());
}

// Builds a damaged or foreign file at `file`.
using Damage = void (*)(const fs::path& file);

void garbage(const fs::path& file) {
    writeFile(file, "this is not a database, just some text\n");
}

// Makes a file that still begins as a real database but is broken further in. 300 values of 60
// bytes are 18000 bytes of text, enough to pass the 3 * 4096 = 12288 checked below. Bytes 4096 to
// 12287 are then overwritten while the first 4096, with SQLite's header, stay whole, so a look at
// the header alone does not reveal the damage.
void damagedPages(const fs::path& file) {
    {
        // The store must be closed before the file is read back, so that the rows are in the main
        // file and no open connection writes over the damage.
        EngineLog quiet;
        SqlitePrefStore store(file.parent_path(), quiet);
        for (int i = 0; i < 300; ++i) {
            store.setString(numbered("key", i), std::string(60, 'v'));
        }
    }
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 3u * 4096);
    std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xAA');
    writeFile(file, bytes);
}

// A healthy SQLite file whose `prefs` table has columns `a` and `b`. SQLite itself has no
// complaint about it, so the store has to notice that the table is not the one it uses.
void foreignTable(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Puts a directory where the database file belongs. The file inside lets the tests check that the
// contents are kept when the directory is moved or left alone.
void directoryInTheWay(const fs::path& file) {
    fs::create_directories(file / "inside");
    writeFile(file / "inside" / "keep.txt", "kept");
}

TEST_F(SqlitePrefs, AnUnreadableFileIsMovedAsideAndAFreshStoreOpens) {
    const std::vector<std::pair<const char*, Damage>> cases = {
        {"garbage", garbage},
        {"damaged pages", damagedPages},
        {"table of another shape", foreignTable},
        {"directory at the file's path", directoryInTheWay},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        TempDir here;
        EngineLog caseLog;
        caseLog.capture(true);
        fs::path file = here.path() / "prefs.db";
        damage(file);
        // A failed ASSERT in a damage helper returns from that helper alone, so the test has to
        // ask for it here or it would go on with a file that was not damaged as intended.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        bool isDir = fs::is_directory(file);
        std::string before = isDir ? "" : readFile(file);
        {
            SqlitePrefStore store(here.path(), caseLog);
            EXPECT_TRUE(store.persistent());
            // The damaged-pages case did save a "key1", so its absence shows that the new store
            // starts empty and does not mix in rows from the damaged file.
            EXPECT_FALSE(store.hasKey("key1"));
            store.setInt("NPA", 1);
            store.setString("CountryCode", "FR");
        }
        auto warned = warnings(caseLog);
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_NE(warned[0].find("moved it to"), std::string::npos) << warned[0];

        auto aside = movedAside(here.path());
        ASSERT_EQ(aside.size(), 1u);
        if (isDir) {
            EXPECT_EQ(readFile(aside[0] / "inside" / "keep.txt"), "kept");
        } else {
            // Comparing inside EXPECT_TRUE means a mismatch prints this message and not the binary
            // contents of both files.
            EXPECT_TRUE(readFile(aside[0]) == before) << "the damaged file is kept byte for byte";
        }
        EngineLog second;
        second.capture(true);
        // A second start on the same directory must find the fresh answers and raise no warning,
        // which shows that the replacement file reached the disk in a readable state and is not
        // moved aside in its turn.
        SqlitePrefStore reopened(here.path(), second);
        EXPECT_EQ(reopened.getInt("NPA"), 1);
        EXPECT_EQ(reopened.getString("CountryCode"), "FR");
        EXPECT_TRUE(warnings(second).empty()) << "the fresh file is healthy";
    }
}

// Each round puts garbage at the same path and opens a store, which moves it aside. The second
// move finds a copy already there and has to pick another name, so two copies must remain.
TEST_F(SqlitePrefs, TwoDamagedStartsKeepBothCopies) {
    for (int round = 0; round < 2; ++round) {
        garbage(dir.path() / "prefs.db");
        SqlitePrefStore store(dir.path(), log);
        EXPECT_TRUE(store.persistent());
    }
    EXPECT_EQ(movedAside(dir.path()).size(), 2u) << "a second copy never overwrites the first";
}

TEST_F(SqlitePrefs, WithNoUsableDirectoryValuesLiveInMemoryForTheRun) {
    // A regular file stands where the data directory should be, so no directory can be made there.
    // The store must still answer reads of what was set, warn once, and leave that file's contents
    // alone.
    writeFile(dir.path() / "plainfile", "x");
    SqlitePrefStore store(dir.path() / "plainfile", log);
    EXPECT_FALSE(store.persistent());
    store.setInt("NPA", 1);
    EXPECT_EQ(store.getInt("NPA"), 1);
    EXPECT_EQ(warnings(log).size(), 1u);
    EXPECT_EQ(readFile(dir.path() / "plainfile"), "x");
}

// Every file name under `dir` with its bytes: what "changes nothing on disk" compares.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Directories are recorded too, with a marker for contents, so one that appears or
        // vanishes also makes two snapshots differ. The map orders by path, so the order in which
        // the file system lists entries does not matter.
        out[e.path().string()] = e.is_regular_file() ? readFile(e.path()) : "<dir>";
    }
    return out;
}

// The store is closed on return, so the answer is on disk and no connection stays open; one of the
// callers forks afterwards. It also works on a directory that does not exist yet, since the store
// makes it.
void savedAnswer(const fs::path& dir) {
    EngineLog quiet;
    SqlitePrefStore store(dir, quiet);
    store.setString("CountryCode", "DE");
    store.setInt("NPA", 1);
}

SqlitePrefStore::Options readOnly() {
    SqlitePrefStore::Options o;
    o.readOnly = true;
    return o;
}

TEST_F(SqlitePrefs, ReadingOnlyServesTheFileAndChangesNothing) {
    savedAnswer(dir.path());
    auto before = snapshot(dir.path());
    {
        SqlitePrefStore store(dir.path(), log, readOnly());
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.getString("CountryCode"), "DE");
        EXPECT_EQ(store.getInt("NPA"), 1);
        store.setInt("NPA", 0); // kept in memory on top of what was read
        EXPECT_EQ(store.getInt("NPA"), 0);
        // Still two entries: the value set in memory replaces the NPA that was read and is not
        // listed beside it. The ordinary store opened at the end of the test reads 1 again, as the
        // 0 did not reach the file.
        EXPECT_EQ(store.entries().size(), 2u);
    }
    EXPECT_EQ(snapshot(dir.path()), before) << "no companion file, no change";
    EXPECT_TRUE(warnings(log).empty());
    SqlitePrefStore again(dir.path(), log);
    EXPECT_EQ(again.getInt("NPA"), 1);
}

// The counterpart of the move-aside test: the same kinds of damage, but a read-only store must
// change nothing, show no entries and warn once. A missing directory differs from a damaged store
// in that it gives no warning at all.
TEST_F(SqlitePrefs, ReadingOnlyADamagedOrMissingStoreLeavesItAlone) {
    const std::vector<std::pair<const char*, Damage>> cases = {
        {"garbage", garbage},
        {"damaged pages", damagedPages},
        {"directory at the file's path", directoryInTheWay},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        TempDir here;
        damage(here.path() / "prefs.db");
        auto before = snapshot(here.path());
        EngineLog caseLog;
        caseLog.capture(true);
        {
            SqlitePrefStore store(here.path(), caseLog, readOnly());
            EXPECT_TRUE(store.entries().empty());
        }
        EXPECT_EQ(snapshot(here.path()), before) << "nothing moved aside or created";
        auto warned = warnings(caseLog);
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_NE(warned[0].find("cannot be read"), std::string::npos) << warned[0];
        EXPECT_NE(warned[0].find("left as it is"), std::string::npos) << warned[0];
    }
    writeFile(dir.path() / "plainfile", "x");
    {
        EngineLog plainLog;
        plainLog.capture(true);
        SqlitePrefStore store(dir.path() / "plainfile", plainLog, readOnly());
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(warnings(plainLog).size(), 1u);
        EXPECT_EQ(readFile(dir.path() / "plainfile"), "x");
    }
    fs::path missing = dir.path() / "not" / "there";
    SqlitePrefStore store(missing, log, readOnly());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(fs::exists(dir.path() / "not")) << "no directory is created";
    EXPECT_TRUE(warnings(log).empty()) << "nothing saved yet is no trouble";
}

// The saved answer still only in the write-ahead log, as a process that ended without closing
// the store leaves it, and no shared-memory file beside it: the main file holds an older answer.
void savedAnswerOnlyInItsLog(const fs::path& dir) {
    {
        EngineLog quiet;
        SqlitePrefStore store(dir, quiet);
        store.setString("CountryCode", "CH");
        store.setInt("NPA", 0);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    // The last connection to close normally copies the log into the main file and deletes it. This
    // switch stops that, so the updates below stay in prefs.db-wal while the main file keeps CH
    // and 0. A reader that ignored the log would return those older values.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL;"
                           "UPDATE prefs SET value = 'DE' WHERE key = 'CountryCode';"
                           "UPDATE prefs SET value = 1 WHERE key = 'NPA';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(dir / "prefs.db-wal"));
    // SQLite keeps its index of the log in this file and would normally create it again on
    // opening, which it cannot do in a directory without write permission.
    fs::remove(dir / "prefs.db-shm");
}

// A store in a directory this process cannot write (run as an unprivileged user when the tests
// run as root, who writes anywhere): the saved answer still counts, a new one lives in memory,
// and one warning says so.
TEST_F(SqlitePrefs, AReadOnlyDirectoryKeepsServingWhatItHolds) {
    const std::pair<const char*, void (*)(const fs::path&)> cases[] = {
        {"saved and closed", savedAnswer},
        {"saved in the log, no shared memory", savedAnswerOnlyInItsLog},
    };
    for (const auto& [name, save] : cases) {
        SCOPED_TRACE(name);
        TempDir here;
        fs::path data = here.path() / "data";
        save(data);
        // mkdtemp makes the directory accessible to its owner alone, so it must be opened to
        // others or the child, once it has changed user, could not reach `data` below it.
        fs::permissions(here.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        // Write permission is taken from the owner as well, so the directory is also closed to
        // writing when the tests run as an ordinary user and the child keeps its user.
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        auto before = snapshot(data);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The group has to change first: once the user is no longer root, the process may not
            // change its group any more.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(10);
            }
            EngineLog childLog;
            childLog.capture(true);
            SqlitePrefStore store(data, childLog);
            // A gtest failure recorded in the child would not reach the parent, so each check sets
            // its own bit and the exit status carries the sum. A store that ignored the log would
            // read CH and 0 and so exit with 2 + 4 = 6.
            int failed = 0;
            failed |= store.persistent() ? 1 : 0;
            failed |= store.getString("CountryCode") == "DE" ? 0 : 2;
            failed |= store.getInt("NPA") == 1 ? 0 : 4;
            store.setInt("NPA", 0);
            failed |= store.getInt("NPA") == 0 ? 0 : 8;
            auto warned = warnings(childLog);
            failed |= warned.size() == 1 && warned[0].find("new answers last only for this run") !=
                                                std::string::npos
                          ? 0
                          : 16;
            // _exit runs no destructors, so the child does not delete the temporary directory that
            // the parent still has to compare.
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "bits: 1 persistent, 2 code, 4 answer, 8 memory write, 16 warning";
        // Without write permission an ordinary user cannot delete the files in `data`, so it is
        // given back before `here` removes itself.
        fs::permissions(data, fs::perms::owner_all);
        EXPECT_EQ(snapshot(data), before);
    }
}

// Another process holds the file in a transaction: writes return at once, reads serve them,
// they wait in memory, one warning tells it once the wait is long, and all land once the file
// is free. Those still waiting when the store closes land then.
TEST_F(SqlitePrefs, WritesToAFileHeldByAnotherProcessWaitAndLandOnceItIsFree) {
    savedAnswer(dir.path());
    SqlitePrefStore::Options patient;
    patient.busyTimeoutMs = 300; // the old behaviour: every write would block this long, then drop
    for (bool pollAfterRelease : {true, false}) {
        SCOPED_TRACE(pollAfterRelease ? "polled" : "closed");
        EngineLog caseLog;
        caseLog.capture(true);
        // A second connection holds the file as another process would (SQLite locks between
        // connections of one process as between processes).
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &holder), SQLITE_OK);
        {
            SqlitePrefStore store(dir.path(), caseLog, patient);
            ASSERT_TRUE(store.persistent());
            // IMMEDIATE takes the write lock at once; a plain BEGIN would take no lock until its
            // first statement and the store's writes would go straight through.
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            const auto start = std::chrono::steady_clock::now();
            store.setInt("NPA", 0);
            store.setString("CountryCode", "AT");
            EXPECT_LT(std::chrono::steady_clock::now() - start,
                      std::chrono::milliseconds(patient.busyTimeoutMs))
                << "a write does not wait for the other process";
            EXPECT_EQ(store.getInt("NPA"), 0);
            EXPECT_EQ(store.getString("CountryCode"), "AT");
            EXPECT_EQ(store.waitingWrites(), 2u);
            EXPECT_TRUE(warnings(caseLog).empty()) << "a short wait is no trouble";
            // By the first poll the writes have waited 350 ms, longer than the 300 ms set above.
            // The second poll follows one retry interval later, and the two together must give one
            // warning, not one per attempt.
            std::this_thread::sleep_for(std::chrono::milliseconds(patient.busyTimeoutMs + 50));
            store.poll();
            std::this_thread::sleep_for(SqlitePrefStore::kRetryInterval);
            store.poll();
            auto warned = warnings(caseLog);
            ASSERT_EQ(warned.size(), 1u);
            EXPECT_NE(warned[0].find("is held by another process; 2 answers wait"),
                      std::string::npos)
                << warned[0];
            ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            // In the second case nothing polls after the COMMIT, so the waiting writes can land
            // only while the store closes at the end of this block.
            if (pollAfterRelease) {
                std::this_thread::sleep_for(SqlitePrefStore::kRetryInterval);
                store.poll();
                EXPECT_EQ(store.waitingWrites(), 0u);
            }
        }
        sqlite3_close(holder);
        EXPECT_EQ(warnings(caseLog).size(), 1u) << "one warning in all";
        SqlitePrefStore reopened(dir.path(), caseLog);
        EXPECT_EQ(reopened.getInt("NPA"), 0);
        EXPECT_EQ(reopened.getString("CountryCode"), "AT");
        reopened.setInt("NPA", 1); // the next case starts from the saved answer again
        reopened.setString("CountryCode", "DE");
    }
}

// Another process holds the file exclusively when the store opens (a second copy of the game,
// a tool with locking_mode=EXCLUSIVE): opening does not wait for it, the answers given meanwhile
// are served and kept, and once the file is free its values come in under them and they land.
TEST_F(SqlitePrefs, AFileHeldAtTheStartIsReadAndWrittenOnceItIsFree) {
    SqlitePrefStore::Options patient;
    patient.busyTimeoutMs = 1000; // the old behaviour: opening waited this long, then memory only
    for (bool pollAfterRelease : {true, false}) {
        SCOPED_TRACE(pollAfterRelease ? "polled" : "closed");
        TempDir here;
        savedAnswer(here.path());
        EngineLog caseLog;
        caseLog.capture(true);
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open((here.path() / "prefs.db").c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder,
                               "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                               "SELECT count(*) FROM prefs; COMMIT;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        {
            const auto start = std::chrono::steady_clock::now();
            SqlitePrefStore store(here.path(), caseLog, patient);
            EXPECT_LT(std::chrono::steady_clock::now() - start,
                      std::chrono::milliseconds(patient.busyTimeoutMs))
                << "opening does not wait for the other process";
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.hasKey("CountryCode")) << "not read yet";
            store.setInt("NPA", 0); // the player answers meanwhile
            EXPECT_EQ(store.getInt("NPA"), 0);
            EXPECT_EQ(store.waitingWrites(), 1u);
            store.poll();
            EXPECT_TRUE(warnings(caseLog).empty()) << "a short wait is no trouble";
            std::this_thread::sleep_for(std::chrono::milliseconds(patient.busyTimeoutMs + 50));
            store.poll();
            auto warned = warnings(caseLog);
            ASSERT_EQ(warned.size(), 1u);
            EXPECT_NE(warned[0].find("is held by another process; its values are read and 1 "
                                     "answers wait"),
                      std::string::npos)
                << warned[0];
            sqlite3_close(holder);
            if (pollAfterRelease) {
                std::this_thread::sleep_for(SqlitePrefStore::kRetryInterval);
                store.poll();
                EXPECT_EQ(store.waitingWrites(), 0u);
                EXPECT_EQ(store.getString("CountryCode"), "DE") << "the saved values come in";
                EXPECT_EQ(store.getInt("NPA"), 0) << "under the answer given meanwhile";
            }
        }
        EXPECT_EQ(warnings(caseLog).size(), 1u) << "one warning in all";
        SqlitePrefStore reopened(here.path(), caseLog);
        EXPECT_EQ(reopened.getInt("NPA"), 0) << "the answer given meanwhile is saved";
        EXPECT_EQ(reopened.getString("CountryCode"), "DE");
    }
}

// A full disk, made for one child process by a file size limit of 0 (every write that would
// make a file larger fails, as on a full disk; SIGXFSZ ignored, so the write reports it): the
// saved answer is served as from a read-only directory, with one warning, and nothing is left
// behind, neither companions of the file nor an empty file in a fresh directory.
TEST_F(SqlitePrefs, AFullDiskServesWhatIsSavedAndLeavesNothingBehind) {
    const struct {
        const char* what;
        bool saved;
        const char* warning;
    } cases[] = {
        {"saved and closed", true, "new answers last only for this run"},
        {"nothing saved yet", false, "preferences are kept for this run only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        const fs::path data = here.path() / "data";
        fs::create_directories(data);
        if (c.saved) {
            savedAnswer(data);
        }
        // Names and sizes, so that a failure prints what was left, not the database's bytes.
        auto listing = [&] {
            std::map<std::string, std::uintmax_t> out;
            for (const auto& e : fs::directory_iterator(data)) {
                out[e.path().filename().string()] = e.file_size();
            }
            return out;
        };
        const auto before = listing();
        const std::string saved = c.saved ? readFile(data / "prefs.db") : "";
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            if (setrlimit(RLIMIT_FSIZE, &none) != 0) {
                _exit(64);
            }
            EngineLog childLog;
            childLog.capture(true);
            int failed = 0;
            {
                SqlitePrefStore store(data, childLog);
                if (c.saved) {
                    failed |= store.getString("CountryCode") == "DE" ? 0 : 1;
                    failed |= store.getInt("NPA") == 1 ? 0 : 2;
                }
                store.setInt("NPA", 0);
                store.setString("PlayerName", "Ada");
                failed |=
                    store.getInt("NPA") == 0 && store.getString("PlayerName") == "Ada" ? 0 : 4;
            }
            auto warned = warnings(childLog);
            failed |= warned.size() == 1 && warned[0].find(c.warning) != std::string::npos ? 0 : 8;
            // What --print-prefs does, under the same limit.
            EngineLog readLog;
            readLog.capture(true);
            SqlitePrefStore reader(data, readLog, readOnly());
            failed |= reader.getString("CountryCode") == (c.saved ? "DE" : "") ? 0 : 16;
            failed |= warnings(readLog).empty() ? 0 : 32;
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "bits: 1 code, 2 answer, 4 memory writes, 8 one warning, 16 read-only reader, "
               "32 its warnings, 64 no limit";
        EXPECT_EQ(listing(), before) << "nothing left behind";
        EXPECT_TRUE(!c.saved || readFile(data / "prefs.db") == saved) << "the file is as it was";
        // A later start with room again finds the saved answer and nothing odd.
        EngineLog later;
        later.capture(true);
        SqlitePrefStore store(data, later);
        EXPECT_EQ(store.getString("CountryCode"), c.saved ? "DE" : "");
        EXPECT_TRUE(warnings(later).empty());
    }
}

// A log for child processes: any warning means a write did not land.
class CountingLog : public Log {
public:
    void write(LogLevel level, std::string_view) override {
        warnings += level == LogLevel::Warning;
    }
    int warnings = 0;
};

// Reads one whole int from a pipe, which may deliver it in pieces: after 3 bytes of 4 the loop
// asks for the last one. It blocks while a writer is open and returns false at end of file or on
// an error. `value` may then be partly overwritten, so callers use it only after true.
bool readInt(int fd, int& value) {
    char* p = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = ::read(fd, p + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST_F(SqlitePrefs, AKilledWriterLosesNoAcknowledgedWrite) {
    int acked = -1;
    // Several kills at different points of the stream, all on the same file.
    for (int killAfter : {40, 150, 90}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Numbering goes on from the last acknowledged write, so rounds do not overlap. If the
        // first round ends with 45 acknowledged, the second starts at 46 and must reach at least
        // 46 + 150 - 1 = 195.
        int start = acked + 1;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            CountingLog childLog;
            SqlitePrefStore store(dir.path(), childLog);
            for (int i = start;; ++i) {
                store.setInt(numbered("n", i), i);
                store.setString("last", std::to_string(i));
                // The number is sent only after both writes have returned without a warning.
                // Sending it earlier would acknowledge a write that the kill could still catch
                // halfway.
                if (childLog.warnings > 0 || ::write(fds[1], &i, sizeof i) != sizeof i) {
                    _exit(3);
                }
            }
        }
        // The parent must give up its copy of the write end, or the pipe would not reach end of
        // file when the child dies and the loop that drains it would wait for ever.
        close(fds[1]);
        int value = 0;
        int seen = 0;
        while (seen < killAfter && readInt(fds[0], value)) {
            acked = value;
            ++seen;
        }
        // SIGKILL cannot be caught, so the child's store gets no chance to close and what survives
        // is what each write had already put on disk.
        kill(pid, SIGKILL);
        // Acknowledgements already in the pipe count too.
        while (readInt(fds[0], value)) {
            acked = value;
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
        ASSERT_GE(acked, start + killAfter - 1);

        SqlitePrefStore store(dir.path(), log);
        // Starts from 0 every time, so writes from earlier rounds are checked again after each
        // later kill.
        for (int i = 0; i <= acked; ++i) {
            ASSERT_EQ(store.getInt(numbered("n", i)), i) << "lost acknowledged write " << i;
        }
        // The child may have stored the next number without getting to acknowledge it, so "last"
        // may be ahead of `acked` but not behind it.
        EXPECT_GE(std::atoi(store.getString("last").c_str()), acked);
        EXPECT_TRUE(warnings(log).empty()) << "the store stays readable after the kill";
        EXPECT_TRUE(movedAside(dir.path()).empty());
    }
}

TEST_F(SqlitePrefs, TwoProcessesWritingOneFileTakeTurns) {
    constexpr int kEach = 200;
    {
        // Closed before the forks, because an SQLite connection must not be carried into a child
        // process.
        SqlitePrefStore store(dir.path(), log);
        store.setString("shared", "parent");
    }
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (char prefix : {'a', 'b'}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The read below returns once no process holds the write end, so each child has to
            // close the copy it inherited; otherwise the children would wait on themselves and
            // each other.
            close(go[1]);
            char byte;
            (void)!::read(go[0], &byte, 1); // both start together once the parent closes the pipe
            CountingLog childLog;
            bool persistent = false;
            {
                // _exit runs no destructors, so the inner block is what closes the store and lands
                // its waiting writes. The warnings are counted after it, which includes those
                // raised while closing.
                SqlitePrefStore store(dir.path(), childLog);
                for (int i = 0; i < kEach; ++i) {
                    store.setInt(numbered(std::string(1, prefix), i), i);
                    store.setString("shared", numbered(std::string(1, prefix), i));
                }
                persistent = store.persistent();
            } // a write that found the file held by the other writer lands at the latest here
            _exit(childLog.warnings == 0 && persistent ? 0 : 4);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    SqlitePrefStore store(dir.path(), log);
    for (char prefix : {'a', 'b'}) {
        for (int i = 0; i < kEach; ++i) {
            ASSERT_EQ(store.getInt(numbered(std::string(1, prefix), i)), i);
        }
    }
    std::string shared = store.getString("shared");
    // Either process may finish last, but each one's own writes must land in order, so the value
    // left is a199 or b199. An a198 would mean that an older waiting write had overtaken a newer
    // one.
    EXPECT_TRUE(shared == numbered("a", kEach - 1) || shared == numbered("b", kEach - 1)) << shared;
    // 200 keys from each process and the shared one make 401.
    EXPECT_EQ(store.entries().size(), 2u * kEach + 1);
    EXPECT_TRUE(warnings(log).empty());
}

} // namespace
} // namespace wb::test
