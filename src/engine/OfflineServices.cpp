#include "engine/OfflineServices.h"

namespace wb {

namespace {
class FailedRequest : public WebRequest {
public:
    explicit FailedRequest(std::string error) : error_(std::move(error)) {}
    bool isDone() const override { return true; }
    const std::string& error() const override { return error_; }
    const std::string& text() const override { return text_; }

private:
    std::string error_;
    std::string text_;
};
} // namespace

std::shared_ptr<WebRequest> OfflineWebClient::get(std::string_view url) {
    return std::make_shared<FailedRequest>("Cannot connect to destination host " +
                                           std::string(url));
}

} // namespace wb
