#include "shopserver/DatabasePool.h"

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

}  // namespace

DatabasePool::DatabasePool(const std::string& path) : _path(path), _temporary(path == ":memory:") {
    if (_temporary) {
        _path = temporaryPath();
        removeDatabaseFiles(_path);
    }
    connection();  // fails here, in the constructor, when the file cannot be opened
}

DatabasePool::~DatabasePool() {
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
    db->shareWriteLock(&_writeLock);
    db->exec("PRAGMA journal_mode = WAL");
    // A throw-away database need not reach the disk; a real one is synced at every commit.
    if (_temporary) db->exec("PRAGMA synchronous = OFF");
    return db;
}

}  // namespace shop
