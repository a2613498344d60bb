#pragma once
// A real HTTP geolocation service for tests: cpp-httplib on 127.0.0.1 at an ephemeral port, in
// its own thread. It answers /json.gp with a set status and body, never answers, or cuts the
// connection in the middle of the body.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wb::test {

class LookupServer {
public:
    LookupServer() {
        server_.Get("/json.gp", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            paths_.push_back(req.path + (req.params.empty() ? "" : "?"));
            if (mode_ == Mode::Silent) {
                wake_.wait(lock, [this] { return stopping_; });
                return;
            }
            if (mode_ == Mode::Cut) {
                // Promises more bytes than it sends, then drops the connection.
                res.set_content_provider(200, "application/json",
                                         [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                             sink.write(R"({"countryCode":"DE","lo)", 24);
                                             return false;
                                         });
                return;
            }
            if (delay_.count() > 0) {
                // Answers late, as a distant service does; a stop cuts the wait short.
                wake_.wait_for(lock, delay_, [this] { return stopping_; });
            }
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop begins would be lost, and the join would wait for ever.
        while (port_ > 0 && !server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LookupServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }
    LookupServer(const LookupServer&) = delete;
    LookupServer& operator=(const LookupServer&) = delete;

    void answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Answer;
        body_ = std::move(body);
        status_ = status;
    }
    // Every later answer comes `delay` after its request.
    void answerAfter(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    void neverAnswer() {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Silent;
    }
    void cutConnection() {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Cut;
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool listening() const { return port_ > 0; }
    // The paths asked for so far ("?" appended when a query came with it).
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    enum class Mode { Answer, Silent, Cut };
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Mode mode_ = Mode::Answer;
    std::string body_;
    int status_ = 200;
    std::chrono::milliseconds delay_{0};
    bool stopping_ = false;
    std::vector<std::string> paths_;
};

} // namespace wb::test
