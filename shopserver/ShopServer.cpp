#include "shopserver/ShopServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "shopserver/Dispatcher.h"
#include "shopserver/GuardedHttpServer.h"
#include "shopserver/UploadGate.h"
#include "shopserver/WorkerPool.h"
#include "shopserver/Schema.h"
#include "shopserver/actions/ActionGroups.h"
#include "shopserver/actions/AddressStore.h"
#include "shopserver/actions/AlipayActions.h"
#include "shopserver/actions/OlderPayments.h"
#include "shopserver/actions/PaymentNotifier.h"
#include "shopserver/actions/WxpayActions.h"

namespace shop {

namespace {

// Reuse of an address in TIME_WAIT only. The library's default also sets SO_REUSEPORT, with which
// a second server would silently share a port that is already in use.
void exclusivePortOptions(socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// The library listens with a backlog of 5, so a burst of parallel connections overflows the queue
// and waits a second for the SYN to be resent. Listening again on the bound socket widens it.
void widenListenBacklog(int port) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = std::atoi(entry.path().filename().c_str());
        int listening = 0;
        socklen_t size = sizeof(listening);
        sockaddr_in address{};
        socklen_t addressSize = sizeof(address);
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) continue;
        if (address.sin_family == AF_INET && ntohs(address.sin_port) == port) listen(fd, SOMAXCONN);
    }
}

// A folder beside a database file; "" for an in-memory database, whose records go with it.
std::string besideDatabase(const ShopOptions& options, const char* name) {
    if (options.databasePath.empty() || options.databasePath == ":memory:") return "";
    return (std::filesystem::path(options.databasePath).parent_path() / name).string();
}

// Generated pictures: "" keeps them in memory.
std::string pictureFolderOf(const ShopOptions& options) {
    return options.pictureFolder.empty() ? besideDatabase(options, "shop-pictures") : options.pictureFolder;
}

// Uploads, the SMS outbox and secrets: "<database name>-data" ("shop-data" for "shop.sqlite"), so
// that two databases in one folder keep their own; "" makes a temporary folder.
std::string dataFolderOf(const ShopOptions& options) {
    if (!options.dataFolder.empty()) return options.dataFolder;
    std::string name = std::filesystem::path(options.databasePath).stem().string() + "-data";
    return besideDatabase(options, name.c_str());
}

}  // namespace

ShopServer::ShopServer(ShopOptions options)
    : _options(std::move(options)),
      _dataFolder(dataFolderOf(_options)),
      _fieldCipher(_dataFolder.secret("identity-card")),
      _alipayProviderKey(_dataFolder.privateKey("alipay-provider")),
      _databases(_options.databasePath, &_fieldCipher),
      _catalogue(_options.seedFolder),
      _replies([this] { return databaseChanges() + _catalogue.version(); }),
      _smsCodes([this]() -> Database& { return database(); }, _dataFolder.file("sms-codes.txt"),
                _dataFolder.secret("sms-code")),
      _logins([this]() -> Database& { return database(); }),
      _resources{_databases, _catalogue, _pictures, _registry, _replies, _actionRequests, [this] { return baseAddress(); }},
      _dispatcher(std::make_unique<Dispatcher>(*this, _resources)),
      _paymentNotifier(std::make_unique<PaymentNotifier>(*this, _options.notices,
                                                         std::vector{&alipayOutbox(), &wxpayOutbox()})) {
    Schema::create(database());
    AddressStore::sealClearIdentityCards(database());
    _pictures.setUploadFolder(_dataFolder.subfolder("images"));
    registerActionGroups(_registry);
    _pictures.keepGeneratedIn(pictureFolderOf(_options));
    if (!_options.drawAnyPictureName) {
        _pictures.drawOnly([this](std::string_view name) { return _catalogue.usesPicture(name) || isActionPicture(name); });
    }
    _pictures.setCaptions(std::make_shared<PictureCaptions>(_catalogue));
}

ShopServer::~ShopServer() { stop(); }

bool ShopServer::start(int port) {
    if (isRunning()) {
        _error = "the server is already running";
        return false;
    }
    OlderPayments::settle(database());  // before any notice is delivered
    _http = std::make_unique<GuardedHttpServer>(
        ConnectionLimits{_options.maxConnectionsPerPeer, _options.maxConnections, _options.headSeconds,
                         _options.requestSeconds, _options.connectionSeconds},
        _options.bodies,
        [this](const httplib::Request& head) { return UploadGate(tokens(), socialTokenSecret()).uploaderOf(head); });
    int workers = _http->workersNeeded();
    _http->new_task_queue = [workers] { return new WorkerPool(static_cast<std::size_t>(workers)); };
    _http->set_socket_options(exclusivePortOptions);
    _http->set_tcp_nodelay(true);  // headers and body go out in separate writes
    if (_options.keepAliveSeconds > 0) {
        _http->set_keep_alive_timeout(_options.keepAliveSeconds);
        _http->set_keep_alive_max_count(static_cast<std::size_t>(std::max(1, _options.keepAliveRequests)));
    } else {
        _http->set_keep_alive_max_count(1);
    }
    _dispatcher->install(*_http);
    _port = port == 0 ? _http->bind_to_any_port(_options.host) : (_http->bind_to_port(_options.host, port) ? port : -1);
    if (_port <= 0) {
        _error = "cannot listen on " + _options.host + ":" + std::to_string(port);
        _http.reset();
        _port = 0;
        return false;
    }
    widenListenBacklog(_port);
    _listenEnded = false;
    _thread = std::thread([this] { serve(); });
    // stop() only reaches a server that has entered its accept loop.
    while (!_http->is_running() && !_listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _paymentNotifier->start();
    _error.clear();
    return true;
}

void ShopServer::serve() {
    _http->listen_after_bind();
    _listenEnded = true;
}

void ShopServer::stop() {
    if (!_http) return;
    _http->stop();
    if (_thread.joinable()) _thread.join();
    _http.reset();
    _paymentNotifier->stop();
}

std::size_t ShopServer::bodyBytesInFlight() const { return _http ? _http->bodyBytesInFlight() : 0; }

bool ShopServer::isRunning() const { return _http && _thread.joinable(); }

std::string ShopServer::endpoint() const { return baseAddress() + "index.php"; }

std::string ShopServer::baseAddress() const {
    return "http://" + _options.host + ":" + std::to_string(_port) + "/";
}

long long ShopServer::createUser(const std::string& mobile, const std::string& password, const std::string& name) {
    std::optional<long long> id = users().create({mobile, password, name, "", "", ""});
    if (!id) throw std::runtime_error("the mobile number " + mobile + " is taken or empty");
    return *id;
}

void ShopServer::bindToken(const std::string& token, long long userId) { tokens().bind(token, userId); }

std::string ShopServer::loginToken(long long userId) {
    std::string token = tokens().issue();
    tokens().bind(token, userId);
    return token;
}

}  // namespace shop
