#pragma once
// A web request that ended before any transfer began, with the reason as its error.

#include "platform/services/WebClient.h"

#include <string>
#include <utility>

namespace wb {

class RefusedRequest final : public WebRequest {
public:
    explicit RefusedRequest(std::string error) : error_(std::move(error)) {}
    bool isDone() const override { return true; }
    const std::string& error() const override { return error_; }
    const std::string& text() const override { return text_; }

private:
    std::string error_;
    std::string text_;
};

} // namespace wb
