#pragma once
// The addresses the game hands to a browser: http and https only, with something after the
// scheme and no control characters, so an address can neither name a local file, nor run
// script in the page ("javascript:"), nor pass itself off as an option of a command.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

namespace wb {

inline bool isOpenableWebAddress(std::string_view url) {
    auto startsWithNoCase = [url](std::string_view prefix) {
        return url.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    const std::size_t scheme = startsWithNoCase("http://")    ? 7
                               : startsWithNoCase("https://") ? 8
                                                              : 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    return scheme > 0 && url.size() > scheme && clean;
}

} // namespace wb
