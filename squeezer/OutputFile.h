#pragma once
// An output file that appears only when it is complete: bytes go to a
// temporary file beside it, flushed to the disk and renamed into place on
// commit, and the folder is flushed after the rename. So neither a failed
// run nor a crash or power cut leaves a half-written or empty file, and an
// existing one stays untouched until the new one is whole. Paths that name
// no regular file (devices, pipes) are written directly.
//
// squeezer is a deliverable of its own that links nothing of the program,
// hence this writer beside the program's SafeFileWrite.
#include "squeezer/FileHelpers.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace squeezer {

class OutputFile
{
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile(); // discards what was not committed

    bool open(const std::string& path);
    // Appends bytes; a failure is remembered and reported by commit().
    void write(const void* data, std::size_t size);
    // Flushes, closes and moves the file into place; false on any write or
    // flush failure (after a failed flush of the folder the new file is in
    // place, but not known to be on the disk).
    bool commit();

private:
    void discard();
    // Asks the system to start writing what has been written so far to the
    // disk, so that the flush on commit waits for little.
    void startWriteBack();

    StreamBuffer buffer_; // before file_: it outlives the stream
    std::FILE* file_ = nullptr;
    std::string targetPath_;
    std::string tempPath_; // empty when writing directly
    bool failed_ = false;
    std::size_t written_ = 0;
    std::size_t writeBackFrom_ = 0; // where the last started write-back ended
};

} // namespace squeezer
