#pragma once
// Hands the write-back of a file's new bytes to a helper thread while the
// writer goes on appending, so that copying and writing to the disk run side
// by side and the flush before the rename finds little left to do.
//
// A hint only: what the helper asks of the kernel never changes a byte, a
// call the file system refuses changes nothing but the timing, and the
// writer's own flush still makes the content durable. Owned by one writer
// for the span of one copy; the destructor waits for the helper.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Utility {

class WriteBehind
{
public:
    // `target` receives its new bytes from offset `from` on.
    WriteBehind(int target, std::int64_t from);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The target holds its new bytes up to `end`.
    void advance(std::int64_t end);

private:
    void run(std::int64_t done);

    const int target_;
    std::mutex mutex_;
    std::condition_variable moved_;
    std::int64_t end_;
    bool finished_ = false;
    std::thread helper_;
};

} // namespace Utility
