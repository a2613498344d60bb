#pragma once
// Preferences whose every write is followed by `afterWrite`, which makes it last: the browser
// build keeps its database in memory mirrored to the page's storage, and the mirror must be
// brought up to date (and the game held until it is) before an answer counts as kept.

#include "platform/services/PrefStore.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace wb {

class DurablePrefStore final : public PrefStore {
public:
    DurablePrefStore(PrefStore& store, std::function<void()> afterWrite)
        : store_(store), afterWrite_(std::move(afterWrite)) {}

    bool hasKey(std::string_view key) const override { return store_.hasKey(key); }
    std::string getString(std::string_view key) const override { return store_.getString(key); }
    void setString(std::string_view key, std::string_view value) override {
        store_.setString(key, value);
        afterWrite_();
    }
    int getInt(std::string_view key) const override { return store_.getInt(key); }
    void setInt(std::string_view key, int value) override {
        store_.setInt(key, value);
        afterWrite_();
    }

private:
    PrefStore& store_;
    std::function<void()> afterWrite_;
};

} // namespace wb
