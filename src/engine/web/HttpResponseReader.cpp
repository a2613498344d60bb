/*
 * Parses an HTTP response as a state machine that can stop at any byte and resume. take() adds the
 * new bytes to pending_ and calls step() until it needs more or the response ends; part_ says what
 * the next bytes mean, and at_ how far they have been read. The head decides which body form
 * follows, and append() gathers that body under the cap. closed() settles what the end of the
 * connection means for the current part. Once state_ leaves Reading it does not change again, and
 * further input is ignored.
 */
#include "engine/web/HttpResponseReader.h"

#include <algorithm>

namespace wb {

namespace {

// A chunk-size line is a handful of hex digits and perhaps an extension; nothing sane is longer.
constexpr std::size_t kMaxChunkLine = 1024;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Only `a` is folded to lower case, so `lowerB` must already be: "Content-Length" matches
// "content-length". Comparing sizes first keeps std::equal within both strings.
bool sameName(std::string_view a, std::string_view lowerB) {
    return a.size() == lowerB.size() &&
           std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
           });
}

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

HttpResponseReader::HttpResponseReader(std::size_t maxBodyBytes) : cap_(maxBodyBytes) {}

HttpResponseReader::State HttpResponseReader::take(std::string_view bytes) {
    if (state_ != State::Reading) {
        return state_;
    }
    if (!bytes.empty()) {
        // closed() uses this to tell a server that said nothing from one cut off within its
        // headers.
        anyByte_ = true;
    }
    pending_.append(bytes);
    while (state_ == State::Reading && step()) {
    }
    if (state_ == State::Reading) {
        // What was read is removed once, after the loop. The lines handed out by nextLine() are
        // views into pending_, which must not change while a step uses them.
        pending_.erase(0, at_);
    } else {
        pending_.clear();
    }
    at_ = 0;
    return state_;
}

HttpResponseReader::State HttpResponseReader::closed() {
    if (state_ != State::Reading) {
        return state_;
    }
    switch (part_) {
    case Part::UntilClose:
        // With neither a length nor chunks, the close is the only end the body has.
        complete();
        break;
    case Part::Head:
        fail(anyByte_ ? "The server closed the connection within the response headers"
                      : "The server closed the connection without answering");
        break;
    case Part::Body:
        // With 100 bytes announced and 40 received, this reports 60 remaining.
        fail("Transfer closed with " + std::to_string(remaining_) + " bytes remaining to read");
        break;
    // Covers the chunk parts and the trailers, which end with a blank line and not with the
    // connection.
    default:
        fail("Transfer closed before the end of the chunked body");
        break;
    }
    return state_;
}

// False means either that the line is incomplete or that it broke the limit and the reader has
// failed; callers stop in both cases. A bare '\n' ends a line as well as "\r\n", and the limit
// does not count the line end.
bool HttpResponseReader::nextLine(std::string_view& line, std::size_t limit) {
    const std::size_t end = pending_.find('\n', at_);
    if (end == std::string::npos) {
        // A last '\r' may be the start of the line's end, which is not counted.
        std::size_t have = pending_.size() - at_;
        if (have > 0 && pending_.back() == '\r') {
            --have;
        }
        // An unfinished line is measured too, or a server that never ends its line could make
        // pending_ grow without bound.
        if (have > limit) {
            fail(part_ == Part::Head || part_ == Part::Trailers ? "Response headers too large"
                                                                : "Malformed chunked body");
        }
        return false;
    }
    line = std::string_view(pending_).substr(at_, end - at_);
    at_ = end + 1;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.size() > limit) {
        fail(part_ == Part::Head || part_ == Part::Trailers ? "Response headers too large"
                                                            : "Malformed chunked body");
        return false;
    }
    return true;
}

bool HttpResponseReader::step() {
    std::string_view line;
    switch (part_) {
    case Part::Head:
    case Part::Trailers: {
        // The limit is what is left for the head as a whole. headBytes_ adds two for each line end
        // and can pass the maximum: at 65535 a line of one byte still fits and makes it 65538. The
        // std::min then gives a limit of 0 instead of wrapping round.
        if (!nextLine(line, kMaxHeadBytes - std::min(headBytes_, kMaxHeadBytes))) {
            return false;
        }
        headBytes_ += line.size() + 2;
        if (part_ == Part::Trailers) {
            // Trailer fields are read and dropped; the blank line after them ends the response.
            if (line.empty()) {
                complete();
            }
            return true;
        }
        if (!statusRead_) {
            return statusLine(line);
        }
        return line.empty() ? headEnded() : headerLine(line);
    }
    case Part::Body:
    case Part::ChunkData: {
        // Takes what is both owed and present: with 10 bytes remaining and 4 pending, it appends 4
        // and leaves 6. Zero means waiting for more, since neither part is entered with nothing
        // remaining.
        const std::size_t n = std::min(remaining_, pending_.size() - at_);
        if (n == 0) {
            return false;
        }
        if (!append(std::string_view(pending_).substr(at_, n))) {
            return false;
        }
        at_ += n;
        remaining_ -= n;
        if (remaining_ == 0) {
            if (part_ == Part::Body) {
                complete();
            } else {
                part_ = Part::ChunkEnd;
            }
        }
        return true;
    }
    case Part::ChunkEnd:
        // The line end that closes a chunk's data.
        if (!nextLine(line, 1)) {
            return false;
        }
        // Extra bytes here mean the announced size was wrong: after size 3, "abcd" leaves "d"
        // before the line end. Longer leftovers already fail in nextLine() with the same message.
        if (!line.empty()) {
            return fail("Malformed chunked body");
        }
        part_ = Part::ChunkSize;
        return true;
    case Part::ChunkSize:
        return nextLine(line, kMaxChunkLine) && chunkSizeLine(line);
    case Part::UntilClose: {
        const bool ok = append(std::string_view(pending_).substr(at_));
        // Everything pending has been consumed, so the step returns false whether or not append()
        // hit the cap; on overflow it has already set the failure.
        at_ = pending_.size();
        (void)ok;
        return false;
    }
    }
    return false;
}

bool HttpResponseReader::statusLine(std::string_view line) {
    // "HTTP/1.1 200 OK": the version, three digits, then a reason phrase or nothing.
    constexpr std::string_view kVersion = "HTTP/1.";
    // The length test comes first so that the indexes up to 11 are in range; "HTTP/1.1 200" is
    // exactly 12 characters. Refusing a leading zero keeps the status at 100 or more.
    if (line.size() < 12 || !line.starts_with(kVersion) || !isDigit(line[7]) || line[8] != ' ' ||
        !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]) ||
        (line.size() > 12 && line[12] != ' ') || line[9] == '0') {
        return fail("Malformed response: its status line is not HTTP/1.x");
    }
    status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    statusRead_ = true;
    return true;
}

bool HttpResponseReader::headerLine(std::string_view line) {
    // front() needs a non-empty line; step() sends empty ones to headEnded().
    if (line.front() == ' ' || line.front() == '\t') {
        return true; // an old-style continuation of the previous header: nothing we read
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return fail("Malformed response: a header line without a name");
    }
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameName(name, "content-length")) {
        // Eighteen digits stay below 10^18, so the sum below cannot overflow a 64-bit size_t.
        if (value.empty() || value.size() > 18 ||
            !std::all_of(value.begin(), value.end(), isDigit)) {
            return fail("Malformed response: Content-Length is not a number");
        }
        std::size_t length = 0;
        for (char c : value) {
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        // Repeating the same length is harmless, but two different ones leave the body's end
        // undecided.
        if (hasLength_ && length != contentLength_) {
            return fail("Malformed response: two different Content-Length headers");
        }
        hasLength_ = true;
        contentLength_ = length;
    } else if (sameName(name, "transfer-encoding")) {
        // The whole value must be "chunked": a list such as "gzip, chunked" is refused because no
        // other coding is undone here.
        if (!sameName(value, "chunked")) {
            return fail("Unsupported transfer coding \"" + std::string(value) + "\"");
        }
        chunked_ = true;
    }
    return true;
}

bool HttpResponseReader::headEnded() {
    // 101 is left out because no final answer in HTTP follows it. headBytes_ is not reset below,
    // so a run of interim answers shares one head limit.
    if (status_ >= 100 && status_ < 200 && status_ != 101) {
        // An interim answer ("100 Continue", "103 Early Hints"): the final one follows.
        statusRead_ = false;
        status_ = 0;
        hasLength_ = false;
        chunked_ = false;
        contentLength_ = 0;
        return true;
    }
    if (status_ < 200 || status_ == 204 || status_ == 304) {
        complete(); // answers that carry no body
    } else if (chunked_) {
        // Chunked framing takes precedence over a Content-Length when both are present.
        part_ = Part::ChunkSize;
    } else if (hasLength_) {
        if (contentLength_ > cap_) {
            return fail(tooLarge());
        }
        remaining_ = contentLength_;
        part_ = Part::Body;
        // Completed here because step() would otherwise wait for bytes that never come.
        if (remaining_ == 0) {
            complete();
        }
    } else {
        part_ = Part::UntilClose;
    }
    return true;
}

bool HttpResponseReader::chunkSizeLine(std::string_view line) {
    // Hex digits, then perhaps ";name=value" extensions, which say nothing we need.
    std::size_t size = 0;
    std::size_t digits = 0;
    for (; digits < line.size() && hexValue(line[digits]) >= 0; ++digits) {
        // Fifteen hex digits are 60 bits, which fit a 64-bit size_t. The count includes leading
        // zeros.
        if (digits == 15) {
            return fail("Malformed chunked body");
        }
        // "1a" gives 1, then 1 * 16 + 10 = 26.
        size = size * 16 + static_cast<std::size_t>(hexValue(line[digits]));
    }
    const std::string_view rest = trimmed(line.substr(digits));
    // "1a;x=y" passes, while "1g" and a line without digits fail.
    if (digits == 0 || (!rest.empty() && rest.front() != ';')) {
        return fail("Malformed chunked body");
    }
    if (size == 0) {
        // The zero chunk ends the data but not the response: trailers or a blank line still
        // follow.
        part_ = Part::Trailers;
    } else if (size > cap_ - body_.size()) {
        return fail(tooLarge());
    } else {
        remaining_ = size;
        part_ = Part::ChunkData;
    }
    return true;
}

bool HttpResponseReader::append(std::string_view bytes) {
    // body_ never exceeds cap_, so the subtraction cannot wrap.
    if (bytes.size() > cap_ - body_.size()) {
        return fail(tooLarge());
    }
    body_.append(bytes);
    return true;
}

std::string HttpResponseReader::tooLarge() const {
    return "Response larger than " + std::to_string(cap_) + " bytes";
}

// Returns false so that a parser can fail and stop the step in one statement. The partial body is
// released, but pending_ is left for take() to clear, as a caller's line may still point into it.
bool HttpResponseReader::fail(std::string why) {
    state_ = State::Failed;
    error_ = std::move(why);
    body_.clear();
    body_.shrink_to_fit();
    return false;
}

void HttpResponseReader::complete() {
    // Only the state changes; the loop in take() stops on it and discards any bytes left over.
    state_ = State::Complete;
}

} // namespace wb
