// The desktop's web clients against a real server on 127.0.0.1: bodies, late answers, error
// statuses, cut connections, silence, the size cap, refused schemes and request lifetimes. Each
// test runs on libcurl's client and on the desktop's (plain http through its own sockets, the
// rest through libcurl), which must not differ in any of them.
#include "engine/web/CurlWebClient.h"
#include "engine/web/DesktopWebClient.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace wb::test {
namespace {

using namespace std::chrono_literals;

class LocalServer {
public:
    LocalServer() {
        svr_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        svr_.Get("/late", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(150ms);
            res.set_content("late", "text/plain");
        });
        svr_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        svr_.Get(R"(/size/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // No length announced: the cap has to be enforced while the bytes arrive.
        svr_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "text/plain", [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                    size_t n = std::min<size_t>(4096, total - sent);
                    std::string chunk(n, 'y');
                    sink.write(chunk.data(), chunk.size());
                    sent += n;
                    if (sent == total) {
                        sink.done();
                    }
                    return true;
                });
        });
        // Announces 1000 bytes, sends 10, then drops the connection.
        svr_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write("0123456789", 10);
                                         return false;
                                     });
        });
        svr_.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 10s, [this] { return stopping_; });
            res.set_content("too late", "text/plain");
        });
        // Echoes the names of the headers the request carried, one per line, in order.
        svr_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            std::string names;
            for (const auto& [name, value] : req.headers) {
                // The server library files the connection's addresses among the headers.
                if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) {
                    names += name + "\n";
                }
            }
            res.set_content(names, "text/plain");
        });
        // Labels 300 plain bytes as gzip: a client that decodes would fail or change them.
        svr_.Get("/labelled-gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(std::string(300, 'z'), "application/json");
        });
        svr_.Get("/redirect-hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        svr_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // A stop before the loop begins would be lost, and the join would wait for ever.
        while (port_ > 0 && !svr_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        svr_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    httplib::Server svr_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

// The server's small listen queue can drop a burst of connection attempts, which the system
// retries after a second, so tests keep the default connect timeout unless they test it.
WebLimits direct() {
    WebLimits o;
    o.useEnvironmentProxy = false;
    return o;
}

// Polls like the frame loop does until every request has ended. The deadline only keeps a broken
// client from hanging the suite; nothing is asserted about time.
template <class Client>
void pollUntilDone(Client& client, const std::vector<std::shared_ptr<WebRequest>>& reqs) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    auto allDone = [&] {
        return std::all_of(reqs.begin(), reqs.end(), [](const auto& r) { return r->isDone(); });
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(allDone()) << "requests still running";
}

struct Case {
    std::string name;
    std::string url;
    std::string error; // exact after a leading "=", else a part of it; "" for success
    std::string text;
};

void expectOutcome(const Case& c, const WebRequest& r) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(r.isDone());
    if (c.error.empty()) {
        EXPECT_EQ(r.error(), "");
    } else if (c.error[0] == '=') {
        EXPECT_EQ(r.error(), c.error.substr(1));
    } else {
        // libcurl words some failures in more than one way; match the part case-blind.
        auto lower = [](std::string t) {
            std::transform(t.begin(), t.end(), t.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            return t;
        };
        EXPECT_NE(lower(r.error()).find(lower(c.error)), std::string::npos) << r.error();
    }
    EXPECT_TRUE(r.text() == c.text) << "text of " << r.text().size() << " bytes";
}

template <class Client> class WebClient : public ::testing::Test {};
struct ClientNames {
    template <class Client> static std::string GetName(int) {
        return std::is_same_v<Client, CurlWebClient> ? "Curl" : "Desktop";
    }
};
using Clients = ::testing::Types<CurlWebClient, DesktopWebClient>;
TYPED_TEST_SUITE(WebClient, Clients, ClientNames);

TYPED_TEST(WebClient, AnswersArriveThroughPollingManyAtOnce) {
    LocalServer server;
    TypeParam client(direct());
    const std::vector<Case> cases = {
        {"body", server.url("/hello"), "", "hello world"},
        {"late answer", server.url("/late"), "", "late"},
        {"server error keeps its body", server.url("/status/500"), "=HTTP 500", "body of 500"},
        {"not found", server.url("/status/404"), "=HTTP 404", "body of 404"},
        // Redirects are not followed: the lookup is one plain GET of the address it was given.
        {"redirect not followed", server.url("/redirect-hello"), "=HTTP 302", ""},
        {"exactly the cap", server.url("/size/65536"), "", std::string(65536, 'x')},
        {"chunked at the cap", server.url("/chunked/65536"), "", std::string(65536, 'y')},
    };
    std::vector<std::shared_ptr<WebRequest>> reqs;
    for (const auto& c : cases) {
        reqs.push_back(client.get(c.url));
        EXPECT_FALSE(reqs.back()->isDone()) << "nothing happens before the first poll";
        EXPECT_EQ(reqs.back()->text(), "");
    }
    EXPECT_EQ(client.running(), cases.size());
    pollUntilDone(client, reqs);
    for (size_t i = 0; i < cases.size(); ++i) {
        expectOutcome(cases[i], *reqs[i]);
    }
    EXPECT_EQ(client.running(), 0u);
}

// The geolocation lookup asks for nothing but the path: the request carries Host alone, and
// the answer comes undecoded, so the size cap counts the bytes the server sent.
TYPED_TEST(WebClient, RequestsCarryNoHeaderBesidesHostAndAnswersStayUndecoded) {
    LocalServer server;
    TypeParam client(direct());
    auto headers = client.get(server.url("/headers"));
    auto labelled = client.get(server.url("/labelled-gzip"));
    pollUntilDone(client, {headers, labelled});
    EXPECT_EQ(headers->error(), "");
    EXPECT_EQ(headers->text(), "Host\n");
    EXPECT_EQ(labelled->error(), "");
    EXPECT_EQ(labelled->text(), std::string(300, 'z'));

    WebLimits small = direct();
    small.maxResponseBytes = 299;
    TypeParam capped(small);
    auto over = capped.get(server.url("/labelled-gzip"));
    pollUntilDone(capped, {over});
    EXPECT_EQ(over->error(), "Response larger than 299 bytes");
    EXPECT_EQ(over->text(), "");
}

TYPED_TEST(WebClient, FailuresEndWithAnErrorAndNoText) {
    LocalServer server;
    TypeParam client(direct());
    // A port nobody listens on: bind, read the port, close.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string closedPort = std::to_string(ntohs(addr.sin_port));
    close(probe);

    const std::string tooLarge = "=Response larger than 65536 bytes";
    const std::vector<Case> cases = {
        {"connection cut mid-body", server.url("/cut"), "transfer closed", ""},
        {"announced body over the cap", server.url("/size/65537"), tooLarge, ""},
        {"streamed body over the cap", server.url("/chunked/300000"), tooLarge, ""},
        {"connection refused", "http://127.0.0.1:" + closedPort + "/", "connect", ""},
        {"local file", "file:///etc/hostname", "not supported", ""},
        {"redirect to a local file", server.url("/redirect-file"), "=HTTP 302", ""},
        {"other scheme", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/", "not supported",
         ""},
        {"empty address", "", "=Invalid address", ""},
        {"control character", server.url("/hello\r\nX-Injected: 1"), "=Invalid address", ""},
        {"https is spoken (to a plain server)",
         "https://127.0.0.1:" + std::to_string(server.port()) + "/hello", "SSL", ""},
    };
    std::vector<std::shared_ptr<WebRequest>> reqs;
    for (const auto& c : cases) {
        reqs.push_back(client.get(c.url));
    }
    pollUntilDone(client, reqs);
    for (size_t i = 0; i < cases.size(); ++i) {
        expectOutcome(cases[i], *reqs[i]);
    }
}

// A listener whose queue is full and which never accepts: a handshake with it never completes,
// as with a host that does not answer.
class UnreachableHost {
public:
    UnreachableHost() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(listen(listener_, 0), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int i = 0; i < 4; ++i) {
            int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(s);
        }
    }
    ~UnreachableHost() {
        for (int s : fillers_) {
            close(s);
        }
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/json.gp"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

TYPED_TEST(WebClient, SilentServersAreCutOffByTheTimeLimits) {
    LocalServer server;
    UnreachableHost unreachable;
    auto connectBound = direct();
    connectBound.connectTimeout = 200ms;
    TypeParam connectClient(connectBound);
    auto handshake = connectClient.get(unreachable.url());
    pollUntilDone(connectClient, {handshake});
    expectOutcome({"handshake never completes", "", "Timeout", ""}, *handshake);

    auto totalBound = direct();
    totalBound.totalTimeout = 300ms;
    TypeParam totalClient(totalBound);
    auto silent = totalClient.get(server.url("/never"));
    pollUntilDone(totalClient, {silent});
    expectOutcome({"connected, never answers", "", "timed out", ""}, *silent);
}

// The lookup gives up after 8 seconds of its own; the client must not give up on a host that
// does not answer before then (libcurl's connect limit used to end it after 5 seconds).
TYPED_TEST(WebClient, AnUnansweredHandshakeOutlastsTheLookupsEightSeconds) {
    UnreachableHost unreachable;
    TypeParam client(direct());
    auto request = client.get(unreachable.url());
    const auto until = std::chrono::steady_clock::now() + 8200ms;
    while (std::chrono::steady_clock::now() < until && !request->isDone()) {
        client.poll();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(request->isDone()) << request->error();
}

TYPED_TEST(WebClient, DroppedHandlesAndAClosedClientLeaveNothingRunning) {
    LocalServer server;
    std::shared_ptr<WebRequest> outlives;
    {
        TypeParam client(direct());
        auto dropped = client.get(server.url("/never"));
        client.poll();
        dropped.reset();
        EXPECT_EQ(client.running(), 0u) << "a dropped request stops its transfer";
        client.poll();

        auto ok = client.get(server.url("/hello"));
        pollUntilDone(client, {ok});
        EXPECT_EQ(ok->text(), "hello world") << "the client carries on";

        outlives = client.get(server.url("/never"));
        client.poll();
    }
    ASSERT_TRUE(outlives->isDone()) << "the client's end ends its requests";
    EXPECT_NE(outlives->error().find("abandoned"), std::string::npos) << outlives->error();
    EXPECT_EQ(outlives->text(), "");
}

TYPED_TEST(WebClient, TheWorldAdvancesRequestsThroughItsPoller) {
    LocalServer server;
    TypeParam client(direct());
    TestWorld tw;
    tw.world.services().setWeb(&client);
    tw.world.addPoller([&] { client.poll(); });
    auto r = tw.world.services().web().get(server.url("/hello"));
    for (int frame = 0; frame < 20000 && !r->isDone(); ++frame) {
        tw.step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "hello world");
}

// Answers every connection with the same bytes, whatever was asked, then closes it: heads
// that cpp-httplib would never write.
class RawServer {
public:
    explicit RawServer(std::string answer) : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(listen(listener_, 16), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                int s = accept(listener_, nullptr, nullptr);
                if (s < 0) {
                    return; // the listener was shut down
                }
                std::string request;
                char buffer[1024];
                ssize_t n = 0;
                while (request.find("\r\n\r\n") == std::string::npos &&
                       (n = recv(s, buffer, sizeof buffer, 0)) > 0) {
                    request.append(buffer, static_cast<size_t>(n));
                }
                (void)!send(s, answer_.data(), answer_.size(), MSG_NOSIGNAL);
                close(s);
            }
        });
    }
    ~RawServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/json.gp"; }

private:
    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// What one client refuses in a head, the other refuses too, in the same words.
TYPED_TEST(WebClient, HeadsAreReadAlike) {
    const std::string twoLengths = "=Malformed response: two different Content-Length headers";
    const struct {
        Case c;
        std::string answer;
    } cases[] = {
        {{"two different lengths", "", twoLengths, ""},
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 11\r\n\r\nhello world"},
        {{"two different lengths, the names in other cases", "", twoLengths, ""},
         "HTTP/1.1 200 OK\r\ncontent-length: 11\r\nCONTENT-LENGTH:5\r\n\r\nhello world"},
        {{"the same length twice", "", "", "hello"},
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello"},
        {{"the same number written twice over", "", "", "hello"},
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 005\r\n\r\nhello"},
        {{"an interim answer's length does not count", "", "", "hello"},
         "HTTP/1.1 100 Continue\r\nContent-Length: 7\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"},
    };
    for (const auto& [c, answer] : cases) {
        RawServer server(answer);
        TypeParam client(direct());
        auto r = client.get(server.url());
        pollUntilDone(client, {r});
        expectOutcome(c, *r);
    }
}

// Which addresses the small client reads, and what it asks there; the others go to libcurl.
TEST(PlainHttpClient, ReadsOnlyTheSimpleFormOfAddress) {
    const struct {
        const char* url;
        const char* host; // null: not the small client's
        int port;
        const char* hostHeader;
        const char* pathAndQuery;
    } cases[] = {
        {"http://127.0.0.1:8080//json.gp", "127.0.0.1", 8080, "127.0.0.1:8080", "//json.gp"},
        {"http://geo.example/json.gp", "geo.example", 80, "geo.example", "/json.gp"},
        {"HTTP://Geo.Example:80", "Geo.Example", 80, "Geo.Example", "/"},
        {"http://geo.example?a=1#frag", "geo.example", 80, "geo.example", "/?a=1"},
        {"http://geo.example/p/q?x=%20#f", "geo.example", 80, "geo.example", "/p/q?x=%20"},
        {"http://localhost:65535/", "localhost", 65535, "localhost:65535", "/"},
        {"https://geo.example/json.gp", nullptr, 0, "", ""},
        {"ftp://geo.example/", nullptr, 0, "", ""},
        {"http://user:secret@geo.example/", nullptr, 0, "", ""},
        {"http://[::1]:8080/", nullptr, 0, "", ""},
        {"http://ge%6F.example/", nullptr, 0, "", ""},
        {"http://geo.example:/", nullptr, 0, "", ""},
        {"http://geo.example:0/", nullptr, 0, "", ""},
        {"http://geo.example:65536/", nullptr, 0, "", ""},
        {"http://geo.example:80a/", nullptr, 0, "", ""},
        {"http:///json.gp", nullptr, 0, "", ""},
        {"http://geo.example/a b", nullptr, 0, "", ""},
        {"http://geo.example/\r\nX-Injected: 1", nullptr, 0, "", ""},
        {"http://g\xc3\xa9o.example/", nullptr, 0, "", ""},
        {"http:/geo.example/", nullptr, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto t = PlainHttpClient::target(c.url);
        ASSERT_EQ(t.has_value(), c.host != nullptr);
        if (t) {
            EXPECT_EQ(t->host, c.host);
            EXPECT_EQ(t->port, c.port);
            EXPECT_EQ(t->hostHeader, c.hostHeader);
            EXPECT_EQ(t->pathAndQuery, c.pathAndQuery);
        }
    }
}

// A proxy named in the environment is libcurl's to use: the request goes there (here a port
// nobody listens on, so it fails) instead of straight to the server, which would answer.
TEST(DesktopWebClient, SendsRequestsThroughAnEnvironmentProxyToLibcurl) {
    LocalServer server;
    // Exceptions to the proxy would let libcurl go straight to 127.0.0.1 too.
    const std::string noProxy[] = {getenv("no_proxy") ? getenv("no_proxy") : "",
                                   getenv("NO_PROXY") ? getenv("NO_PROXY") : ""};
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    DesktopWebClient direct;
    EXPECT_TRUE(direct.takesPlainPath(server.url("/hello")));
    EXPECT_FALSE(direct.takesPlainPath("https://127.0.0.1/"));
    for (const char* variable : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
        SCOPED_TRACE(variable);
        ASSERT_EQ(setenv(variable, "http://127.0.0.1:9", 1), 0);
        DesktopWebClient proxied;
        EXPECT_FALSE(proxied.takesPlainPath(server.url("/hello")));
        auto r = proxied.get(server.url("/hello"));
        pollUntilDone(proxied, {r});
        EXPECT_NE(r->error(), "");
        WebLimits ignore;
        ignore.useEnvironmentProxy = false;
        DesktopWebClient ignoring(ignore);
        auto d = ignoring.get(server.url("/hello"));
        pollUntilDone(ignoring, {d});
        EXPECT_EQ(d->text(), "hello world");
        unsetenv(variable);
    }
    if (!noProxy[0].empty()) {
        setenv("no_proxy", noProxy[0].c_str(), 1);
    }
    if (!noProxy[1].empty()) {
        setenv("NO_PROXY", noProxy[1].c_str(), 1);
    }
}

} // namespace
} // namespace wb::test
