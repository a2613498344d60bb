#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <system_error>
#include <thread>

namespace wb {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                " key TEXT PRIMARY KEY NOT NULL,"
                                " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
                                " value NOT NULL"
                                ") WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, "
                                "value = excluded.value";
constexpr const char* kList = "SELECT key, kind, value FROM prefs ORDER BY key";

// The file's name and the names SQLite gives its companions beside it.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};
// A shared-memory companion in use is at least this large; a smaller one was never set up.
constexpr std::uintmax_t kSharedMemoryBytes = 32768;

// Codes that say the file itself is unusable, as opposed to busy, full or read-only.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_ERROR || primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

bool isBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Codes that say the file can be read but not written: a full disk (SQLITE_FULL, or an I/O
// error from a write or from making the shared-memory companion), a read-only file.
bool isUnwritable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY;
}

// A file holds nothing when it is missing or empty.
bool holdsNothing(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec || size == 0;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Binds a text by length; an empty view may carry a null pointer, which would bind NULL.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "",
                      static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

// Decodes one (kind, value) pair. An integer outside int's range or a kind that does not match
// the value's storage class reads as not-an-integer.
PrefEntry decode(sqlite3_stmt* statement, int kindColumn, int valueColumn) {
    PrefEntry entry;
    std::string kind = columnText(statement, kindColumn);
    if (kind == "int") {
        entry.type = PrefType::Int;
        if (sqlite3_column_type(statement, valueColumn) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(statement, valueColumn);
            if (v >= INT_MIN && v <= INT_MAX) {
                entry.intValue = static_cast<int>(v);
            }
        }
    } else {
        entry.type = PrefType::Text;
        entry.textValue = columnText(statement, valueColumn);
    }
    return entry;
}

} // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path directory, Log& log)
    : SqlitePrefStore(std::move(directory), log, Options{}) {}

SqlitePrefStore::SqlitePrefStore(std::filesystem::path directory, Log& log, Options options)
    : directory_(std::move(directory)), file_(directory_ / kFileName), log_(log),
      options_(options) {
    if (!open()) {
        openInMemory();
    }
}

SqlitePrefStore::~SqlitePrefStore() {
    closing_ = true; // what still waits is told of once, below
    if (waitingToOpen_ && !pending_.empty()) {
        // The game is over: what still waits for the file may wait as long as opening would.
        tryOpening(options_.busyTimeoutMs);
    }
    if (!pending_.empty()) {
        flush(options_.busyTimeoutMs);
        if (!pending_.empty()) {
            std::string keys;
            for (const auto& [key, entry] : pending_) {
                keys += (keys.empty() ? "" : ", ") + key;
            }
            log_.warning("Preferences: " + file_.string() +
                         " stayed held by another process; not saved: " + keys);
        }
    }
    close();
}

void SqlitePrefStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(list_);
    upsert_ = list_ = nullptr;
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    persistent_ = false;
}

bool SqlitePrefStore::open() {
    std::error_code ec;
    if (options_.readOnly) {
        if (std::filesystem::exists(directory_, ec) &&
            !std::filesystem::is_directory(directory_, ec)) {
            log_.warning("Preferences: the data directory " + directory_.string() +
                         " is not a directory; nothing to read");
            return false;
        }
        if (!std::filesystem::exists(file_, ec)) {
            return false; // nothing saved yet: an empty store, and nothing created
        }
        std::string error;
        if (openReadOnlyCopy(error)) {
            return true;
        }
        log_.warning("Preferences: " + file_.string() + " cannot be read (" + error +
                     "); left as it is");
        return false;
    }
    std::filesystem::create_directories(directory_, ec);
    if (ec) {
        log_.warning("Preferences: cannot create the data directory " + directory_.string() + " (" +
                     ec.message() + "); preferences are kept for this run only");
        return false;
    }
    if (nothingSavedYet()) {
        // Nothing to read: the file is created with the first write, so a run that saves
        // nothing (a first frame, a level, a test) spends nothing on creating it, whose syncs
        // cost more than the rest of a start.
        createOnFirstWrite_ = true;
        persistent_ = true;
        return true;
    }
    return openNow(options_.callWaitMs);
}

bool SqlitePrefStore::nothingSavedYet() const {
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (std::filesystem::exists(file_.string() + suffix, ec) || ec) {
            return false;
        }
    }
    // A directory that cannot be written to is told of now, as opening it would.
    return ::access(directory_.c_str(), W_OK) == 0;
}

bool SqlitePrefStore::openNow(int waitMs) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string error;
    // What was there before: a failed first try must not leave behind what it made.
    bool had[std::size(kCompanions)];
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        had[i] = fs::exists(file_.string() + kCompanions[i], ec) || ec;
    }
    int code = openFile(error, waitMs);
    if (code == SQLITE_OK) {
        waitingToOpen_ = false;
        return true;
    }
    if (isBusy(code)) {
        // Held by another process (a copy of the game, a tool holding it exclusively): no frame
        // waits for it. Reads serve what this run writes, poll() and the writes try again, and
        // the saved values come in under the new ones once the file is free.
        waitingToOpen_ = true;
        persistent_ = true;
        noteWaiting();
        return true;
    }
    waitingToOpen_ = false;
    if (isUnwritable(code)) {
        // A full disk: the companions SQLite made, or an empty file it created, would be all
        // that a later start found of this run. Only what was not there and holds nothing goes.
        for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
            const fs::path made = file_.string() + kCompanions[i];
            const bool sharedMemory = std::string_view(kCompanions[i]) == "-shm";
            if (!had[i] && (sharedMemory ? fs::file_size(made, ec) < kSharedMemoryBytes
                                         : holdsNothing(made))) {
                fs::remove(made, ec);
            }
        }
    }
    const bool exists = fs::exists(file_, ec);
    const bool writable =
        ::access(directory_.c_str(), W_OK) == 0 && (!exists || ::access(file_.c_str(), W_OK) == 0);
    if (exists && (!writable || isUnwritable(code))) {
        // Out of reach for writing (a read-only file or directory, a full disk) but perhaps
        // readable: the saved answers still count for this run. Nothing is moved aside here.
        std::string readError;
        if (openReadOnlyCopy(readError)) {
            log_.warning("Preferences: " + file_.string() + " cannot be written (" + error +
                         "); its values are used, but new answers last only for this run");
            return true;
        }
        error = readError;
        code = SQLITE_CANTOPEN;
    } else if (isDamage(code)) {
        moveAside(error);
        code = openFile(error, waitMs);
        if (code == SQLITE_OK) {
            return true;
        }
    }
    log_.warning("Preferences: cannot open " + file_.string() + " (" + error +
                 "); preferences are kept for this run only");
    return false;
}

// Opens the file and checks it, waiting up to `waitMs` for another process that holds it.
// SQLITE_OK, or the code that says why not with `error` in words.
int SqlitePrefStore::openFile(std::string& error, int waitMs) {
    close();
    auto fail = [&](int code, std::string why) {
        error = std::move(why);
        close();
        return code;
    };
    std::error_code ec;
    bool existed = std::filesystem::exists(file_, ec);
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(existed ? rc : SQLITE_IOERR, why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, waitMs);

    // Setting up the journal needs a moment of exclusive access; another process opening the same
    // file at once may hold it past the busy handler's patience, so retry for the same time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto run = [&](const char* sql, std::string* firstValue) {
        for (;;) {
            sqlite3_stmt* statement = nullptr;
            int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
            if (code == SQLITE_OK) {
                code = sqlite3_step(statement);
                if (code == SQLITE_ROW && firstValue) {
                    *firstValue = columnText(statement, 0);
                }
                if (code == SQLITE_ROW || code == SQLITE_DONE) {
                    code = SQLITE_OK;
                }
            }
            sqlite3_finalize(statement);
            if (!isBusy(code) || std::chrono::steady_clock::now() >= deadline) {
                return code;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5, waitMs)));
        }
    };

    if ((rc = run("PRAGMA synchronous = FULL", nullptr)) != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    // Check the file and its table before anything is changed, so that a file moved aside
    // keeps exactly the bytes it had.
    std::string check;
    if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    if (check != "ok") {
        return fail(SQLITE_CORRUPT, "integrity check: " + check);
    }
    if ((rc = run(kSchema, nullptr)) != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    if (!prepare(error) || !loadValues(error)) {
        return fail(SQLITE_SCHEMA, error);
    }
    std::string mode;
    if ((rc = run("PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // A file without write permission opens anyway, read-only: every save would fail.
        return fail(SQLITE_READONLY, "the file is read-only");
    }
    if (mode != "wal") {
        // Still safe with a rollback journal; only slower.
        log_.info("Preferences: journal mode is " + mode);
    }
    persistent_ = true;
    return SQLITE_OK;
}

// The URI that opens `file` for reading only; `immutable` also says nothing else changes it,
// so SQLite takes no lock and creates no companion file.
std::string readOnlyUri(const std::filesystem::path& file, bool immutable) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (immutable ? "?immutable=1" : "?mode=ro");
}

// Reads the whole file without changing anything on disk and serves its values from memory.
// A file without a write-ahead log is opened immutable, so not even a shared-memory companion
// is created; one with a log is read through it, so no committed value is missed. Reading a log
// needs its shared-memory companion: when there is none, SQLite would create it beside the
// file (a change, and impossible in a read-only directory), so the file and its log are read
// from a private copy instead.
bool SqlitePrefStore::openReadOnlyCopy(std::string& error) {
    close();
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path log = file_.string() + "-wal";
    const bool hasLog = !holdsNothing(log); // an empty log has nothing to add to the file
    const bool hasShm = fs::exists(file_.string() + "-shm", ec);
    Values values;
    if (!hasLog || hasShm) {
        if (!readValues(readOnlyUri(file_, !hasLog), values, error)) {
            return false;
        }
    } else {
        std::string pattern = (fs::temp_directory_path(ec) / "wildbeast-prefs-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) {
            error = "no private folder to read its write-ahead log in";
            return false;
        }
        const fs::path copy = fs::path(pattern) / kFileName;
        fs::copy_file(file_, copy, ec);
        if (!ec) {
            fs::copy_file(log, copy.string() + "-wal", ec);
        }
        const bool read = !ec && readValues(readOnlyUri(copy, false), values, error);
        if (ec) {
            error = "cannot copy it to read its write-ahead log (" + ec.message() + ")";
        }
        fs::remove_all(pattern, ec);
        if (!read) {
            return false;
        }
    }
    openInMemory();
    // Anything written before (while the file was held) stays on top of what it holds.
    for (auto& [key, entry] : values) {
        values_.try_emplace(key, std::move(entry));
    }
    return true;
}

// Every value of the database at `uri`, after checking it.
bool SqlitePrefStore::readValues(const std::string& uri, Values& values, std::string& error) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string check;
    auto step = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(source, sql, -1, &statement, nullptr);
        while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
            row(statement);
            code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };
    if (rc == SQLITE_OK) {
        rc = step("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (check.empty()) {
                check = columnText(s, 0);
            }
        });
    }
    if (rc == SQLITE_OK && check != "ok") {
        error = "integrity check: " + check;
        sqlite3_close_v2(source);
        return false;
    }
    if (rc == SQLITE_OK) {
        rc = step(kList, [&](sqlite3_stmt* s) {
            PrefEntry entry = decode(s, 1, 2);
            entry.key = columnText(s, 0);
            values[entry.key] = std::move(entry);
        });
    }
    if (rc != SQLITE_OK) {
        error = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
        sqlite3_close_v2(source);
        return false;
    }
    sqlite3_close_v2(source);
    return true;
}

bool SqlitePrefStore::prepare(std::string& error) {
    for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, std::pair{kList, &list_}}) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Values live in memory only, for this run (values_ keeps what was read).
void SqlitePrefStore::openInMemory() {
    close();
    pending_.clear();
}

bool SqlitePrefStore::loadValues(std::string& error) {
    Values values;
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
        PrefEntry entry = decode(list_, 1, 2);
        entry.key = columnText(list_, 0);
        values[entry.key] = std::move(entry);
    }
    sqlite3_reset(list_);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // Writes made before (on a store that was moved aside, or while the file was held by another
    // process) stay; what the file holds comes under them.
    for (auto& [key, entry] : values) {
        values_.try_emplace(key, std::move(entry));
    }
    return true;
}

void SqlitePrefStore::moveAside(const std::string& reason) {
    close();
    namespace fs = std::filesystem;
    std::string base = file_.string() + ".corrupt-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file_, target, ec);
    if (ec) {
        log_.warning("Preferences: " + file_.string() + " cannot be read (" + reason +
                     ") and cannot be moved aside (" + ec.message() + ")");
        return;
    }
    // The journal files belong to the damaged file: a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file_.string() + suffix;
        if (fs::exists(companion, ec)) {
            fs::rename(companion, target + suffix, ec);
        }
    }
    log_.warning("Preferences: " + file_.string() + " cannot be read (" + reason +
                 "); moved it to " + target + " and started a fresh store");
}

const PrefEntry* SqlitePrefStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SqlitePrefStore::writeOnce(const PrefEntry& entry, int& code) {
    if (!upsert_) {
        code = SQLITE_MISUSE;
        return false;
    }
    bindText(upsert_, 1, entry.key);
    if (entry.type == PrefType::Int) {
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, entry.intValue);
    } else {
        sqlite3_bind_text(upsert_, 2, "text", 4, SQLITE_STATIC);
        bindText(upsert_, 3, entry.textValue);
    }
    code = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return code == SQLITE_DONE;
}

void SqlitePrefStore::write(PrefEntry entry) {
    if (createOnFirstWrite_) {
        createOnFirstWrite_ = false;
        persistent_ = false;
        if (!openNow(options_.callWaitMs)) {
            openInMemory();
        }
    }
    values_[entry.key] = entry;
    if (!persistent_) {
        return; // memory only, as the log said when the store opened
    }
    std::string key = entry.key;
    pending_.insert_or_assign(std::move(key), std::move(entry));
    if (waitingToOpen_) {
        tryOpening(options_.callWaitMs);
    } else {
        flush(options_.callWaitMs);
    }
}

void SqlitePrefStore::poll() {
    if ((pending_.empty() && !waitingToOpen_) ||
        std::chrono::steady_clock::now() - lastTry_ < kRetryInterval) {
        return;
    }
    if (waitingToOpen_) {
        tryOpening(0);
    } else {
        flush(0);
    }
}

void SqlitePrefStore::tryOpening(int waitMs) {
    const bool waited = toldWaiting_;
    lastTry_ = std::chrono::steady_clock::now();
    if (!openNow(waitMs)) {
        openInMemory(); // as the log said; what was written meanwhile stays for this run
        return;
    }
    if (waitingToOpen_) {
        return;
    }
    // The file's values came in under this run's; the answers given meanwhile go to it now.
    toldWaiting_ = false;
    waitingSince_ = {};
    if (waited && pending_.empty()) {
        log_.info("Preferences: " + file_.string() + " is free again; its values are read");
    }
    if (!pending_.empty()) {
        toldWaiting_ = waited; // the line that says they are saved comes with them
        flush(waitMs);
    }
}

void SqlitePrefStore::noteWaiting() {
    using Clock = std::chrono::steady_clock;
    lastTry_ = Clock::now();
    if (waitingSince_ == Clock::time_point{}) {
        waitingSince_ = lastTry_;
    }
    if (!toldWaiting_ && !closing_ &&
        lastTry_ - waitingSince_ >= std::chrono::milliseconds(options_.busyTimeoutMs)) {
        toldWaiting_ = true;
        log_.warning("Preferences: " + file_.string() + " is held by another process; " +
                     (waitingToOpen_ ? std::string("its values are read and ") : std::string()) +
                     std::to_string(pending_.size()) +
                     " answers wait and are saved as soon as it is free");
    }
}

void SqlitePrefStore::flush(int waitMs) {
    using Clock = std::chrono::steady_clock;
    if (pending_.empty() || db_ == nullptr) {
        return;
    }
    const bool waited = toldWaiting_;
    lastTry_ = Clock::now();
    sqlite3_busy_timeout(db_, waitMs);
    // All waiting writes in one transaction: they land together or wait together.
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::string failedKey;
    if (code == SQLITE_OK) {
        for (const auto& [key, entry] : pending_) {
            if (!writeOnce(entry, code)) {
                failedKey = key;
                break;
            }
        }
        if (failedKey.empty()) {
            code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (code != SQLITE_OK && code != SQLITE_DONE) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (code == SQLITE_OK || code == SQLITE_DONE) {
        pending_.clear();
        toldWaiting_ = false;
        waitingSince_ = {};
        if (waited) {
            log_.info("Preferences: " + file_.string() +
                      " is free again; the answers that waited are saved");
        }
        return;
    }
    if (isBusy(code)) {
        // Held by another process: the writes wait, in memory, for the next try.
        noteWaiting();
        return;
    }
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        // The file was damaged under us: keep it for inspection and carry on with a fresh one,
        // which gets every value, not only the waiting ones.
        moveAside(sqlite3_errstr(code));
        std::string error;
        if (openFile(error, options_.callWaitMs) == SQLITE_OK) {
            for (const auto& [key, entry] : values_) {
                pending_.insert_or_assign(key, entry);
            }
            flush(options_.callWaitMs);
        } else {
            openInMemory();
        }
        return;
    }
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    std::string keys;
    for (const auto& [key, entry] : pending_) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    pending_.clear();
    log_.warning("Preferences: cannot save " + keys + " (" + why + ")");
}

bool SqlitePrefStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::string SqlitePrefStore::getString(std::string_view key) const {
    const PrefEntry* e = find(key);
    return e != nullptr && e->type == PrefType::Text ? e->textValue : std::string();
}

void SqlitePrefStore::setString(std::string_view key, std::string_view value) {
    write({std::string(key), PrefType::Text, 0, std::string(value)});
}

int SqlitePrefStore::getInt(std::string_view key) const {
    const PrefEntry* e = find(key);
    return e != nullptr && e->type == PrefType::Int ? e->intValue : 0;
}

void SqlitePrefStore::setInt(std::string_view key, int value) {
    write({std::string(key), PrefType::Int, value, {}});
}

std::vector<PrefEntry> SqlitePrefStore::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, entry] : values_) {
        out.push_back(entry);
    }
    return out;
}

} // namespace wb
