#include "platform/core/NameTable.h"

#include "platform/memory/SpinLock.h"

#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace wb {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

struct Index {
    SpinLock lock;
    // By text, into the chunks; the keys view the entries' own text.
    std::unordered_map<std::string_view, std::uint32_t> byText;
    std::vector<std::uint32_t> free;
    std::uint32_t used = 0;     // indices ever handed out: the next fresh one
    std::size_t unheld = 0;     // listed names nobody holds
    std::uint32_t last = kNone; // the name asked for last: objects made in a row share it
};

// Never destroyed: objects of static lifetime may be freed after every other static is gone.
Index& index() {
    static Index* s = new Index;
    return *s;
}

} // namespace

std::uint32_t NameTable::acquire(std::string_view text) {
    Index& s = index();
    std::lock_guard held(s.lock);
    std::uint32_t i = kNone;
    if (s.last != kNone && entry(s.last).listed && entry(s.last).text == text) {
        i = s.last;
    } else if (const auto found = s.byText.find(text); found != s.byText.end()) {
        i = found->second;
    }
    if (i != kNone) {
        Entry& e = entry(i);
        if (e.holds++ == 0) {
            --s.unheld;
        }
        s.last = i;
        return i;
    }
    const bool reused = !s.free.empty();
    if (reused) {
        i = s.free.back();
    } else {
        if (s.used == kChunkEntries * kMaxChunks) {
            throw std::bad_alloc();
        }
        i = s.used;
        if (chunks_[i >> kChunkBits].load(std::memory_order_relaxed) == nullptr) {
            chunks_[i >> kChunkBits].store(new Entry[kChunkEntries], std::memory_order_release);
        }
    }
    Entry& e = entry(i);
    e.text.assign(text);
    s.byText.emplace(e.text, i); // may throw: nothing is taken yet
    e.holds = 1;
    e.listed = true;
    if (reused) {
        s.free.pop_back();
    } else {
        ++s.used;
    }
    s.last = i;
    return i;
}

void NameTable::hold(std::uint32_t i) noexcept {
    Index& s = index();
    std::lock_guard held(s.lock);
    ++entry(i).holds;
}

void NameTable::release(std::uint32_t i) noexcept {
    Index& s = index();
    std::lock_guard held(s.lock);
    if (--entry(i).holds > 0) {
        return;
    }
    if (++s.unheld > 64 && s.unheld > s.byText.size() - s.unheld) {
        dropUnheld();
    }
}

// Called with the lock held.
void NameTable::dropUnheld() noexcept {
    Index& s = index();
    for (auto it = s.byText.begin(); it != s.byText.end();) {
        Entry& e = entry(it->second);
        if (e.holds > 0) {
            ++it;
            continue;
        }
        const std::uint32_t i = it->second;
        it = s.byText.erase(it);
        e.listed = false;
        e.text.clear();
        e.text.shrink_to_fit();
        try {
            s.free.push_back(i);
        } catch (...) {
            // Out of memory: the index is simply never reused.
        }
    }
    s.unheld = 0;
}

std::size_t NameTable::listed() {
    Index& s = index();
    std::lock_guard held(s.lock);
    return s.byText.size();
}

} // namespace wb
