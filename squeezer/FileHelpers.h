#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace squeezer {

// True when both paths name the same file (same text, or the same existing file).
bool sameFile(const std::string& a, const std::string& b);

// Deletes a file if it exists; errors are ignored.
void removeFileQuietly(const std::string& path);

// A 1 MiB stream buffer for a file read or written block by block: its
// 4 KiB blocks then cost one system call a MiB instead of one each. It must
// outlive the file's stream (declare it before the stream's owner).
class StreamBuffer
{
public:
    void attach(std::FILE* file)
    {
        bytes_.resize(std::size_t(1) << 20);
        std::setvbuf(file, bytes_.data(), _IOFBF, bytes_.size());
    }

private:
    std::vector<char> bytes_;
};

} // namespace squeezer
