/*
 * Reads a file, or just its beginning, into a byte vector once the opened descriptor has proved to
 * be a regular file within the bound. Both functions share one path, the whole read being a
 * partial read whose start is as long as the bound. When either returns false, bytes is empty and
 * error says why; on success error is left untouched.
 */
#include "engine/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wb {

namespace {

// Uses MiB only for whole multiples, so the stated limit is exact: 33554432 gives "32 MiB",
// 1572864 gives "1572864 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

// Owns the descriptor so that every early return closes it; a negative value from a failed open is
// left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor twice, and by then the number could belong to another
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                     std::vector<unsigned char>& bytes, std::string& error) {
    return readRegularFileStart(path, maxBytes, maxBytes, bytes, error);
}

bool readRegularFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                          std::size_t startBytes, std::vector<unsigned char>& bytes,
                          std::string& error) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer; the type is
    // checked on what was opened, so nothing can be swapped in between.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a directory, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    // The whole file's size counts even when only a header is wanted. Ruling out a negative size
    // first keeps the cast from turning it into a huge one.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = "larger than " + sizeText(maxBytes);
        return false;
    }
    // A file that grows while it is read is cut at the size it had when opened.
    bytes.resize(std::min(static_cast<std::size_t>(info.st_size), startBytes));
    std::size_t got = 0;
    // A read may deliver less than asked, so each one continues at got. An empty file skips the
    // loop and succeeds with no bytes.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
            bytes.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // If the file shrank after its size was taken, this drops the unfilled zeros at the end; the
    // call still succeeds, so callers must go by bytes.size().
    bytes.resize(got);
    return true;
}

} // namespace wb
