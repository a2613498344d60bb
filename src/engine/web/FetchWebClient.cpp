/*
 * Hands GETs to the browser's fetch() and collects their outcomes by polling. The page keeps each
 * transfer in a table under a number; the C++ Request holds that number and owns the entry, which
 * its destructor drops. Promise callbacks change only the page's item, and poll() copies an ended
 * item's outcome into the Request, so what the caller sees changes only during poll(). active_
 * holds weak pointers, so a request lives just as long as the caller keeps it.
 */
#include "engine/web/FetchWebClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

// The page's side: each transfer is one fetch() kept in a table by number until the engine
// takes its outcome (state 1: answered, 2: failed) or drops it.
// clang-format off
EM_JS(int, wb_fetch_start, (const char* url, int maxBytes, int timeoutMs), {
    const table = Module.wbFetches || (Module.wbFetches = {next: 1, items: {}});
    const id = table.next++;
    const abort = new AbortController();
    const item = {state: 0, status: 0, body: null, error: "", abort: abort};
    table.items[id] = item;
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const fail = (why) => { if (item.state === 0) { item.state = 2; item.error = why; } };
    fetch(UTF8ToString(url), {method: "GET", credentials: "omit", cache: "no-store",
                              redirect: "manual", signal: abort.signal})
        .then((response) => {
            // A redirect is not followed; the browser shows it only as such, without a status.
            if (response.type === "opaqueredirect") throw new Error("HTTP redirect, not followed");
            item.status = response.status;
            return response.arrayBuffer();
        })
        .then((buffer) => {
            if (item.state !== 0) return;
            if (buffer.byteLength > maxBytes) {
                // The size is checked once the whole body has arrived. fail() sets state 2 and
                // leaves item.body null, so an answer of 65537 bytes under a limit of 65536
                // delivers only the error text.
                fail("Response larger than " + maxBytes + " bytes");
                return;
            }
            item.body = new Uint8Array(buffer);
            item.state = 1;
        })
        .catch((e) => fail(abort.signal.aborted ? "timed out after " + timeoutMs + " ms"
                                                : String(e && e.message ? e.message : e)))
        .finally(() => clearTimeout(timer));
    return id;
});

// A number that is not in the table reads as failed instead of still running.
EM_JS(int, wb_fetch_state, (int id), {
    const item = Module.wbFetches.items[id];
    return item ? item.state : 2;
});

// The entry must exist: takeOutcome() asks only after seeing state 1, and the entry stays until
// the Request is destroyed.
EM_JS(int, wb_fetch_status, (int id), { return Module.wbFetches.items[id].status; });

// Copies the body (or, `error` set, the failure's text as UTF-8) into a new malloc'd block.
EM_JS(char*, wb_fetch_take, (int id, int error, int* length), {
    const item = Module.wbFetches.items[id];
    const bytes = error ? new TextEncoder().encode(item.error) : (item.body || new Uint8Array(0));
    const block = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, block);
    HEAPU8[block + bytes.length] = 0;
    HEAP32[length >> 2] = bytes.length;
    return block;
});

EM_JS(void, wb_fetch_drop, (int id), {
    const item = Module.wbFetches.items[id];
    if (item) {
        // Only a running transfer needs aborting. Its callbacks hold the item itself, so a late
        // rejection after the delete touches no table entry, and the timer is still cleared.
        if (item.state === 0) item.abort.abort();
        delete Module.wbFetches.items[id];
    }
});
// clang-format on

namespace wb {

class FetchWebClient::Request final : public WebRequest {
public:
    explicit Request(int id) : id_(id) {}
    ~Request() override { wb_fetch_drop(id_); }

    bool isDone() const override { return done_; }
    const std::string& error() const override { return error_; }
    const std::string& text() const override { return text_; }

    // True once the transfer has ended and its outcome is taken in.
    bool takeOutcome() {
        // State 0 leaves everything as it was, so poll() can ask again next frame.
        const int state = wb_fetch_state(id_);
        if (state == 0) {
            return false;
        }
        auto take = [this](bool error) {
            int length = 0;
            char* block = wb_fetch_take(id_, error ? 1 : 0, &length);
            // The length comes separately, so zero bytes inside a body survive the copy. The block
            // was allocated with malloc on the page's side and is this function's to free.
            std::string s(block, static_cast<std::size_t>(length));
            std::free(block);
            return s;
        };
        if (state == 1) {
            // The body is taken before the status is judged, so a 404 ends with the error "HTTP
            // 404" and still has its text.
            text_ = take(false);
            const int status = wb_fetch_status(id_);
            if (status < 200 || status >= 300) {
                error_ = "HTTP " + std::to_string(status);
            }
        } else {
            error_ = take(true);
            // error() is empty after a success, so a failure without a message needs some text to
            // be told apart.
            if (error_.empty()) {
                error_ = "request failed";
            }
        }
        done_ = true;
        return true;
    }

private:
    int id_;
    bool done_ = false;
    std::string error_;
    std::string text_;
};

FetchWebClient::FetchWebClient() : FetchWebClient(Options{}) {}

FetchWebClient::FetchWebClient(Options options) : options_(options) {}

FetchWebClient::~FetchWebClient() = default;

std::shared_ptr<WebRequest> FetchWebClient::get(std::string_view url) {
    // The copy supplies the terminating zero that a string_view may lack. The page converts it to
    // its own string before wb_fetch_start() returns, so it need not outlive this call.
    const std::string address(url);
    auto request = std::make_shared<Request>(
        wb_fetch_start(address.c_str(), static_cast<int>(options_.maxResponseBytes),
                       static_cast<int>(options_.totalTimeout.count())));
    // Stored as a weak pointer: a shared one would keep a dropped request, and its transfer,
    // alive.
    active_.push_back(request);
    return request;
}

void FetchWebClient::poll() {
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const std::weak_ptr<Request>& weak) {
                                     // Locking keeps the request alive while its outcome is taken
                                     // in. A null result means the caller dropped it and its
                                     // destructor has already released the page's entry, so only
                                     // the list slot remains to be removed.
                                     std::shared_ptr<Request> r = weak.lock();
                                     return r == nullptr || r->takeOutcome();
                                 }),
                  active_.end());
}

} // namespace wb
