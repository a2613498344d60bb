#pragma once
// A FIFO made for a test that a reader must refuse, not wait on. A reader that waits anyway (the
// fault such a test looks for) is let go after a second: a writer opens the FIFO and closes it,
// so that the reader sees an empty file and the test fails instead of hanging.

#include <atomic>
#include <filesystem>
#include <thread>

namespace wb::test {

class FifoFile {
public:
    explicit FifoFile(std::filesystem::path path);
    ~FifoFile();
    FifoFile(const FifoFile&) = delete;
    FifoFile& operator=(const FifoFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::atomic<bool> stop_{false};
    std::thread releaser_;
};

} // namespace wb::test
