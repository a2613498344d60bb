/*
 * Binds libcurl at run time and offers its functions as a table of pointers. The first load()
 * opens the library, resolves every entry and runs the global initialisation; later calls return
 * that same outcome, success or failure. A caller gets the table only when all of these steps
 * worked, so its entries need no null checks.
 */
#include "engine/web/CurlLibrary.h"

#include <dlfcn.h>

namespace wb {

namespace {

struct Loaded {
    CurlLibrary library{};
    bool ok = false;
    std::string error;
};

// The pointer type comes from `out` alone; the compiler cannot check it against the symbol, so
// name and signature have to match.
template <class Fn> bool find(void* handle, const char* name, Fn& out, std::string& error) {
    out = reinterpret_cast<Fn>(dlsym(handle, name));
    if (out == nullptr) {
        error = std::string("libcurl lacks ") + name;
        return false;
    }
    return true;
}

Loaded loadOnce() {
    Loaded l;
    // The soname the build was linked against before: the same library, found the same way.
    void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* e = dlerror();
        l.error = std::string("cannot load libcurl: ") + (e != nullptr ? e : "libcurl.so.4");
        return l;
    }
    CurlLibrary& c = l.library;
    using GlobalInit = CURLcode (*)(long);
    // Needed only during loading, so it stays a local and is not part of the table.
    GlobalInit globalInit = nullptr;
    // The chain stops at the first missing symbol, and the error names that one.
    if (!find(handle, "curl_global_init", globalInit, l.error) ||
        !find(handle, "curl_multi_init", c.multi_init, l.error) ||
        !find(handle, "curl_multi_cleanup", c.multi_cleanup, l.error) ||
        !find(handle, "curl_multi_add_handle", c.multi_add_handle, l.error) ||
        !find(handle, "curl_multi_remove_handle", c.multi_remove_handle, l.error) ||
        !find(handle, "curl_multi_perform", c.multi_perform, l.error) ||
        !find(handle, "curl_multi_info_read", c.multi_info_read, l.error) ||
        !find(handle, "curl_easy_init", c.easy_init, l.error) ||
        !find(handle, "curl_easy_cleanup", c.easy_cleanup, l.error) ||
        !find(handle, "curl_easy_setopt", c.easy_setopt, l.error) ||
        !find(handle, "curl_easy_getinfo", c.easy_getinfo, l.error) ||
        !find(handle, "curl_easy_strerror", c.easy_strerror, l.error) ||
        !find(handle, "curl_slist_append", c.slist_append, l.error) ||
        !find(handle, "curl_slist_free_all", c.slist_free_all, l.error)) {
        return l;
    }
    // Once for the process, which keeps the library to its end (no global cleanup).
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = "libcurl could not be initialised";
        return l;
    }
    l.ok = true;
    return l;
}

} // namespace

const CurlLibrary* CurlLibrary::load(std::string& error) {
    // A function-local static is initialised once even when several threads arrive together, and
    // the returned pointer refers into it, so callers must not free it.
    static const Loaded loaded = loadOnce();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

} // namespace wb
