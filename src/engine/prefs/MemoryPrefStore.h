/*
 * Each key maps to one value, an int or a string, in a map that the setters overwrite and the
 * getters search without adding entries.
 */
#pragma once
// Preferences held in memory only: for tests that need no database file.

#include "platform/services/PrefStore.h"

#include <map>
#include <string>
#include <variant>

namespace wb {

class MemoryPrefStore : public PrefStore {
public:
    bool hasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
    std::string getString(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        // The kind is checked first because std::get throws on a mismatch: after setInt("a", 3),
        // hasKey("a") is true but getString("a") is empty.
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
            return {};
        }
        return std::get<std::string>(it->second);
    }
    void setString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    int getInt(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
            return 0;
        }
        return std::get<int>(it->second);
    }
    // Replaces whatever the key held, text included, so getString then returns empty for it.
    void setInt(std::string_view key, int value) override { values_[std::string(key)] = value; }

private:
    // The default comparator takes only std::string, so lookups copy their string_view key first.
    std::map<std::string, std::variant<int, std::string>> values_;
};

} // namespace wb
