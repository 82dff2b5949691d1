/*
 * Stands in for fsync and rename through the linker's __wrap_ names and reaches the originals
 * through __real_. The wrappers and the SyncRecording members share one process-wide State behind
 * one mutex. Constructing a SyncRecording empties the log and starts logging; destroying it stops
 * logging and drops the log, so events() must be read while the object lives.
 */
#include "tests/support/SyncRecorder.h"

#include <cerrno>
#include <climits>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);
int __wrap_fsync(int fd);
int __wrap_rename(const char* from, const char* to);
}

namespace {

struct State
{
    std::mutex mutex;
    bool recording = false;
    int fileSyncError = 0;
    std::vector<SyncEvent> events;
};

State& state()
{
    // Built on first use, so a wrapped call made during static initialisation still finds a
    // constructed State.
    static State instance;
    return instance;
}

std::string pathOf(int fd)
{
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink adds no terminating zero, so the string is cut to the returned length; a failure
    // gives an empty path.
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

} // namespace

extern "C" int __wrap_fsync(int fd)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.recording)
        return __real_fsync(fd);
    struct stat status
    {
    };
    ::fstat(fd, &status);
    const bool folder = S_ISDIR(status.st_mode);
    s.events.push_back({folder ? SyncEvent::FolderSync : SyncEvent::FileSync,
                        pathOf(fd),
                        {},
                        static_cast<long long>(status.st_size)});
    // The event is already logged, so an injected failure still shows in events(). Folders skip
    // this branch and are really flushed.
    if (!folder && S_ISREG(status.st_mode) && s.fileSyncError != 0) {
        errno = s.fileSyncError;
        return -1;
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Logged before the real call, so a rename that fails is listed too. The lock spans both,
    // which keeps the log in call order between threads.
    if (s.recording)
        s.events.push_back({SyncEvent::Rename, from, to, 0});
    return __real_rename(from, to);
}

SyncRecording::SyncRecording()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.recording = true;
    s.fileSyncError = 0;
    s.events.clear();
}

SyncRecording::~SyncRecording()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.recording = false;
    s.fileSyncError = 0;
    s.events.clear();
}

std::vector<SyncEvent> SyncRecording::events() const
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.events;
}

void SyncRecording::failFileSyncs(int error)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fileSyncError = error;
}

std::string describe(const std::vector<SyncEvent>& events)
{
    std::string text;
    for (const SyncEvent& e : events) {
        switch (e.kind) {
        case SyncEvent::FileSync:
            text += "sync " + e.path + " " + std::to_string(e.size) + "\n";
            break;
        case SyncEvent::FolderSync:
            text += "folder " + e.path + "\n";
            break;
        case SyncEvent::Rename:
            text += "rename " + e.path + " -> " + e.to + "\n";
            break;
        }
    }
    return text;
}
