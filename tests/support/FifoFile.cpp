#include "support/FifoFile.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace wb::test {

FifoFile::FifoFile(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path_.string());
    }
    releaser_ = std::thread([this] {
        using namespace std::chrono_literals;
        for (int waited = 0; !stop_ && waited < 100; ++waited) {
            std::this_thread::sleep_for(10ms);
        }
        // Opening the write end without blocking succeeds only while a reader has it open.
        while (!stop_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
    });
}

FifoFile::~FifoFile() {
    stop_ = true;
    releaser_.join();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

} // namespace wb::test
