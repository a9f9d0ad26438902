/*
 * Wraps one sqlite3 connection. Statements are prepared once per SQL text and rebound on each use.
 * Statements that write, and whole transactions, take an optional recursive write lock. A
 * WriteScope counts threads that had to wait for the lock and, when counting is asked for, bumps a
 * change counter as the write ends. transaction runs its work between BEGIN IMMEDIATE and COMMIT,
 * and reading reuses a transaction already open.
 */
#include "shopserver/Database.h"

#include <sqlite3.h>

namespace shop {

Database::Database(const std::string& path) {
    // FULLMUTEX puts the connection in serialized mode, so SQLite itself guards calls made from
    // several threads.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // The open can fail yet still allocate a handle. It is closed here because the destructor
        // does not run when the constructor throws.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    // Another connection's lock is waited for up to 5000 ms before a statement fails as busy.
    sqlite3_busy_timeout(_db, 5000);
    exec("PRAGMA foreign_keys = ON");
}

Database::~Database() {
    // Cached statements are finalized first, as sqlite3_close refuses to close a connection whose
    // statements are still open.
    _statements.clear();
    sqlite3_close(_db);
}

void Database::exec(std::string_view sql) {
    char* error = nullptr;
    std::string text(sql);
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw DatabaseError("statement failed: " + message);
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(_db, sql); }

Database::WriteScope::WriteScope(std::recursive_mutex* lock, std::atomic<int>* waiting,
                                 std::atomic<std::uint64_t>* changes)
    : _changes(changes) {
    if (!lock) return;
    // The lock is tried first so _waiting counts only threads that really had to wait. Being
    // recursive, it lets a transaction's own statements take it again on the same thread.
    _lock = std::unique_lock(*lock, std::try_to_lock);
    if (_lock.owns_lock()) return;
    if (waiting) ++*waiting;
    _lock.lock();
    if (waiting) --*waiting;
}

Database::WriteScope::~WriteScope() {
    // The destructor body runs before the _lock member is destroyed, so the count moves while the
    // lock is still held.
    if (_changes) ++*_changes;  // before the lock is left, after the write
}

Database::WriteScope Database::lockForWriting(const Statement& statement, bool counted) {
    // A read-only statement gets an empty scope: no lock and no count.
    if (statement.readOnly()) return {};
    return WriteScope(_writeLock, _waiting, counted ? _changes : nullptr);
}

namespace {

// Leaves a kept statement ready for its next use, however its use ended.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : _statement(statement) {}
    ~ResetOnExit() { _statement.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& _statement;
};

}  // namespace

Statement& Database::cached(std::string_view sql, std::initializer_list<kit::Value> params) {
    auto found = _statements.find(sql);
    // The SQL text is the cache key, so two texts that differ only in spacing are prepared as two
    // statements.
    if (found == _statements.end()) found = _statements.emplace(std::string(sql), prepare(sql)).first;
    // Resetting before binding clears whatever state an earlier use left.
    found->second.reset();
    found->second.bindAll(params);
    return found->second;
}

kit::Value Database::query(std::string_view sql, std::initializer_list<kit::Value> params) {
    Statement& statement = cached(sql, params);
    auto writing = lockForWriting(statement);
    ResetOnExit done(statement);  // before the lock is left: an autocommit write ends here
    kit::Value rows = kit::Value::array();
    while (statement.step()) rows.append(statement.row());
    return rows;
}

kit::Value Database::queryOne(std::string_view sql, std::initializer_list<kit::Value> params) {
    Statement& statement = cached(sql, params);
    auto writing = lockForWriting(statement);
    ResetOnExit done(statement);  // before the lock is left: an autocommit write ends here
    return statement.step() ? statement.row() : kit::Value();
}

int Database::run(std::string_view sql, std::initializer_list<kit::Value> params) {
    return runCounted(sql, params, true);
}

int Database::runUnseen(std::string_view sql, std::initializer_list<kit::Value> params) {
    return runCounted(sql, params, false);
}

int Database::runCounted(std::string_view sql, std::initializer_list<kit::Value> params, bool counted) {
    Statement& statement = cached(sql, params);
    auto writing = lockForWriting(statement, counted);
    ResetOnExit done(statement);  // before the lock is left: an autocommit write ends here
    while (statement.step()) {
    }
    // sqlite3_changes counts the rows changed by the latest INSERT, UPDATE or DELETE on this
    // connection.
    return sqlite3_changes(_db);
}

// Transaction control kept prepared: parsing BEGIN and COMMIT anew cost as much as the work between.
void Database::control(std::string_view sql) {
    Statement& statement = cached(sql, {});
    ResetOnExit done(statement);
    // control takes no write lock of its own. transaction takes it before BEGIN.
    statement.step();
}

long long Database::lastInsertId() const { return sqlite3_last_insert_rowid(_db); }

void Database::transaction(const std::function<void()>& work) {
    // The write lock is held from BEGIN IMMEDIATE through COMMIT or ROLLBACK, and the scope counts
    // the transaction as one change.
    WriteScope writing(_writeLock, _waiting, _changes);
    within("BEGIN IMMEDIATE", work);
}

void Database::reading(const std::function<void()>& work) {
    // Inside an open transaction the work simply runs in it, since SQLite does not nest BEGIN.
    if (!sqlite3_get_autocommit(_db)) {
        work();
        return;
    }
    // A deferred BEGIN gives all of the work's reads one snapshot without taking the write lock.
    within("BEGIN", work);
}

void Database::within(std::string_view begin, const std::function<void()>& work) {
    control(begin);
    try {
        work();
        control("COMMIT");
    } catch (...) {
        // ROLLBACK bypasses the statement cache and its result is ignored, so the work's own
        // exception is the one that escapes.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace shop
