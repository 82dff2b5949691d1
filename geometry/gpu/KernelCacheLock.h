#pragma once
// PoCL keeps the programs it compiles in a folder that every process of the
// user shares (POCL_CACHE_DIR, else the user's cache folder), and two
// processes compiling the same program into it at once see a failed build
// or an abort inside PoCL. Every program build of this program holds this
// lock, an advisory lock on one file in that folder, so builds into one
// folder take turns across processes; the folder stays shared, so a second
// run still finds the first run's programs. Best effort: where the folder
// or the file cannot be made, the build goes on without the lock.

#include <string>

class KernelCacheLock
{
public:
    // Blocks until the folder's lock is held (or cannot be had).
    KernelCacheLock();
    ~KernelCacheLock();
    KernelCacheLock(const KernelCacheLock&) = delete;
    KernelCacheLock& operator=(const KernelCacheLock&) = delete;

    bool held() const { return fd_ >= 0; }

    // The folder PoCL compiles into for this environment; empty when no
    // folder can be named (no POCL_CACHE_DIR, XDG_CACHE_HOME or HOME).
    static std::string cacheFolder();

private:
    int fd_ = -1;
};
