/*
 * Gives each test a temp folder of its own and builds STL, base64 and plain file contents for it.
 * The fixture creates the folder in SetUp and deletes it in TearDown; in between, write() stores
 * bytes there and returns the path to hand to a loader, while path() only forms one. The free
 * builders return strings and touch no disk, so their results go through write() or into a larger
 * text such as a data URI.
 */
#pragma once
// Fixture files for the import tests, written by hand into a private temp
// folder that is removed afterwards.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace importtest {

class ImportFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at once apart, the test name the tests of one
        // process.
        dir_ = std::filesystem::temp_directory_path() /
               ("brenwick-import-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes `bytes` under `name` and returns the full path (UTF-8).
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p = dir_ / std::filesystem::u8path(name);
        std::ofstream out(p, std::ios::binary);
        // The stream's destructor flushes and closes on return, so the caller finds a complete
        // file.
        out << bytes;
        return p.u8string();
    }
    std::string path(const std::string& name) const
    {
        return (dir_ / std::filesystem::u8path(name)).u8string();
    }

    std::filesystem::path dir_;
};

// One facet per entry of `triangles` (nine coordinates each), ASCII STL.
inline std::string asciiStl(const std::vector<std::array<float, 9>>& triangles)
{
    std::string s = "solid t\n";
    for (const auto& t : triangles) {
        s += "facet normal 0 0 0\nouter loop\n";
        // Coordinates are cut to whole numbers, 2.7 becoming 2, so fixtures need integer corners.
        for (int k = 0; k < 3; ++k)
            s += "vertex " + std::to_string(int(t[3 * k])) + " " +
                 std::to_string(int(t[3 * k + 1])) + " " + std::to_string(int(t[3 * k + 2])) + "\n";
        s += "endloop\nendfacet\n";
    }
    return s + "endsolid t\n";
}

// A binary STL whose header claims `claimed` triangles and which holds the
// given ones.
inline std::string binaryStl(uint32_t claimed, const std::vector<std::array<float, 9>>& triangles)
{
    std::string s(80, 'b');
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((claimed >> (8 * k)) & 0xFF);
    for (const auto& t : triangles) {
        // The normal is (0, 0, 1) whatever the corners; 48 bytes of floats and two zero bytes make
        // a 50-byte facet.
        float record[12] = {0, 0, 1};
        std::memcpy(record + 3, t.data(), sizeof(float) * 9);
        s.append(reinterpret_cast<const char*>(record), sizeof record);
        s += std::string(2, '\0');
    }
    return s;
}

inline std::string base64(const std::string& bytes)
{
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The last group may be short: the single byte 77 gives "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 2]));
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

} // namespace importtest
