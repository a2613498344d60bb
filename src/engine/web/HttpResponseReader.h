#pragma once
// Reads one HTTP/1.x response to a GET from the bytes of a connection, as they arrive in pieces
// of any size: the status line, the headers it needs (Content-Length, Transfer-Encoding) and the
// body, whether its length is announced, it comes in chunks or it runs until the server closes.
// Interim answers (1xx) are passed over. No content coding is undone: the body is the bytes the
// server sent, and the cap counts them; an announced length over the cap fails at once.
//
// What a reader holds is bounded: the body by the cap, a response head by kMaxHeadBytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

class HttpResponseReader {
public:
    static constexpr std::size_t kMaxHeadBytes = 64 * 1024;

    enum class State { Reading, Complete, Failed };

    explicit HttpResponseReader(std::size_t maxBodyBytes);

    // Takes the next bytes off the connection; bytes past the end of the response are ignored.
    State take(std::string_view bytes);
    // The server closed the connection: the end of a body that runs until then, a failure
    // anywhere else.
    State closed();

    State state() const { return state_; }
    // Of the final answer, once its status line is read; 0 before.
    int status() const { return status_; }
    const std::string& body() const { return body_; }
    std::string takeBody() { return std::move(body_); }
    // "" unless failed.
    const std::string& error() const { return error_; }
    // Nothing of the response has arrived yet.
    bool nothingReceived() const { return !anyByte_; }

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose };

    // One step over what is pending; false when it needs more bytes.
    bool step();
    bool statusLine(std::string_view line);
    bool headerLine(std::string_view line);
    bool headEnded();
    bool chunkSizeLine(std::string_view line);
    bool append(std::string_view bytes);
    std::string tooLarge() const;
    bool fail(std::string why);
    void complete();
    // The next line of pending_ (without its line end), or false while it is incomplete.
    bool nextLine(std::string_view& line, std::size_t limit);

    std::size_t cap_;
    State state_ = State::Reading;
    Part part_ = Part::Head;
    int status_ = 0;
    bool statusRead_ = false;
    bool hasLength_ = false;
    bool chunked_ = false;
    bool anyByte_ = false;
    std::size_t contentLength_ = 0;
    std::size_t headBytes_ = 0; // of the heads and trailers read so far
    std::size_t remaining_ = 0; // of the body or the current chunk
    std::string pending_;       // bytes taken but not yet read
    std::size_t at_ = 0;        // of pending_, read up to here
    std::string body_;
    std::string error_;
};

} // namespace wb
