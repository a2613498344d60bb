#pragma once
// A small HTTP server inside the process, on the loopback interface at a port the system picks,
// that answers GET on one path with a fixed body. It lets a run answer its own web requests
// while they still travel the real HTTP path (web client, socket, parser), for example a debug
// geography. Nothing outside this machine can reach it.
//
// It serves from its own thread from construction until destruction; every other path gets 404.

#include <memory>
#include <string>

namespace wb {

class LoopbackResponder {
public:
    LoopbackResponder(const std::string& path, std::string body, std::string contentType);
    ~LoopbackResponder();
    LoopbackResponder(const LoopbackResponder&) = delete;
    LoopbackResponder& operator=(const LoopbackResponder&) = delete;

    // False when no port could be bound; the responder then serves nothing.
    bool listening() const;
    // "http://127.0.0.1:PORT", without a trailing slash.
    std::string baseUrl() const;

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

} // namespace wb
