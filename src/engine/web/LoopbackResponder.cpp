#include "engine/web/LoopbackResponder.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace wb {

struct LoopbackResponder::Server {
    httplib::Server http;
    std::thread thread;
    int port = -1;
};

LoopbackResponder::LoopbackResponder(const std::string& path, std::string body,
                                     std::string contentType)
    : server_(std::make_unique<Server>()) {
    server_->http.Get(path, [body = std::move(body), contentType = std::move(contentType)](
                                const httplib::Request&, httplib::Response& res) {
        res.set_content(body, contentType);
    });
    // One request per connection: a client's idle connection must not hold up the stop.
    server_->http.set_keep_alive_max_count(1);
    server_->port = server_->http.bind_to_any_port("127.0.0.1");
    if (server_->port > 0) {
        server_->thread =
            std::thread([server = server_.get()] { server->http.listen_after_bind(); });
        // A stop that came before the loop began would be lost and the loop would run on: the
        // responder is ready only once its loop runs.
        while (!server_->http.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

LoopbackResponder::~LoopbackResponder() {
    if (server_->thread.joinable()) {
        server_->http.stop();
        server_->thread.join();
    }
}

bool LoopbackResponder::listening() const {
    return server_->port > 0;
}

std::string LoopbackResponder::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(server_->port);
}

} // namespace wb
