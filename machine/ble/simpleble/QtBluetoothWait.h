#pragma once
// One blocking operation of the Qt backend: the backend thread finishes or
// fails it, the caller waits with a deadline. A disconnect fails whatever
// is pending, so nothing waits on a link that is gone.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace SimpleBLE {

class QtBluetoothWait
{
public:
    void finish()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done) {
            done = true;
            ok = true;
        }
        wake.notify_all();
    }
    void fail(const std::string& why)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done) {
            done = true;
            ok = false;
            reason = why;
        }
        wake.notify_all();
    }
    // Throws Exception::OperationFailed with the failure or the time-out.
    void await(std::chrono::milliseconds deadline, const char* what);

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool ok = false;
    std::string reason;
};

} // namespace SimpleBLE
