#pragma once
// A text that many components hold alike (the controller asset that every wolf's machine plays):
// 4 bytes, an index into the process's NameTable, in place of a string of its own. Reads as a
// const std::string&; assigned from any text.

#include "platform/core/NameTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace wb {

class SharedText {
public:
    SharedText() = default;
    SharedText(std::string_view text) : index_(indexOf(text)) {}
    SharedText(const char* text) : SharedText(std::string_view(text)) {}
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(const SharedText& other) : index_(other.index_) {
        if (index_ != kEmpty) {
            NameTable::hold(index_);
        }
    }
    SharedText(SharedText&& other) noexcept : index_(std::exchange(other.index_, kEmpty)) {}
    SharedText& operator=(SharedText other) noexcept {
        std::swap(index_, other.index_);
        return *this;
    }
    ~SharedText() {
        if (index_ != kEmpty) {
            NameTable::release(index_);
        }
    }

    const std::string& str() const { return index_ == kEmpty ? kNoText : NameTable::text(index_); }
    operator const std::string&() const { return str(); }
    bool empty() const { return index_ == kEmpty; }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static std::uint32_t indexOf(std::string_view text) {
        return text.empty() ? kEmpty : NameTable::acquire(text);
    }
    static inline const std::string kNoText;
    std::uint32_t index_ = kEmpty;
};

} // namespace wb
