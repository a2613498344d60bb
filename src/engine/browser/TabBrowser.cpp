#include "engine/browser/TabBrowser.h"

#include "engine/browser/WebAddress.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, wb_open_tab, (const char* url), {
    // "noopener": the new page gets no handle on the game's (and window.open returns null).
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace wb {

TabBrowser::TabBrowser(Log& log, std::vector<std::string>) : log_(log) {}

void TabBrowser::open(std::string_view url) {
    if (!isOpenableWebAddress(url)) {
        log_.warning("Browser: not opening \"" + std::string(url) +
                     "\": only http and https addresses are opened");
        return;
    }
    const std::string address(url);
    if (wb_open_tab(address.c_str()) == 0) {
        log_.warning("Browser: the page may not open a new tab for " + address);
    }
}

} // namespace wb
