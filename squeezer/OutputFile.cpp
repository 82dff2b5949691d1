#include "squeezer/OutputFile.h"

#include "squeezer/FileHelpers.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace squeezer {

namespace {

// A symbolic link stays a link: the file it points to is replaced.
std::string resolveLink(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

// EINVAL: the file system has no flush of its own; nothing more to do.
bool syncDescriptor(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// So that the renamed file keeps its new name after a power cut.
bool syncFolderOf(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = syncDescriptor(fd);
    ::close(fd);
    return synced;
}

} // namespace

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const std::string& path)
{
    discard();
    failed_ = false;
    written_ = writeBackFrom_ = 0;
    targetPath_ = resolveLink(path);
    struct stat info
    {
    };
    if (::stat(targetPath_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        file_ = std::fopen(targetPath_.c_str(), "wb");
        if (file_)
            buffer_.attach(file_);
        return file_ != nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            targetPath_ + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            removeFileQuietly(candidate);
            return false;
        }
        buffer_.attach(file_);
        tempPath_ = candidate;
        return true;
    }
    return false;
}

namespace {

// Write-back is started every this many bytes: large enough that the calls
// cost nothing beside the copying, small enough that the disk works while
// the rest is packed or decoded and commit's flush finds little left to
// wait for. Every 8 MiB it waited about 5 ms at the end of the 50 MB job's
// compression (its 15 MB container) and of its restoration; every MiB
// about 3.
constexpr std::size_t kWriteBackStep = std::size_t{1} << 20;

} // namespace

void OutputFile::write(const void* data, std::size_t size)
{
    if (!file_ || failed_ || size == 0)
        return;
    if (std::fwrite(data, 1, size, file_) != size) {
        failed_ = true;
        return;
    }
    written_ += size;
    if (!tempPath_.empty() && written_ - writeBackFrom_ >= kWriteBackStep)
        startWriteBack();
}

void OutputFile::startWriteBack()
{
    if (std::fflush(file_) != 0) {
        failed_ = true;
        return;
    }
    // Only a start: commit's fsync still decides that the bytes are on the
    // disk. A system without it writes them back later, as before.
    ::sync_file_range(::fileno(file_), static_cast<off_t>(writeBackFrom_),
                      static_cast<off_t>(written_ - writeBackFrom_), SYNC_FILE_RANGE_WRITE);
    writeBackFrom_ = written_;
}

bool OutputFile::commit()
{
    if (!file_)
        return false;
    // The bytes must be on the disk before the name moves to them: otherwise
    // a power cut can leave the new name on an empty file and the old file
    // gone.
    if (!tempPath_.empty() && !failed_)
        failed_ = std::fflush(file_) != 0 || !syncDescriptor(::fileno(file_));
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !closed) {
        discard();
        return false;
    }
    if (!tempPath_.empty()) {
        if (std::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
            discard();
            return false;
        }
        tempPath_.clear();
        return syncFolderOf(targetPath_);
    }
    return true;
}

void OutputFile::discard()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        removeFileQuietly(tempPath_);
        tempPath_.clear();
    }
}

} // namespace squeezer
