#pragma once
// An output file that appears only when it is complete: bytes go to a
// temporary file beside it, renamed into place on commit, so a failed run
// leaves no half-written file and an existing one untouched. Paths that name
// no regular file (devices, pipes) are written directly.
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
    // Closes and moves the file into place; false on any write failure.
    bool commit();

private:
    void discard();

    std::FILE* file_ = nullptr;
    std::string targetPath_;
    std::string tempPath_; // empty when writing directly
    bool failed_ = false;
};

} // namespace squeezer
