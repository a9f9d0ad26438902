#pragma once
// The local shop server: the shop API on one endpoint ("/index.php", action in `c`, the JSON
// envelope), pictures under "/images/", and any other route a later feature registers. Users,
// tokens and per-user state live in SQLite; the catalogue comes from the seed files.
//
//   shop::ShopServer server;        // in-memory database, the repository's seed
//   server.start(0);                // 127.0.0.1, a free port, served on the server's own threads
//   server.endpoint();              // "http://127.0.0.1:PORT/index.php"
//
// Handlers run in parallel on the server's worker threads, each thread on its own database
// connection (database() is the calling thread's). A handler that keeps state outside the
// database guards it itself; work that must see and change rows together runs in one
// Database::transaction.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "shopserver/BodyBudget.h"
#include "shopserver/Catalogue.h"
#include "shopserver/DataFolder.h"
#include "shopserver/DatabasePool.h"
#include "shopserver/FieldCipher.h"
#include "shopserver/LoginThrottle.h"
#include "shopserver/NoticeSchedule.h"
#include "shopserver/PictureStore.h"
#include "shopserver/Registry.h"
#include "shopserver/ReplyCache.h"
#include "shopserver/ShopResources.h"
#include "shopserver/SmsCodeStore.h"
#include "shopserver/TokenStore.h"
#include "shopserver/UserStore.h"

namespace shop {

class Dispatcher;
class GuardedHttpServer;
class PaymentNotifier;

struct ShopOptions {
    std::string databasePath = ":memory:";
    std::string seedFolder = Catalogue::defaultSeedFolder();
    std::string host = "127.0.0.1";
    // Where generated pictures are kept once drawn. Empty: "shop-pictures" beside a database file,
    // memory for an in-memory database.
    std::string pictureFolder;
    // Generated pictures are drawn only for names the catalogue and the actions use; tests that
    // make up picture names set this.
    bool drawAnyPictureName = false;
    // Idle seconds a kept-alive connection may wait for its next request; 0 closes every
    // connection after its reply (tests, so that stop() never waits on an idle client).
    int keepAliveSeconds = 5;
    // Requests one kept-alive connection may carry before the server closes it.
    int keepAliveRequests = 100;
    // The folder of the SMS outbox, uploaded pictures and the server's secrets. Empty: one beside a
    // database file, named after it ("shop-data" for "shop.sqlite"); a temporary one, removed at
    // the end, for an in-memory database.
    std::string dataFolder;
    // The secret the social login service signs its access tokens with; empty refuses social logins.
    std::string socialTokenSecret;
    // A request's head must arrive within headSeconds, the whole request within requestSeconds; a
    // connection takes no new request after connectionSeconds. The server holds at most
    // maxConnections connections, at most maxConnectionsPerPeer of one peer address; at a ceiling,
    // a connection that only waits for its peer makes room for a new one.
    int headSeconds = 5;
    int requestSeconds = 10;
    int connectionSeconds = 60;
    int maxConnectionsPerPeer = 64;
    int maxConnections = 128;
    // Bounds of request bodies: per route, and of all bodies in flight at once.
    BodyLimits bodies;
    // When the payment providers' stand-ins notify the shop again of a payment it has not
    // acknowledged, and how long a payment's answer waits for the acknowledgement.
    NoticeSchedule notices;
};

class ShopServer {
public:
    // Opens the database, creates the tables, loads the seed and registers every action group.
    // Throws std::runtime_error (or DatabaseError) with a readable message when one of them fails.
    explicit ShopServer(ShopOptions options = {});
    ~ShopServer();
    ShopServer(const ShopServer&) = delete;
    ShopServer& operator=(const ShopServer&) = delete;

    // Listens on the host and port (0: any free port). False, with error(), when it cannot.
    bool start(int port = 0);
    void stop();
    bool isRunning() const;
    int port() const { return _port; }
    std::string endpoint() const;     // "http://HOST:PORT/index.php"
    std::string baseAddress() const;  // "http://HOST:PORT/"
    const std::string& error() const { return _error; }

    Registry& registry() { return _registry; }
    // What serves a request beneath its actions (see ShopResources).
    const ShopResources& resources() const { return _resources; }
    Database& database() { return _databases.connection(); }  // the calling thread's connection
    Catalogue& catalogue() { return _catalogue; }
    UserStore users() { return UserStore(database()); }
    TokenStore tokens() { return TokenStore(database()); }
    PictureStore& pictures() { return _pictures; }
    ReplyCache& replies() { return _replies; }
    SmsCodeStore& smsCodes() { return _smsCodes; }
    LoginThrottle& logins() { return _logins; }
    const std::string& dataFolder() const { return _dataFolder.path(); }
    // Seals personal texts kept in the database (identity-card numbers) under a key of the data
    // folder; the database's connections know it as seal() and unseal().
    const FieldCipher& fieldCipher() const { return _fieldCipher; }
    // The private key of Alipay's stand-in, which signs its notifications and answers; kept in the
    // data folder, made once per installation.
    const std::string& alipayProviderKey() const { return _alipayProviderKey; }
    // The providers' stand-ins' notices of payments to the shop; delivering while the server runs.
    PaymentNotifier& paymentNotifier() { return *_paymentNotifier; }
    const std::string& socialTokenSecret() const { return _options.socialTokenSecret; }
    void setSocialTokenSecret(std::string secret) { _options.socialTokenSecret = std::move(secret); }
    // Requests naming an action received so far (a reachability probe names none). Tests wait
    // for the count instead of sleeping while a request is on its way.
    long long actionRequests() const { return _actionRequests.load(); }
    // Body bytes of the requests being read and handled now (see BodyBudget); tests wait for it.
    std::size_t bodyBytesInFlight() const;
    // Moves with every write to the database (see DatabasePool::changes).
    std::uint64_t databaseChanges() const { return _databases.changes(); }
    // Requests waiting for another's write to end (see DatabasePool); tests wait for it.
    int writersWaiting() const { return _databases.writersWaiting(); }

    // For tests and tools: a user, a token bound to a user, a fresh logged-in token.
    long long createUser(const std::string& mobile, const std::string& password, const std::string& name = "");
    void bindToken(const std::string& token, long long userId);
    std::string loginToken(long long userId);

private:
    void serve();

    ShopOptions _options;
    DataFolder _dataFolder;
    FieldCipher _fieldCipher;
    std::string _alipayProviderKey;
    std::unique_ptr<Database> _database;
    DatabasePool _databases;
    Catalogue _catalogue;
    ReplyCache _replies;
    PictureStore _pictures;
    SmsCodeStore _smsCodes;
    LoginThrottle _logins;
    Registry _registry;
    std::atomic<long long> _actionRequests{0};
    ShopResources _resources;
    std::unique_ptr<Dispatcher> _dispatcher;
    std::unique_ptr<GuardedHttpServer> _http;
    std::unique_ptr<PaymentNotifier> _paymentNotifier;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    int _port = 0;
    std::string _error;
};

}  // namespace shop
