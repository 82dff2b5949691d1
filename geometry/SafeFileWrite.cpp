#include "geometry/SafeFileWrite.h"

#include "geometry/WriteBehind.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Utility {

namespace fs = std::filesystem;

namespace {

// Hidden, beside the target (a rename only replaces within one file
// system), and unique per process and attempt so concurrent writers never
// share one.
std::string temporaryNameFor(const std::string& target)
{
    static std::atomic<unsigned long> counter{0};
    const fs::path path(target);
    const std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    return (path.parent_path() / name).string();
}

// EINVAL: the file system has no flush of its own (some special and network
// file systems); there is nothing more to do there.
bool syncDescriptor(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Opens a file or folder by name and flushes it. By name, not through the
// writer's own descriptor: a library that filled the file by name may have
// put a new file under that name.
bool syncNamed(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool synced = syncDescriptor(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::string folderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Writes all of `data`; 0, or the error number of the failed write.
int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

// Not an error number: a copy's source held fewer bytes than asked for.
constexpr int kSourceEndedEarly = -1;

// Lets the kernel copy `left` bytes from `from` to the end of `out`,
// advancing both. 0 when done, or when the kernel refuses these two files
// (other file systems, special files, an old kernel): `kernel` is cleared
// then and the rest is left; else the error of the failed step.
int copyByKernel(int in, int out, std::int64_t& from, std::int64_t& left, bool& kernel)
{
    while (left > 0) {
        loff_t at = from;
        const ssize_t copied = ::copy_file_range(in, &at, out, nullptr, std::size_t(left), 0);
        if (copied > 0) {
            from += copied;
            left -= copied;
            continue;
        }
        if (copied == 0)
            return kSourceEndedEarly;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            kernel = false;
            return 0;
        }
        return errno;
    }
    return 0;
}

constexpr std::size_t kBufferBytes = std::size_t(1) << 20;

// A page-aligned 1 MiB buffer, made only when the kernel leaves bytes to
// this process.
class AlignedBuffer
{
public:
    bool reserve()
    {
        if (!bytes_)
            bytes_.reset(static_cast<char*>(std::aligned_alloc(4096, kBufferBytes)));
        return bytes_ != nullptr;
    }
    char* data() const { return bytes_.get(); }

private:
    struct Free
    {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, Free> bytes_;
};

// Reads `left` bytes from `from` and writes them to the end of `out`,
// advancing both; 0, kSourceEndedEarly, or the error of the failed step.
int copyThroughBuffer(int in, int out, std::int64_t& from, std::int64_t& left, char* buffer)
{
    while (left > 0) {
        const std::size_t want = std::size_t(std::min<std::int64_t>(left, kBufferBytes));
        const ssize_t got = ::pread(in, buffer, want, from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return kSourceEndedEarly;
        if (const int error = writeAll(out, buffer, std::size_t(got)))
            return error;
        from += got;
        left -= got;
    }
    return 0;
}

} // namespace

SafeFileWrite::SafeFileWrite(std::string path) : path_(std::move(path))
{
}

SafeFileWrite::~SafeFileWrite()
{
    discard();
}

bool SafeFileWrite::fail(const std::string& text, int number)
{
    errorText_ = text;
    errorNumber_ = number;
    return false;
}

bool SafeFileWrite::open()
{
    discard();
    errorText_.clear();
    errorNumber_ = 0;
    inPlace_ = false;
    target_ = path_;

    struct stat status
    {
    };
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        return fail("Could not open file for writing: " + path_, EISDIR);
    if (exists && !S_ISREG(status.st_mode)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0)
            return fail("Could not write file: " + path_, errno);
        inPlace_ = true;
        work_ = path_;
        return true;
    }

    // A read-only file stays as it is, although its folder would allow the
    // rename.
    if (exists && ::access(path_.c_str(), W_OK) != 0)
        return fail("Could not open file for writing: " + path_, errno);

    // Replace the file a symbolic link points to, not the link itself.
    if (exists) {
        std::error_code ec;
        const fs::path resolved = fs::canonical(path_, ec);
        if (!ec)
            target_ = resolved.string();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryNameFor(target_);
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            work_ = candidate;
            if (exists)
                ::fchmod(fd_, status.st_mode & 07777); // best effort, as a copy would
            return true;
        }
        if (errno != EEXIST)
            return fail("Could not write file: " + path_, errno);
    }
    return fail("Could not write file: " + path_, EEXIST);
}

bool SafeFileWrite::write(const char* data, std::size_t size)
{
    if (fd_ < 0)
        return fail("Could not write file: " + path_, EBADF);
    const int error = writeAll(fd_, data, size);
    return error == 0 || fail("Could not write file: " + path_, error);
}

bool SafeFileWrite::appendFrom(int sourceFd, std::int64_t offset, std::int64_t length)
{
    return appendFrom(sourceFd, offset, length, CopyOptions());
}

bool SafeFileWrite::appendFrom(int sourceFd, std::int64_t offset, std::int64_t length,
                               const CopyOptions& options)
{
    if (fd_ < 0)
        return fail("Could not write file: " + path_, EBADF);
    if (offset < 0 || length < 0 || options.pieceBytes <= 0)
        return fail("Could not write file: " + path_, EINVAL);
    if (length == 0)
        return true;
    // Read ahead far: the copy goes through the source once, front to back.
    ::posix_fadvise(sourceFd, offset, length, POSIX_FADV_SEQUENTIAL);
    const off_t targetStart = ::lseek(fd_, 0, SEEK_CUR);
    std::optional<WriteBehind> behind;
    if (length > options.pieceBytes && targetStart >= 0)
        behind.emplace(fd_, targetStart);

    bool kernel = options.kernelCopy;
    AlignedBuffer buffer;
    std::int64_t from = offset;
    std::int64_t left = length;
    while (left > 0) {
        const std::int64_t piece = std::min(left, options.pieceBytes);
        std::int64_t pieceLeft = piece;
        int error = kernel ? copyByKernel(sourceFd, fd_, from, pieceLeft, kernel) : 0;
        if (error == 0 && pieceLeft > 0)
            error = buffer.reserve()
                        ? copyThroughBuffer(sourceFd, fd_, from, pieceLeft, buffer.data())
                        : ENOMEM;
        if (error == kSourceEndedEarly)
            return fail("Could not write file: " + path_ + " (its source ended early)", EIO);
        if (error != 0)
            return fail("Could not write file: " + path_, error);
        left -= piece;
        if (behind)
            behind->advance(targetStart + (length - left));
    }
    return true;
}

bool SafeFileWrite::flushWork()
{
    if (fd_ < 0)
        return true; // an earlier commitAsNew did
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    fd_ = -1;
    if (!closed) {
        discard();
        return fail("Could not write file: " + path_, closeError);
    }
    // The content must be on the disk before the name moves to it: otherwise
    // a power cut can leave the new name on an empty file and the old file
    // gone.
    if (!syncNamed(work_, 0)) {
        const int error = errno;
        discard();
        return fail("Could not flush file to disk: " + path_, error);
    }
    return true;
}

bool SafeFileWrite::commit()
{
    if (fd_ < 0 && (inPlace_ || work_.empty()))
        return fail("Could not write file: " + path_, EBADF);
    if (inPlace_) {
        const bool closed = ::close(fd_) == 0;
        const int closeError = errno;
        fd_ = -1;
        work_.clear();
        return closed || fail("Could not write file: " + path_, closeError);
    }
    if (!flushWork())
        return false;
    if (::rename(work_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        discard();
        return fail("Could not replace file: " + path_, error);
    }
    work_.clear();
    // The rename lives in the folder, which needs its own flush.
    if (!syncNamed(folderOf(target_), O_DIRECTORY))
        return fail("Could not flush the folder of file to disk: " + path_, errno);
    return true;
}

namespace {

// Renames `from` to `to` only while `to` names nothing; EEXIST otherwise.
// File systems without the kernel's no-replace rename take a hard link
// (which fails on an existing name just as well); the few without hard
// links either (FAT) get a check before the rename.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return false;
    struct stat status
    {
    };
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool SafeFileWrite::commitAsNew(const std::string& path)
{
    if (inPlace_ || (fd_ < 0 && work_.empty()))
        return fail("Could not write file: " + path, EBADF);
    if (!flushWork())
        return false;
    if (!renameWithoutReplacing(work_, path)) {
        const int error = errno;
        if (error == EEXIST)
            return fail("A file named " + path + " exists already", EEXIST);
        discard();
        return fail("Could not create file: " + path, error);
    }
    work_.clear();
    if (!syncNamed(folderOf(path), O_DIRECTORY))
        return fail("Could not flush the folder of file to disk: " + path, errno);
    return true;
}

void SafeFileWrite::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!inPlace_ && !work_.empty())
        ::unlink(work_.c_str());
    work_.clear();
}

bool writeFileReplacing(const std::string& path, const char* data, std::size_t size,
                        std::string& error)
{
    SafeFileWrite file(path);
    if (file.open() && file.write(data, size) && file.commit())
        return true;
    error = file.errorText();
    return false;
}

} // namespace Utility
