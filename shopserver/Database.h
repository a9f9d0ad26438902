#pragma once
// The shop server's SQLite connection. Every statement with values goes through Statement's
// bindings; exec() is only for fixed SQL such as the schema.

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"
#include "shopserver/DatabaseError.h"
#include "shopserver/Statement.h"

struct sqlite3;

namespace shop {

class Database {
public:
    // ":memory:" (the default) keeps everything in memory; otherwise the file, created when missing.
    explicit Database(const std::string& path = ":memory:");  // throws DatabaseError
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Fixed SQL only, no values: the schema and connection settings. It leaves the change count
    // (every new connection sets itself up); rows are written with run() and transaction().
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);

    // query, queryOne and run keep each SQL text prepared for its next use.
    // All rows as an array of dictionaries keyed by column names.
    kit::Value query(std::string_view sql, std::initializer_list<kit::Value> params = {});
    // The first row, or nil when there is none.
    kit::Value queryOne(std::string_view sql, std::initializer_list<kit::Value> params = {});
    // Runs a statement that returns no rows; answers the number of rows changed.
    int run(std::string_view sql, std::initializer_list<kit::Value> params = {});
    // run() for a write that no answer given before it can depend on, such as a new row under a
    // fresh random key: it leaves the change count, so answers kept from the data stay.
    int runUnseen(std::string_view sql, std::initializer_list<kit::Value> params = {});
    long long lastInsertId() const;

    // Runs the work in one write transaction, rolled back when it throws. Keep it short: other
    // writers wait for it.
    void transaction(const std::function<void()>& work);
    // Runs reads in one read transaction: they see one state of the database, and a loop of
    // queries pays for one transaction instead of one each. Inside a transaction it just runs.
    // No writes inside: another writer may have moved on, and the write would fail.
    void reading(const std::function<void()>& work);

    // Connections of one process to one file share a lock that their writes take in turn, so a
    // writer waits its turn at once instead of polling SQLite's busy timeout (which stays for
    // writers in other processes). Reads never take it.
    // `waiting` counts the writers waiting for the lock at any moment.
    void shareWriteLock(std::recursive_mutex* lock, std::atomic<int>* waiting = nullptr) {
        _writeLock = lock;
        _waiting = waiting;
    }
    // Counts every write of the connections that share it, once the write is committed (or
    // rolled back): answers built from the data stand while it has not moved.
    void shareChangeCounter(std::atomic<std::uint64_t>* changes) { _changes = changes; }

    sqlite3* handle() const { return _db; }

private:
    // Holds the shared write lock for a write and counts the change when the write has ended.
    // Returned by value only where it is made (no copy or move: it would count twice).
    class WriteScope {
    public:
        WriteScope() = default;
        WriteScope(std::recursive_mutex* lock, std::atomic<int>* waiting, std::atomic<std::uint64_t>* changes);
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        std::unique_lock<std::recursive_mutex> _lock;
        std::atomic<std::uint64_t>* _changes = nullptr;
    };

    WriteScope lockForWriting(const Statement& statement, bool counted = true);
    int runCounted(std::string_view sql, std::initializer_list<kit::Value> params, bool counted);
    Statement& cached(std::string_view sql, std::initializer_list<kit::Value> params);
    void control(std::string_view sql);
    // Runs the work between `begin` and COMMIT, rolled back when it throws.
    void within(std::string_view begin, const std::function<void()>& work);

    sqlite3* _db = nullptr;
    std::recursive_mutex* _writeLock = nullptr;
    std::atomic<int>* _waiting = nullptr;
    std::atomic<std::uint64_t>* _changes = nullptr;
    std::map<std::string, Statement, std::less<>> _statements;
};

}  // namespace shop
