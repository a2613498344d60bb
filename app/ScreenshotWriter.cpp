/*
 * Queues pictures under one mutex for a single worker thread, which encodes them in the order
 * given. One condition variable serves both directions: it wakes the worker for new jobs or
 * stopping, and wakes finish() when a job ends.
 */
#include "app/ScreenshotWriter.h"

#include "platform/services/Log.h"

namespace wb {

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ScreenshotWriter::write(RgbaImage picture, long frame, std::vector<std::string> paths) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(picture), frame, std::move(paths)});
        // The thread starts with the first picture: a run without screenshots has none.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { work(); });
        }
    }
    changed_.notify_all();
}

void ScreenshotWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ScreenshotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping alone does not end the loop: queued jobs are written first, so the destructor's
        // join waits for them.
        if (jobs_.empty()) {
            return; // stopping, with everything written
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, otherwise finish() could see an empty queue while
        // this picture is still being written.
        busy_ = true;
        lock.unlock();
        for (const std::string& path : job.paths) {
            std::string error;
            if (writePng(job.picture, path, error)) {
                log_.info("Screenshot of frame " + std::to_string(job.frame) + " written to " +
                          path);
            } else {
                log_.warning(error);
            }
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace wb
