#pragma once
// Scratch folders and byte helpers for the squeezer tests.
#include <cstdint>
#include <string>
#include <vector>

namespace squeezer_test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const { return root_ + "/" + name; }
    const std::string& root() const { return root_; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> files() const;

private:
    std::string root_;
};

Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const Bytes& bytes);
std::string readText(const std::string& path);

Bytes randomBytes(std::size_t size, std::uint32_t seed);
Bytes textBytes(const std::string& text);
// The G-code job fixture under tests/data/squeezer/.
Bytes gcodeJob();

} // namespace squeezer_test
