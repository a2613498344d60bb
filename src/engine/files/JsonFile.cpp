#include "engine/files/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wb {

namespace {

std::string sizeLimitText() {
    return "larger than " + std::to_string(kMaxJsonFileBytes / (1024 * 1024)) + " MiB";
}

// 1-based line and column of the byte at `offset`.
std::string place(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens level kMaxJsonDepth + 1, or npos. Brackets inside
// strings do not count; a text that is not JSON at all is left to the parser to refuse.
std::size_t tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

} // namespace

bool readBoundedFile(const std::filesystem::path& path, std::string& text, std::string& error,
                     JsonSource source) {
    // An asset's open must not wait for a FIFO's writer: O_NONBLOCK, and the kind is checked on
    // what was opened, so nothing can be swapped in between. O_NONBLOCK means nothing to a
    // regular file's reads.
    const int flags =
        O_RDONLY | O_CLOEXEC | (source == JsonSource::AssetFolder ? O_NONBLOCK | O_NOCTTY : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error = "is a directory, not a file";
        ::close(fd);
        return false;
    }
    if (source == JsonSource::AssetFolder && !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        ::close(fd);
        return false;
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > kMaxJsonFileBytes) {
        error = sizeLimitText();
        ::close(fd);
        return false;
    }
    // Pipes and devices tell no size: read one byte past the limit to know it was passed.
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxJsonFileBytes) {
            error = sizeLimitText();
            text.clear();
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool checkJsonDepth(std::string_view text, std::string& error) {
    if (std::size_t at = tooDeep(text); at != std::string_view::npos) {
        error = "nested too deep at " + place(text, at) + " (more than " +
                std::to_string(kMaxJsonDepth) + " levels of lists and objects)";
        return false;
    }
    return true;
}

bool parseBoundedJson(std::string_view text, nlohmann::json& doc, std::string& error) {
    if (text.size() > kMaxJsonFileBytes) {
        error = sizeLimitText();
        return false;
    }
    if (!checkJsonDepth(text, error)) {
        return false;
    }
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line L,
        // column C: reason"; keep the reason and say the place in this reader's words.
        std::string reason = e.what();
        if (std::size_t column = reason.find("column "); column != std::string::npos) {
            if (std::size_t colon = reason.find(": ", column); colon != std::string::npos) {
                reason.erase(0, colon + 2);
            }
        }
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = "not valid JSON at " + place(text, offset) + " (" + reason + ")";
        return false;
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond a double ("1e400"). The library names the text but not its place:
        // its first occurrence is the place.
        std::string reason = e.what();
        std::string token;
        if (std::size_t open = reason.find('\''); open != std::string::npos) {
            token = reason.substr(open + 1, reason.rfind('\'') - open - 1);
        }
        std::size_t at = token.empty() ? std::string_view::npos : text.find(token);
        error = "number out of range at " + place(text, at == std::string_view::npos ? 0 : at) +
                " (" + token + ")";
        return false;
    }
    return true;
}

bool readJsonFile(const std::filesystem::path& path, nlohmann::json& doc, std::string& error,
                  JsonSource source) {
    std::string text;
    if (!readBoundedFile(path, text, error, source) || !parseBoundedJson(text, doc, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace wb
