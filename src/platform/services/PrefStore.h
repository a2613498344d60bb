#pragma once
// Persistent key-value preferences. A write is durable when it returns.

#include <string>
#include <string_view>

namespace wb {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual bool hasKey(std::string_view key) const = 0;
    // The stored text, or "" when the key is absent.
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // The stored integer, or 0 when the key is absent.
    virtual int getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
};

} // namespace wb
