/*
 * Accepts TCP connections on loopback, opens a Unix-socket connection for each, and carries the
 * bytes across with two Pumps, one per direction. Each Pump joins a reader and a writer thread by
 * a queue of chunks stamped with their departure time, so a connection takes four threads. The
 * acceptor thread adds Links, and the destructor takes them down once that thread is joined.
 * Shutting sockets down wakes the threads blocked on them; descriptors are closed only after the
 * threads using them have ended.
 */
#include "bench/support/delay_proxy.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>

namespace benchsupport {

namespace {

using Clock = std::chrono::steady_clock;

// One direction of a connection: a reader queues what arrives with the time it may leave, a
// writer sends it then.
class Pump {
public:
    Pump(int from, int to, std::chrono::microseconds delay) : from_(from), to_(to), delay_(delay)
    {
        // The threads start in the body because both use the mutex, condition and queue at once,
        // and these must be initialised first.
        reader_ = std::thread([this] { read(); });
        writer_ = std::thread([this] { write(); });
    }
    // Blocks until from_ has ended or been shut down and the writer has worked through what was
    // queued.
    ~Pump()
    {
        reader_.join();
        writer_.join();
    }

private:
    struct Chunk {
        Clock::time_point due;
        std::vector<char> bytes;
    };

    void read()
    {
        std::vector<char> buffer(65536);
        for (;;) {
            const ssize_t n = ::recv(from_, buffer.data(), buffer.size(), 0);
            std::lock_guard lock(mutex_);
            // End of stream and a receive error are handled alike: the writer finishes the queue
            // and stops.
            if (n <= 0) {
                ended_ = true;
                wake_.notify_all();
                return;
            }
            // A single reader, a steady clock and a fixed delay keep the queue in due order, so
            // the writer need only look at the front.
            queue_.push_back({Clock::now() + delay_, std::vector<char>(buffer.begin(), buffer.begin() + n)});
            wake_.notify_all();
        }
    }

    void write()
    {
        for (;;) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty() || ended_; });
            // An empty queue after the wait means ended_ is set. Only the sending half of to_ is
            // shut, so the opposite direction can still deliver its bytes.
            if (queue_.empty()) {
                ::shutdown(to_, SHUT_WR);
                return;
            }
            Chunk chunk = std::move(queue_.front());
            queue_.pop_front();
            // Sleeping without the lock lets the reader stamp later chunks as they arrive: with a
            // 5 ms delay, chunks arriving at 0 and 1 ms leave at about 5 and 6 ms.
            lock.unlock();
            std::this_thread::sleep_until(chunk.due);
            for (size_t sent = 0; sent < chunk.bytes.size();) {
                // send() may take only part of a chunk, hence the loop. MSG_NOSIGNAL makes a
                // closed peer an error return instead of a SIGPIPE, which would end the process.
                const ssize_t n = ::send(to_, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
        }
    }

    int from_;
    int to_;
    std::chrono::microseconds delay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Chunk> queue_;
    bool ended_ = false;
    std::thread reader_;
    std::thread writer_;
};

// Returns a connected descriptor that the caller must close, or -1.
int connectUnix(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::strncpy(address.sun_path, bytes.constData(), sizeof(address.sun_path) - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

struct DelayProxy::Link {
    Link(int client, int server, std::chrono::microseconds delay)
        : client(client), server(server), up(client, server, delay), down(server, client, delay)
    {
    }
    ~Link()
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
    }
    int client;
    int server;
    // Declared last: destroyed (joined) first, while the sockets are still open.
    Pump up;
    Pump down;
};

DelayProxy::DelayProxy(const QString& server, std::chrono::microseconds delay) : delay_(delay)
{
    // postgresql://[user@]<socket folder, percent-encoded>[:port]/db[?port=N]
    const qsizetype start = server.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = server.indexOf(u'/', start);
    // Searching backwards from the slash ignores an @ in the database name or query.
    const qsizetype at = server.lastIndexOf(u'@', slash);
    QString host = server.mid(at >= start ? at + 1 : start, slash - (at >= start ? at + 1 : start));
    QString port = QStringLiteral("5432");
    if (const qsizetype colon = host.lastIndexOf(u':'); colon >= 0) {
        port = host.mid(colon + 1);
        host.truncate(colon);
    }
    if (const qsizetype q = server.indexOf(QLatin1String("port="), slash); q >= 0)
        port = server.mid(q + 5).section(u'&', 0, 0);
    socketPath_ = QUrl::fromPercentEncoding(host.toUtf8()) + QStringLiteral("/.s.PGSQL.") + port;
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0, so the system picks a free port, which getsockname() reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error(std::string("the delaying proxy cannot listen: ") + std::strerror(errno));
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept(); });
}

DelayProxy::~DelayProxy()
{
    // The flag is set before the shutdown so that the woken acceptor sees it; after the join no
    // Link can be added.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    std::lock_guard lock(mutex_);
    for (std::unique_ptr<Link>& link : links_) {
        // The descriptors are copied out because reset() destroys the Link, and its pumps use them
        // until they are joined.
        const int client = link->client;
        const int server = link->server;
        link.reset();
        ::close(client);
        ::close(server);
    }
}

void DelayProxy::accept()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 100 ms limit makes the loop look at stopping_ again even when no client connects.
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        // Without TCP_NODELAY, small writes could be held back and add to the configured delay.
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        const int server = connectUnix(socketPath_);
        if (server < 0) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(mutex_);
        links_.push_back(std::make_unique<Link>(client, server, delay_));
    }
}

QString DelayProxy::through(const QString& location) const
{
    // The host part (after the user, before the database) becomes the proxy's address.
    const qsizetype start = location.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = location.indexOf(u'/', start);
    const qsizetype at = location.lastIndexOf(u'@', slash);
    // With no user, at is -1 and the host begins right after the scheme.
    const qsizetype hostStart = at >= start ? at + 1 : start;
    QString database = location.mid(slash);
    if (const qsizetype query = database.indexOf(u'?'); query >= 0)
        database.truncate(query); // the socket folder or port a query names would bypass the proxy
    return location.left(hostStart) + QStringLiteral("127.0.0.1:%1").arg(port_) + database;
}

} // namespace benchsupport
