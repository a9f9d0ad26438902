#include "shopserver/DatabasePool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace shop {

namespace {

std::string temporaryPath() {
    static std::atomic<unsigned> counter{0};
    std::string name = "kelvora-shop-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".sqlite";
    return (std::filesystem::temp_directory_path() / name).string();
}

void removeDatabaseFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ignored);
}

// The database holds credentials' digests and personal records: its files are the owner's alone.
// SQLite gives the log and shared-memory files the mode of the database file, which is made (or
// narrowed, for a file of an older server) before the first connection opens it.
void makeOwnerOnly(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::chmod((path + suffix).c_str(), 0600);
}

}  // namespace

DatabasePool::DatabasePool(const std::string& path, const FieldCipher* cipher)
    : _path(path), _temporary(path == ":memory:"), _cipher(cipher) {
    if (_temporary) {
        _path = temporaryPath();
        removeDatabaseFiles(_path);
    }
    makeOwnerOnly(_path);
    _checkpointer = std::make_unique<Checkpointer>(_path);
    connection();  // fails here, in the constructor, when the file cannot be opened
}

DatabasePool::~DatabasePool() {
    _checkpointer.reset();
    _connections.clear();
    if (_temporary) removeDatabaseFiles(_path);
}

Database& DatabasePool::connection() {
    std::lock_guard lock(_mutex);
    std::unique_ptr<Database>& mine = _connections[std::this_thread::get_id()];
    if (!mine) mine = open();
    return *mine;
}

std::unique_ptr<Database> DatabasePool::open() {
    auto db = std::make_unique<Database>(_path);
    db->shareWriteLock(&_writeLock, &_writersWaiting);
    db->shareChangeCounter(&_changes);
    if (_cipher) _cipher->addSqlFunctions(db->handle());
    db->exec("PRAGMA journal_mode = WAL");
    _checkpointer->watch(*db);
    // A commit is in the file (the write-ahead log) before it is acknowledged, so a killed server
    // loses nothing it acknowledged; the log is synced to the disk at checkpoints, not at every
    // commit. A throw-away database is never synced.
    db->exec(_temporary ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = NORMAL");
    return db;
}

}  // namespace shop
