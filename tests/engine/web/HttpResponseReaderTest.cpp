// Responses as servers send them, each read whole and again one byte at a time (a slow link
// splits a response anywhere): the body and status, or the failure, must come out the same.
#include "engine/web/HttpResponseReader.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

using State = HttpResponseReader::State;

struct Case {
    const char* name;
    std::string bytes;
    bool thenClosed; // the server closes after the bytes
    int status;      // of a complete response; 0 for a failure
    std::string body;
    std::string error; // a part of the failure's text
};

struct Outcome {
    State state;
    int status;
    std::string body;
    std::string error;
};

Outcome read(const Case& c, std::size_t piece, std::size_t cap) {
    HttpResponseReader reader(cap);
    for (std::size_t at = 0; at < c.bytes.size() && reader.state() == State::Reading; at += piece) {
        reader.take(std::string_view(c.bytes).substr(at, piece));
    }
    if (c.thenClosed) {
        reader.closed();
    }
    return {reader.state(), reader.status(), reader.body(), reader.error()};
}

TEST(HttpResponseReader, ReadsBodiesHoweverTheyAreSentAndInWhateverPieces) {
    const std::string big(20000, 'b');
    const std::vector<Case> cases = {
        {"announced length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, 200,
         "hello", ""},
        {"bytes past the end are not the body",
         "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nokEXTRA", false, 200, "ok", ""},
        {"chunked, with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"
         "3;x=1\r\nabc\r\nA\r\n0123456789\r\n0\r\nX-Trailer: t\r\n\r\n",
         false, 200, "abc0123456789", ""},
        {"chunked wins over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n"
         "Transfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n",
         false, 200, "hi", ""},
        // A line at its longest is still read when its end comes in pieces.
        {"a chunk-size line of 1024 bytes",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + std::string(1022, 'e') +
             "\r\nx\r\n0\r\n\r\n",
         false, 200, "x", ""},
        {"until the server closes", "HTTP/1.0 200 OK\r\n\r\n" + big, true, 200, big, ""},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 1\n\nx", false, 200, "x", ""},
        {"interim answers are passed over",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         false, 200, "ok", ""},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, 204, "", ""},
        {"an error status keeps its body", "HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nsad!",
         false, 500, "sad!", ""},
        {"a status line without a reason", "HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n", false, 404,
         "", ""},
        {"empty reply", "", true, 0, "", "without answering"},
        {"cut within the headers", "HTTP/1.1 200 OK\r\nContent-", true, 0, "",
         "within the response headers"},
        {"cut within an announced body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123", true,
         0, "", "Transfer closed with 6 bytes remaining"},
        {"cut within the chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
         true, 0, "", "Transfer closed before the end"},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", false, 0, "", "status line"},
        {"HTTP/2 framing", "HTTP/2 200\r\n\r\n", false, 0, "", "status line"},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, 0, "",
         "Content-Length"},
        {"two lengths that differ",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, 0, "",
         "two different"},
        {"a header without a name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n", false, 0, "", "header"},
        {"a coding it cannot undo", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, 0,
         "", "Unsupported transfer coding \"gzip\""},
        {"a bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         0, "", "chunked"},
        {"chunk data longer than announced",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n0\r\n\r\n", false, 0, "",
         "chunked"},
        {"a chunk size that overflows",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", false, 0,
         "", "chunked"},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {c.bytes.size() + 1, std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + (piece == 1 ? ", byte by byte" : ", whole"));
            const Outcome o = read(c, piece, 64 * 1024);
            if (c.status != 0) {
                EXPECT_EQ(o.state, State::Complete) << o.error;
                EXPECT_EQ(o.status, c.status);
                EXPECT_TRUE(o.body == c.body) << o.body.size() << " bytes";
            } else {
                EXPECT_EQ(o.state, State::Failed);
                EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
                EXPECT_EQ(o.body, "");
            }
        }
    }
}

TEST(HttpResponseReader, HoldsNoMoreThanItsBounds) {
    const std::string head = "HTTP/1.1 200 OK\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool thenClosed;
        bool fits;
    } cases[] = {
        {"announced at the cap", head + "Content-Length: 8\r\n\r\n12345678", false, true},
        {"announced over the cap: refused before any body", head + "Content-Length: 9\r\n\r\n",
         false, false},
        {"a chunk over the cap", head + "Transfer-Encoding: chunked\r\n\r\n9\r\n", false, false},
        {"chunks that add up to the cap",
         head + "Transfer-Encoding: chunked\r\n\r\n4\r\n1234\r\n4\r\n5678\r\n0\r\n\r\n", false,
         true},
        {"chunks that add up to more",
         head + "Transfer-Encoding: chunked\r\n\r\n5\r\n12345\r\n4\r\n6789\r\n0\r\n\r\n", false,
         false},
        {"until close, over the cap", head + "\r\n123456789", true, false},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {c.bytes.size() + 1, std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + (piece == 1 ? ", byte by byte" : ", whole"));
            const Outcome o = read({c.name, c.bytes, c.thenClosed, 0, "", ""}, piece, 8);
            if (c.fits) {
                EXPECT_EQ(o.state, State::Complete) << o.error;
                EXPECT_EQ(o.body.size(), 8u);
            } else {
                EXPECT_EQ(o.state, State::Failed);
                EXPECT_EQ(o.error, "Response larger than 8 bytes");
            }
        }
    }

    // A head that never ends is cut off at its bound, whether or not its lines end.
    for (const std::string& endless :
         {std::string("X-Pad: ") + std::string(HttpResponseReader::kMaxHeadBytes, 'p'),
          std::string("X-Pad: p\r\n")}) {
        HttpResponseReader reader(8);
        reader.take(head);
        std::size_t taken = head.size();
        while (reader.state() == State::Reading && taken < 4 * HttpResponseReader::kMaxHeadBytes) {
            reader.take(endless);
            taken += endless.size();
        }
        EXPECT_EQ(reader.state(), State::Failed);
        EXPECT_EQ(reader.error(), "Response headers too large");
    }
}

} // namespace
} // namespace wb::test
