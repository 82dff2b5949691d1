#include "geometry/WriteBehind.h"

#include <system_error>

#include <fcntl.h>

namespace Utility {

WriteBehind::WriteBehind(int target, std::int64_t from) : target_(target), end_(from)
{
    try {
        helper_ = std::thread([this, from] { run(from); });
    } catch (const std::system_error&) {
        // No thread to spare: the writer's flush does all the writing.
    }
}

WriteBehind::~WriteBehind()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    moved_.notify_one();
    if (helper_.joinable())
        helper_.join();
}

void WriteBehind::advance(std::int64_t end)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        end_ = end;
    }
    moved_.notify_one();
}

void WriteBehind::run(std::int64_t done)
{
    for (;;) {
        std::int64_t end = 0;
        bool finished = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            moved_.wait(lock, [&] { return finished_ || end_ > done; });
            end = end_;
            finished = finished_;
        }
        if (end > done) {
            // Starts the write-back without waiting for it; the writer's
            // flush waits for whatever is still under way.
            ::sync_file_range(target_, done, end - done, SYNC_FILE_RANGE_WRITE);
            done = end;
        }
        if (finished)
            return;
    }
}

} // namespace Utility
