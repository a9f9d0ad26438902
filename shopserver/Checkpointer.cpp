/*
 * Moves checkpoints off the request path. A WAL hook on each watched connection raises a flag and
 * wakes the worker once the log holds kLogPages pages. The worker thread opens its own connection
 * on first need and runs a passive checkpoint without holding the mutex. Destruction sets
 * _stopping, wakes the thread and joins it.
 */
#include "shopserver/Checkpointer.h"

#include <sqlite3.h>

#include <memory>

#include "kit/foundation/Log.h"
#include "shopserver/Database.h"

namespace shop {

namespace {

// SQLite's own limit for its automatic checkpoints, in pages of the log.
constexpr int kLogPages = 1000;

}  // namespace

Checkpointer::Checkpointer(std::string path) : _path(std::move(path)), _thread([this] { run(); }) {}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

// Installing this hook takes the place of SQLite's automatic checkpoint on that connection, so the
// commit that fills the log no longer runs the checkpoint itself.
void Checkpointer::watch(Database& db) { sqlite3_wal_hook(db.handle(), &Checkpointer::committed, this); }

int Checkpointer::committed(void* self, sqlite3*, const char*, int pages) {
    if (pages < kLogPages) return SQLITE_OK;
    auto* checkpointer = static_cast<Checkpointer*>(self);
    {
        std::lock_guard lock(checkpointer->_mutex);
        checkpointer->_wanted = true;
    }
    checkpointer->_wake.notify_one();
    return SQLITE_OK;
}

void Checkpointer::run() {
    std::unique_ptr<Database> db;
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _wanted || _stopping; });
        // Stopping wins over a pending request, so no checkpoint starts once destruction has
        // begun.
        if (_stopping) return;
        _wanted = false;
        // The mutex is released for the checkpoint so committing threads can raise the flag
        // meanwhile, and their requests fold into one further pass.
        lock.unlock();
        try {
            if (!db) {
                // When opening fails, db stays empty and the next wake tries again.
                db = std::make_unique<Database>(_path);
                db->exec("PRAGMA journal_mode = WAL");  // until it reads, a connection knows no log
            }
            sqlite3_wal_checkpoint_v2(db->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (const DatabaseError& error) {
            kit::Log::print("shopserver: no checkpoint: ", error.what());
        }
        lock.lock();
    }
}

}  // namespace shop
