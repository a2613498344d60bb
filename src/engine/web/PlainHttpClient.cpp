/*
 * Runs each GET on its own detached thread, so the game thread does not wait for the network.
 * get() parses the address, starts a worker and returns a handle; the worker writes its result
 * into a Transfer it shares with that handle, then sets `ended`. poll() has to be called
 * regularly, as only there does a finished transfer reach its handle. Giving up goes the other
 * way: detach() signals an eventfd that each socket wait of the worker also watches.
 */
#include "engine/web/PlainHttpClient.h"

#include "engine/web/HttpResponseReader.h"
#include "engine/web/RefusedRequest.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace wb {

using Clock = std::chrono::steady_clock;

// Owned jointly by the handle and its worker, so it outlives whichever goes first. The eventfd
// closes with the last owner, which keeps the worker from polling a descriptor already closed or
// reused.
struct PlainHttpClient::Transfer {
    Target target;
    WebLimits limits;
    int wake = -1; // an eventfd: readable once the request is abandoned
    std::atomic<bool> abandoned{false};
    std::atomic<bool> ended{false};
    // Written by the worker before it sets `ended`, read by the game thread only after.
    int status = 0;
    std::string body;
    std::string error;

    ~Transfer() {
        if (wake >= 0) {
            close(wake);
        }
    }
    // The flag serves the check after the name lookup, the eventfd the socket waits. Nothing reads
    // the eventfd's counter back, so it stays readable: a worker that is busy now still sees it at
    // its next wait.
    void abandon() {
        abandoned.store(true);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
    }
};

namespace {

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

enum class Wait { Ready, TimedOut, Abandoned, Failed };

// Until `fd` is ready for `events`, the request is abandoned or the deadline passes.
Wait waitFor(int fd, short events, int wake, Clock::time_point deadline) {
    // The time left is worked out anew on each pass, so an interrupting signal does not stretch
    // the deadline. Rounding up matters: with 0.3 ms left, poll() waits 1 ms, where rounding down
    // would give 0 and report a timeout early.
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return Wait::TimedOut;
        }
        pollfd watched[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        const int r =
            ::poll(watched, 2, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (r < 0 && errno != EINTR) {
            return Wait::Failed;
        }
        if (r > 0 && watched[1].revents != 0) {
            return Wait::Abandoned;
        }
        // An error or hang-up also sets revents, whatever was asked for, so Ready promises no
        // success: the caller's next call on the socket brings out the failure.
        if (r > 0 && watched[0].revents != 0) {
            return Wait::Ready;
        }
    }
}

std::string since(Clock::time_point start) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return std::to_string(ms.count()) + " ms";
}

// The whole transfer, on the worker thread. Leaves the outcome in `t` (nothing when abandoned).
void transfer(PlainHttpClient::Transfer& t) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point totalBy = start + t.limits.totalTimeout;
    // Both limits count from `start`, so the name lookup uses up connect time too. With a total of
    // 15000 ms, a connect limit of 3000 ends connecting at 3000, and one of 20000 or 0 at 15000.
    const Clock::time_point connectBy = t.limits.connectTimeout.count() > 0
                                            ? std::min(totalBy, start + t.limits.connectTimeout)
                                            : totalBy;
    const std::string& host = t.target.host;
    const std::string port = std::to_string(t.target.port);

    // A name lookup cannot be woken; an abandoned request is let go of when it returns.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
    if (t.abandoned.load()) {
        return;
    }
    if (resolved != 0) {
        t.error = "Could not resolve host " + host + " (" + gai_strerror(resolved) + ")";
        return;
    }

    int connected = -1;
    std::string why = "no address";
    // Addresses are tried in the resolver's order under one shared deadline. A refused address
    // moves on to the next, while one that never answers uses up the time and ends the request.
    for (const addrinfo* a = addresses.get(); a != nullptr && connected < 0; a = a->ai_next) {
        if (Clock::now() >= connectBy) {
            t.error = "Connection timeout after " + since(start);
            return;
        }
        // Non-blocking, so the waiting for this socket happens in waitFor(), where the eventfd can
        // interrupt it.
        const int s =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            why = std::strerror(errno);
            continue;
        }
        if (connect(s, a->ai_addr, a->ai_addrlen) == 0) {
            connected = s;
            break;
        }
        if (errno != EINPROGRESS) {
            why = std::strerror(errno);
            close(s);
            continue;
        }
        const Wait w = waitFor(s, POLLOUT, t.wake, connectBy);
        int err = 0;
        socklen_t length = sizeof err;
        // Writable means only that the connection attempt is over; SO_ERROR tells how it went. A
        // refused connection can arrive here as Ready with `err` set.
        if (w == Wait::Ready && getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &length) == 0 &&
            err == 0) {
            connected = s;
            break;
        }
        close(s);
        if (w == Wait::Abandoned) {
            return;
        }
        if (w == Wait::TimedOut) {
            t.error = "Connection timeout after " + since(start);
            return;
        }
        why = std::strerror(err != 0 ? err : errno);
    }
    if (connected < 0) {
        t.error = "Cannot connect to " + host + " port " + port + ": " + why;
        return;
    }
    const Socket socket(connected);

    const std::string request =
        "GET " + t.target.pathAndQuery + " HTTP/1.1\r\nHost: " + t.target.hostHeader + "\r\n\r\n";
    // send() may take only part of the request, so `sent` marks where to go on. MSG_NOSIGNAL turns
    // a connection closed by the peer into an EPIPE error; a SIGPIPE would by default end the
    // process.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n =
            send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait w = waitFor(socket.fd(), POLLOUT, t.wake, totalBy);
            if (w == Wait::Abandoned) {
                return;
            }
            if (w == Wait::TimedOut) {
                t.error = "Timed out after " + since(start) + " sending the request";
                return;
            }
            continue;
        }
        t.error = std::string("Sending the request failed: ") + std::strerror(errno);
        return;
    }

    HttpResponseReader reader(t.limits.maxResponseBytes);
    char buffer[16 * 1024];
    // The reader decides when the answer is complete. The request does not ask the server to close
    // the connection, so the end of the stream cannot be relied on to mark it.
    while (reader.state() == HttpResponseReader::State::Reading) {
        const ssize_t n = recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n > 0) {
            reader.take(std::string_view(buffer, static_cast<std::size_t>(n)));
        } else if (n == 0) {
            // This has to move the reader out of Reading: recv() would go on returning 0 and the
            // loop would not end.
            reader.closed();
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const Wait w = waitFor(socket.fd(), POLLIN, t.wake, totalBy);
            if (w == Wait::Abandoned) {
                return;
            }
            if (w == Wait::TimedOut) {
                t.error = "Timed out after " + since(start) +
                          (reader.nothingReceived() ? " with no answer" : " within the answer");
                return;
            }
        } else if (errno != EINTR) {
            t.error = std::string("Receiving the answer failed: ") + std::strerror(errno);
            return;
        }
    }
    if (reader.state() == HttpResponseReader::State::Failed) {
        t.error = reader.error();
        return;
    }
    t.status = reader.status();
    t.body = reader.takeBody();
}

} // namespace

// `client_` stays set while the client lists this handle in active_. It is cleared when the
// transfer is taken in or the client is destroyed, so the destructor never calls into a client
// that is gone.
class PlainHttpClient::Request final : public WebRequest {
public:
    Request(PlainHttpClient& client, std::shared_ptr<Transfer> transfer)
        : client_(&client), transfer_(std::move(transfer)) {}
    ~Request() override {
        if (client_) {
            client_->detach(*this); // dropped while running: let the worker go
        }
    }

    bool isDone() const override { return done_; }
    const std::string& error() const override { return error_; }
    const std::string& text() const override { return body_; }

    void end(std::string error, std::string body) {
        error_ = std::move(error);
        body_ = std::move(body);
        done_ = true;
    }

    PlainHttpClient* client_;
    std::shared_ptr<Transfer> transfer_;

private:
    std::string body_;
    std::string error_;
    bool done_ = false;
};

std::optional<PlainHttpClient::Target> PlainHttpClient::target(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (url.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char s, char u) {
            return s == (u >= 'A' && u <= 'Z' ? static_cast<char>(u - 'A' + 'a') : u);
        })) {
        return std::nullopt;
    }
    url.remove_prefix(kScheme.size());
    // Everything after the host must be printable ASCII, without spaces: nothing to escape.
    if (!std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; })) {
        return std::nullopt;
    }
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#"), url.size());
    const std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = url.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#')); // a fragment is never sent

    // Credentials with a colon fail at the port: in "user:80@h" the host reads as "user", but
    // "80@h" is not all digits. An @ before the first colon fails the host check instead.
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-' ||
        !std::all_of(host.begin(), host.end(),
                     [](char c) { return isAlnum(c) || c == '.' || c == '-' || c == '_'; })) {
        return std::nullopt; // credentials, IPv6 literals, escapes: libcurl's to read
    }
    Target t;
    t.host = std::string(host);
    if (colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        // At most five digits keep std::stoi within int: the largest value, 99999, is left for the
        // range check to refuse. Leading zeros pass, so "00080" is port 80.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        const int port = std::stoi(std::string(digits));
        if (port < 1 || port > 65535) {
            return std::nullopt;
        }
        t.port = static_cast<std::uint16_t>(port);
    }
    t.hostHeader = t.port == 80 ? t.host : t.host + ":" + std::to_string(t.port);
    if (rest.empty() || rest.front() != '/') {
        t.pathAndQuery.push_back('/');
    }
    t.pathAndQuery.append(rest);
    return t;
}

PlainHttpClient::PlainHttpClient() : PlainHttpClient(Options{}) {}

PlainHttpClient::PlainHttpClient(Options options) : options_(options) {}

PlainHttpClient::~PlainHttpClient() {
    // Handles the game still holds stay valid and report that they were cut off.
    for (Request* request : std::vector<Request*>(active_)) {
        // detach() erases from active_, which is why the loop walks a copy. It also clears the
        // handle's `client_`, so dropping the handle later does not touch the destroyed client.
        detach(*request);
        request->end("Request abandoned: the web client was shut down", "");
    }
}

std::shared_ptr<WebRequest> PlainHttpClient::get(std::string_view url) {
    std::optional<Target> where = target(url);
    if (!where) {
        return std::make_shared<RefusedRequest>("Invalid address");
    }
    auto shared = std::make_shared<Transfer>();
    shared->target = std::move(*where);
    // Copied, so the worker needs nothing from the client, which may be destroyed first.
    shared->limits = options_;
    shared->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->wake < 0) {
        return std::make_shared<RefusedRequest>(std::string("Cannot start a web request (") +
                                                std::strerror(errno) + ")");
    }
    try {
        // The worker keeps the transfer alive for as long as it runs; nobody joins it.
        std::thread([shared] {
            transfer(*shared);
            shared->ended.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error& e) {
        return std::make_shared<RefusedRequest>(std::string("Cannot start a web request (") +
                                                e.what() + ")");
    }
    // The caller owns the handle; active_ keeps only a raw pointer, which the handle's destructor
    // removes. The worker may already have ended by now, and the next poll() then picks it up.
    auto request = std::make_shared<Request>(*this, std::move(shared));
    active_.push_back(request.get());
    return request;
}

void PlainHttpClient::poll() {
    // The index stays put after an erase, because the next entry has moved into its place.
    // `request` remains valid, as it refers to the handle and not to the vector's element.
    for (std::size_t i = 0; i < active_.size();) {
        Request& request = *active_[i];
        if (!request.transfer_->ended.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        const std::shared_ptr<Transfer> t = std::move(request.transfer_);
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
        request.client_ = nullptr;
        // Checked before the status, which is still 0 when the transfer failed and would otherwise
        // be reported as "HTTP 0".
        if (!t->error.empty()) {
            request.end(std::move(t->error), "");
        } else if (t->status < 200 || t->status >= 300) {
            request.end("HTTP " + std::to_string(t->status), std::move(t->body));
        } else {
            request.end("", std::move(t->body));
        }
    }
}

// Used both by a handle being destroyed and by the client's destructor. Only the handle's share of
// the transfer is released here; the worker's own keeps it alive until the thread ends. Without
// the erase, poll() would follow a dangling pointer.
void PlainHttpClient::detach(Request& request) {
    if (request.transfer_) {
        request.transfer_->abandon();
        request.transfer_.reset();
    }
    request.client_ = nullptr;
    active_.erase(std::remove(active_.begin(), active_.end(), &request), active_.end());
}

} // namespace wb
