#pragma once
// PoCL compiles into a folder that every process of the user shares
// (POCL_CACHE_DIR, else the user's cache folder); two processes compiling
// the same program into it at once fail the build or abort inside PoCL.
// A program build holds this advisory lock on one file of that folder, so
// builds take turns across processes and the folder stays shared. Best
// effort: without a folder or a lock file the build goes on unlocked.
// (The desktop program's builds take the same lock file.)

namespace cutsim {

class KernelCacheTurn
{
public:
    KernelCacheTurn();
    ~KernelCacheTurn();
    KernelCacheTurn(const KernelCacheTurn&) = delete;
    KernelCacheTurn& operator=(const KernelCacheTurn&) = delete;

private:
    int fd_ = -1;
};

} // namespace cutsim
