#pragma once
// Opens web addresses in a new tab of the browser the game runs in (the web build's Browser).
// Only http and https addresses are opened (WebAddress.h), without a link back to the game's
// page. A browser that blocks the new tab (a popup blocker) is logged as a warning.

#include "platform/services/Browser.h"
#include "platform/services/Log.h"

#include <string>
#include <vector>

namespace wb {

class TabBrowser final : public Browser {
public:
    // `command` is the desktop's browser command; a page has no use for one.
    explicit TabBrowser(Log& log, std::vector<std::string> command = {});

    void open(std::string_view url) override;
    // Nothing to collect: tabs are the browser's own. (The desktop's browser reaps commands.)
    void reap() {}

private:
    Log& log_;
};

} // namespace wb
