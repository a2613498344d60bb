#pragma once
// Preferences kept in one SQLite database file ("prefs.db") in the game's data directory.
//
// Every write is its own committed transaction with a full sync, so it is on disk when the call
// returns and a process killed at any moment loses nothing that had been acknowledged. The store
// runs in WAL mode: a commit costs one sync of the log instead of the two a rollback journal
// needs, and a second process reading the same file never blocks the writer. Writers in several
// processes take turns through a busy timeout.
//
// A file that cannot be read (not a database, damaged pages, a table of another shape) is never
// deleted: it is renamed to "prefs.db.corrupt-<time>" (with its -wal/-shm companions), a warning
// is logged and a fresh store is opened in its place. A file that can be read but not written (a
// read-only file or directory) keeps serving what it holds: its values are copied into memory,
// writes go there on top of them, and a warning says new answers last only for this run. If no
// file can be opened at all the store keeps its values in memory for this run and says so in the
// log; the game goes on either way.
//
// Opened read-only (Options::readOnly) the store only looks: it creates no directory or file,
// moves nothing aside, and a damaged file reads as empty with a warning.
//
// Used from one thread at a time (the main thread).

#include "platform/services/Log.h"
#include "platform/services/PrefStore.h"

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wb {

enum class PrefType { Int, Text };

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Text;
    int intValue = 0;      // when type is Int
    std::string textValue; // when type is Text
    bool operator==(const PrefEntry&) const = default;
};

class SqlitePrefStore final : public PrefStore {
public:
    struct Options {
        // How long a write waits for another process holding the file before it gives up.
        int busyTimeoutMs = 5000;
        // Only read the file, changing nothing on disk; writes then go to memory.
        bool readOnly = false;
    };

    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) `directory`/prefs.db, creating the directory when it is missing.
    SqlitePrefStore(std::filesystem::path directory, Log& log);
    SqlitePrefStore(std::filesystem::path directory, Log& log, Options options);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool hasKey(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;

    // Every stored preference, ordered by key.
    std::vector<PrefEntry> entries() const;

    const std::filesystem::path& file() const { return file_; }
    // False when the store fell back to memory because no file could be opened.
    bool persistent() const { return persistent_; }

private:
    struct Row {
        bool found = false;
        PrefEntry entry;
    };

    bool open();
    bool openFile(std::string& error);
    bool openReadOnlyCopy(std::string& error);
    void openInMemory();
    void close();
    bool prepare(std::string& error);
    void moveAside(const std::string& reason);
    Row read(std::string_view key) const;
    void write(std::string_view key, PrefType type, int intValue, std::string_view textValue);
    bool writeOnce(std::string_view key, PrefType type, int intValue, std::string_view textValue,
                   int& code);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    Log& log_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    bool persistent_ = false;
};

} // namespace wb
