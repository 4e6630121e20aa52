#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace benchsupport {

// A TCP proxy on 127.0.0.1 in front of a PostgreSQL server's Unix socket that holds every chunk
// of bytes for a fixed delay in each direction, as a network between a client and its server
// would: a statement's round trip costs twice the delay more. Bytes keep their order and are never
// dropped; each connection is carried by threads of its own until either side closes.
class DelayProxy {
public:
    // `server` is a postgresql:// location whose host is the socket folder (as
    // scripts/pg_cluster.sh gives it). Raises std::runtime_error when it cannot listen.
    DelayProxy(const QString& server, std::chrono::microseconds delay);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // The same database as `location` (a location on the proxied server), through the proxy.
    QString through(const QString& location) const;
    std::chrono::microseconds delay() const { return delay_; }

private:
    struct Link;
    void accept();

    QString socketPath_;
    std::chrono::microseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Link>> links_;
};

} // namespace benchsupport
