#pragma once
// Opens an address in the system's web browser.

#include <string_view>

namespace wb {

class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(std::string_view url) = 0;
};

} // namespace wb
