#pragma once
// Replaces a file's content so that neither a failed write nor a crash or a
// power cut at any moment destroys the old file: the new content goes to a
// temporary file beside the target, is flushed to the disk, and only then
// renamed over the target; the folder is flushed after the rename so that
// the new name survives as well. A reader finds the old file or the new
// one, never a mix and never an empty file.
//
// This is the one atomic file writer of the program at and above geometry.
// QSaveFile remains only where an API wants a QIODevice (its commit flushes
// the file but not the folder).

#include <cstddef>
#include <cstdint>
#include <string>

namespace Utility {

class SafeFileWrite
{
public:
    explicit SafeFileWrite(std::string path);
    ~SafeFileWrite(); // discards what was not committed
    SafeFileWrite(const SafeFileWrite&) = delete;
    SafeFileWrite& operator=(const SafeFileWrite&) = delete;

    // Creates the file that receives the new content. A target that exists
    // and is not a regular file (a device, a pipe) cannot be replaced by a
    // rename and is opened to be written in place; a symbolic link keeps
    // pointing where it did, the file it points to is replaced; an existing
    // file's permissions carry over, and a file the process may not write is
    // refused.
    bool open();
    // The file being written until commit. Besides write(), another library
    // may open this path by name and fill it (the archive writers do).
    const std::string& workPath() const { return work_; }
    // Appends bytes; false (and the error kept) when they cannot be written.
    bool write(const char* data, std::size_t size);
    // How appendFrom moves its bytes.
    struct CopyOptions
    {
        // Let the kernel copy them where it can; false reads and writes
        // every byte here, as where the kernel refuses.
        bool kernelCopy = true;
        // Bytes moved between two hand-overs to the write-back helper; a copy
        // longer than one piece starts the helper (WriteBehind).
        std::int64_t pieceBytes = std::int64_t(32) << 20;
    };
    // Appends `length` bytes of the open file `sourceFd` from `offset`,
    // without moving that descriptor's position. The kernel copies them where
    // it can (no pass through this process, shared blocks on file systems
    // that have them); elsewhere they are read and written here. While a long
    // copy runs, its first pieces are already on their way to the disk, so
    // that commit() waits only for the last. False (and the error kept) when
    // the source ends early or a step fails.
    bool appendFrom(int sourceFd, std::int64_t offset, std::int64_t length);
    bool appendFrom(int sourceFd, std::int64_t offset, std::int64_t length,
                    const CopyOptions& options);
    // Flushes the content to the disk, renames it over the target and
    // flushes the folder. False when a step failed; the target then keeps
    // its old content, except after a failed flush of the folder, where the
    // new content is in place but not yet known to be on the disk.
    bool commit();
    // Like commit, but under `path`, and only while no file has that name:
    // the name is taken in one step, so a file that appeared there since
    // open() is never replaced. False with errorNumber() EEXIST when one
    // has; the content is kept then, for commit() over the target or
    // commitAsNew() under another name. A writer opened in place cannot.
    bool commitAsNew(const std::string& path);
    // Drops the temporary file; the target stays as it was.
    void discard();

    // After a failure: an English sentence naming the target, and the
    // system's error number of the step that failed (0 when none applies).
    const std::string& errorText() const { return errorText_; }
    int errorNumber() const { return errorNumber_; }

private:
    bool fail(const std::string& text, int number);
    // Closes the temporary file and flushes it to the disk, once.
    bool flushWork();

    std::string path_;   // as the caller named it, for messages
    std::string target_; // the file that is replaced (links resolved)
    std::string work_;   // the temporary file, or the target when in place
    int fd_ = -1;
    bool inPlace_ = false;
    std::string errorText_;
    int errorNumber_ = 0;
};

// The whole content at once through SafeFileWrite. Returns false and sets
// `error` (an English sentence naming the path) on failure.
bool writeFileReplacing(const std::string& path, const char* data, std::size_t size,
                        std::string& error);

} // namespace Utility
