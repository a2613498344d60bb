#pragma once
// Encodes screenshots as PNG files on a thread of its own, so that the frame which asked for a
// picture does not wait for the encoder. Each file written (or not) is told in the log, which
// takes lines from any thread; finish() waits until every picture handed over is written.

#include "engine/render/RgbaImage.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wb {

class Log;

class ScreenshotWriter {
public:
    explicit ScreenshotWriter(Log& log) : log_(log) {}
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Writes `picture` of frame `frame` to every one of `paths`.
    void write(RgbaImage picture, long frame, std::vector<std::string> paths);
    // Returns once everything handed over has been written.
    void finish();

private:
    struct Job {
        RgbaImage picture;
        long frame;
        std::vector<std::string> paths;
    };
    void work();

    Log& log_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace wb
