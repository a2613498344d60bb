// Feeds arbitrary bytes to the plain-http client's response reader, as a hostile or broken server
// could, whole and again cut into pieces at places the input chooses. Besides the sanitizers it
// checks what the client relies on: the reader ends the same way however the bytes arrive (a
// server's packets may split a response anywhere), a body never outgrows the cap, a failure
// holds an error and no body, and a completed response has a status.
//
// Input: one byte choosing the cap, one byte seeding the cuts, then the response's bytes.

#include "engine/web/HttpResponseReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct Outcome {
    wb::HttpResponseReader::State state;
    int status;
    std::string body;
    std::string error;
};

void check(const wb::HttpResponseReader& reader, std::size_t cap) {
    using State = wb::HttpResponseReader::State;
    if (reader.body().size() > cap) {
        std::abort();
    }
    if (reader.state() == State::Failed && (reader.error().empty() || !reader.body().empty())) {
        std::abort();
    }
    if (reader.state() == State::Complete && (reader.status() < 100 || reader.status() > 999)) {
        std::abort();
    }
}

Outcome finish(wb::HttpResponseReader& reader, std::size_t cap) {
    check(reader, cap);
    reader.closed();
    check(reader, cap);
    return {reader.state(), reader.status(), reader.body(), reader.error()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Small caps find the limit's edges; the client's own cap is far larger.
    const std::size_t cap = data[0] < 200 ? data[0] : std::size_t{1} << (data[0] - 200) % 20;
    std::uint32_t seed = data[1] | 1u;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    wb::HttpResponseReader whole(cap);
    whole.take(bytes);
    const Outcome a = finish(whole, cap);

    wb::HttpResponseReader pieces(cap);
    for (std::size_t at = 0; at < bytes.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t n = 1 + (seed >> 16) % 17;
        pieces.take(bytes.substr(at, n));
        check(pieces, cap);
        at += n;
    }
    const Outcome b = finish(pieces, cap);

    if (a.state != b.state || a.status != b.status || a.body != b.body || a.error != b.error) {
        std::abort();
    }
    return 0;
}
