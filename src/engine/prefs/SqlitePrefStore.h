#pragma once
// Preferences kept in one SQLite database file ("prefs.db") in the game's data directory.
//
// Every value is also kept in memory: reads never touch the file, so no frame waits on it for
// a read. A store with nothing saved yet creates its file with its first write. Every write lands
// in memory at once and is then committed in its own transaction with a full sync, so normally it
// is on disk when the call returns and a process killed at any moment loses nothing that had been
// acknowledged. The store runs in WAL mode: a commit costs one sync of the log instead of the two a
// rollback journal needs, and a second process reading the same file never blocks the writer.
//
// Another process may hold the file (a second copy of the game, a tool with the file open in a
// transaction). A write then waits at most Options::callWaitMs on the calling thread; one that
// cannot land in that time is kept, with every later one, and tried again by poll() (called
// once per frame; it waits not at all) and by the next write, until it lands: nothing is lost
// and no frame waits on the file. Writes kept waiting longer than Options::busyTimeoutMs are
// told once, in one warning. Closing the store waits up to busyTimeoutMs for what still waits.
//
// A file that cannot be read (not a database, damaged pages, a table of another shape) is never
// deleted: it is renamed to "prefs.db.corrupt-<time>" (with its -wal/-shm companions), a warning
// is logged and a fresh store is opened in its place. A file that can be read but not written (a
// read-only file or directory, a full disk) keeps serving what it holds: its values are read into
// memory, writes go there on top of them, and a warning says new answers last only for this run.
// What a failed try on a full disk made (an empty file in a fresh directory, companions never set
// up) is removed again, so a later start finds the directory as it was. Such a
// file with a write-ahead log but no shared-memory companion (which SQLite cannot create in a
// read-only directory) is read from a private copy of the two, so no committed value is missed.
// If no file can be opened at all the store keeps its values in memory for this run and says so
// in the log; the game goes on either way.
//
// Opened read-only (Options::readOnly) the store only looks: it creates no directory or file,
// moves nothing aside, and a damaged file reads as empty with a warning.
//
// Used from one thread at a time (the main thread).

#include "platform/services/Log.h"
#include "platform/services/PrefStore.h"

#include <chrono>
#include <filesystem>
#include <map>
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
        // How long writes (and the opening of a file held at the start) may wait in all before
        // a warning says so, and how long closing waits for them.
        int busyTimeoutMs = 5000;
        // How long opening, or one write call, waits for a file another process holds before it
        // leaves the work for later.
        int callWaitMs = 2;
        // Only read the file, changing nothing on disk; writes then go to memory.
        bool readOnly = false;
    };

    static constexpr const char* kFileName = "prefs.db";

    // Opens `directory`/prefs.db, creating the directory when it is missing (the file itself,
    // when there is none, at the first write).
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

    // Tries again to save the writes that wait for the file (see above), at most every
    // kRetryInterval, without waiting; nothing to do, nothing done. Call once per frame.
    void poll();
    static constexpr std::chrono::milliseconds kRetryInterval{100};
    // How many writes wait for the file now.
    std::size_t waitingWrites() const { return pending_.size(); }

    const std::filesystem::path& file() const { return file_; }
    // False when the store fell back to memory because no file could be opened.
    bool persistent() const { return persistent_; }

private:
    using Values = std::map<std::string, PrefEntry, std::less<>>;

    bool open();
    // Opens (or creates) the file now, waiting up to `waitMs` for another process, with every
    // fallback of open(); a file held by another process leaves the store waiting to open.
    bool openNow(int waitMs);
    // Tries again to open a file that was held at the start; once open, saves what waits.
    void tryOpening(int waitMs);
    // The file is held: tells so once the wait has lasted busyTimeoutMs.
    void noteWaiting();
    // No file and no companion of one, in a directory that can be written to.
    bool nothingSavedYet() const;
    int openFile(std::string& error, int waitMs);
    bool openReadOnlyCopy(std::string& error);
    bool readValues(const std::string& uri, Values& values, std::string& error);
    void openInMemory();
    void close();
    bool prepare(std::string& error);
    bool loadValues(std::string& error);
    void moveAside(const std::string& reason);
    const PrefEntry* find(std::string_view key) const;
    void write(PrefEntry entry);
    // Commits every waiting write in one transaction, waiting up to `waitMs` for the file.
    void flush(int waitMs);
    bool writeOnce(const PrefEntry& entry, int& code);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    Log& log_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    bool persistent_ = false;
    bool createOnFirstWrite_ = false; // nothing was saved yet: the file comes with a write
    bool waitingToOpen_ = false;      // the file was held by another process when it was opened
    bool closing_ = false;
    Values values_;  // what reads see: the file's values and every write since
    Values pending_; // writes that have not landed in the file yet, newest per key
    std::chrono::steady_clock::time_point waitingSince_;
    std::chrono::steady_clock::time_point lastTry_;
    bool toldWaiting_ = false;
};

} // namespace wb
