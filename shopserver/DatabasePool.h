#pragma once
// The shop server's database as many connections: each thread that asks gets its own connection to
// the one database file, kept for the pool's life. The file is in WAL mode, so a read never waits
// for a write; writers wait for each other (the connections' busy timeout) instead of failing.
// The log is copied back into the file by a Checkpointer, never inside a request's commit.
//
// ":memory:" stands for a private database file in the temporary folder, removed with the pool, so
// that every connection sees the same data as with a named file.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shopserver/Checkpointer.h"
#include "shopserver/Database.h"
#include "shopserver/FieldCipher.h"

namespace shop {

class DatabasePool {
public:
    // With a cipher, every connection knows its SQL functions seal() and unseal(); the cipher
    // outlives the pool.
    explicit DatabasePool(const std::string& path, const FieldCipher* cipher = nullptr);  // throws DatabaseError
    ~DatabasePool();
    DatabasePool(const DatabasePool&) = delete;
    DatabasePool& operator=(const DatabasePool&) = delete;

    Database& connection();  // the calling thread's
    const std::string& path() const { return _path; }
    // Moves with every write of any connection, after the write: equal counts mean equal data.
    std::uint64_t changes() const { return _changes.load(); }
    // Connections waiting for another's write to end; tests wait for it.
    int writersWaiting() const { return _writersWaiting.load(); }

private:
    std::unique_ptr<Database> open();

    std::string _path;
    bool _temporary = false;
    const FieldCipher* _cipher = nullptr;
    std::mutex _mutex;
    std::recursive_mutex _writeLock;
    std::atomic<int> _writersWaiting{0};
    std::atomic<std::uint64_t> _changes{0};
    std::map<std::thread::id, std::unique_ptr<Database>> _connections;
    std::unique_ptr<Checkpointer> _checkpointer;  // made once the file's path is known
};

}  // namespace shop
