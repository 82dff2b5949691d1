/*
 * Gives the tests their scratch folders, file access and repeatable input bytes. File helpers open
 * in binary mode and throw on failure, so a missing fixture stops a test instead of passing as
 * empty data.
 */
#include "tests/squeezer/SqueezerTestFiles.h"

#include "tests/support/TestData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace squeezer_test {

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so it needs this writable string, which afterwards holds
    // the real name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "squeezer-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> TempDir::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting makes comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readText(const std::string& path)
{
    const Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The standard fixes the mt19937 sequence, so a seed gives the same bytes on each platform. One
// output is drawn per byte and its low 8 bits kept.
Bytes randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = std::uint8_t(engine());
    return bytes;
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes gcodeJob()
{
    return readBytes(brenwick::test::dataPath("squeezer/job.nc"));
}

} // namespace squeezer_test
