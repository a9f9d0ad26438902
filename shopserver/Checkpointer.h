#pragma once
// Copies a database's write-ahead log back into its file on a thread of its own. Connections it
// watches hand over the checkpoint SQLite would otherwise run inside the commit that passed the
// log's limit, so no request waits for a checkpoint and its syncs while holding the write lock.
// Checkpoints are passive: they never block readers or writers, and a killed server loses
// nothing, as every commit is in the log already.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace shop {

class Database;

class Checkpointer {
public:
    explicit Checkpointer(std::string path);
    ~Checkpointer();  // waits for a checkpoint under way, then stops
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void watch(Database& db);

private:
    static int committed(void* self, sqlite3* db, const char* name, int pages);
    void run();

    std::string _path;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _wanted = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace shop
