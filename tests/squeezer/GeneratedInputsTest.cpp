// The encoder over seeded, generated families of input (noise, repeated
// phrases, G-code-like text, runs, binary mesh records, and blocks of each
// back to back), at
// sizes round the header and block edges: every packet keeps the rules of
// standard decoders and restores exactly; files written by earlier builds
// still restore byte for byte.
#include "squeezer/BlockContainer.h"
#include "squeezer/ContainerFormat.h"
#include "squeezer/QuickLzDecoder.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"
#include "tests/squeezer/PacketRules.h"
#include "tests/squeezer/SqueezerTestFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

using namespace squeezer_test;
namespace qlz = squeezer::qlz;

namespace {

enum class Family { Noise, Phrases, GCode, Runs, Mesh, Mixed };

const char* name(Family f)
{
    switch (f) {
    case Family::Noise:
        return "noise";
    case Family::Phrases:
        return "phrases";
    case Family::GCode:
        return "gcode";
    case Family::Runs:
        return "runs";
    case Family::Mesh:
        return "mesh";
    case Family::Mixed:
        return "mixed";
    }
    return "?";
}

// A few phrases of random bytes repeated in random order, one byte in a
// hundred changed: matches of every length at every distance.
void appendPhrases(Bytes& out, std::size_t size, std::mt19937& rng)
{
    std::vector<Bytes> phrases(1 + rng() % 8);
    for (Bytes& p : phrases)
        p = randomBytes(1 + rng() % 80, std::uint32_t(rng()));
    while (out.size() < size) {
        const Bytes& p = phrases[rng() % phrases.size()];
        for (const std::uint8_t b : p)
            out.push_back(rng() % 100 == 0 ? std::uint8_t(rng()) : b);
    }
}

// Lines of moves with three-decimal numbers: short matches, mostly near.
void appendGCode(Bytes& out, std::size_t size, std::mt19937& rng)
{
    const char* words[] = {"G0", "G1", "G2", "G3"};
    const char axes[] = {'X', 'Y', 'Z', 'I', 'J', 'F'};
    while (out.size() < size) {
        std::string line = words[rng() % 4];
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k) {
            const unsigned value = rng() % 300000;
            line += ' ';
            line += axes[rng() % 6];
            line +=
                std::to_string(value / 1000) + '.' + std::to_string(1000 + value % 1000).substr(1);
        }
        line += '\n';
        out.insert(out.end(), line.begin(), line.end());
    }
}

// Runs of one byte, of one to 300 bytes each.
void appendRuns(Bytes& out, std::size_t size, std::mt19937& rng)
{
    while (out.size() < size)
        out.insert(out.end(), 1 + rng() % 300, std::uint8_t(rng()));
}

// Binary STL records (a normal, three corners, two spare bytes) of the
// triangles of a bumpy grid: each corner's twelve bytes come back in later
// records at many distances, nearer records sharing only its x and y.
void appendMesh(Bytes& out, std::size_t size, std::mt19937& rng)
{
    const int columns = 4 + int(rng() % 40);
    std::vector<float> heights(std::size_t(columns) * 64);
    for (float& h : heights)
        h = float(rng() % 1000) / 100.0f;
    const auto corner = [&](int i, int j) {
        return std::array<float, 3>{
            0.25f * float(i), 0.25f * float(j),
            heights[std::size_t(j % 64) * std::size_t(columns) + std::size_t(i % columns)]};
    };
    const auto put = [&](const std::array<float, 3>& v) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(v.data());
        out.insert(out.end(), b, b + sizeof(float) * 3);
    };
    for (int j = 0; out.size() < size; ++j) {
        for (int i = 0; i + 1 < columns && out.size() < size; ++i) {
            const auto a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                       d = corner(i, j + 1);
            for (const auto& t : {std::array<std::array<float, 3>, 3>{a, b, c}, {a, c, d}}) {
                put({0.0f, 0.0f, float(rng() % 7) / 7.0f});
                for (const auto& v : t)
                    put(v);
                out.push_back(0);
                out.push_back(0);
            }
        }
    }
}

Bytes generate(Family family, std::size_t size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out;
    const auto append = [&](Family f, std::size_t until) {
        switch (f) {
        case Family::Noise: {
            const Bytes noise = randomBytes(until - out.size(), std::uint32_t(rng()));
            out.insert(out.end(), noise.begin(), noise.end());
            break;
        }
        case Family::Phrases:
            appendPhrases(out, until, rng);
            break;
        case Family::GCode:
            appendGCode(out, until, rng);
            break;
        case Family::Runs:
            appendRuns(out, until, rng);
            break;
        case Family::Mesh:
            appendMesh(out, until, rng);
            break;
        case Family::Mixed: // made of the others, below
            break;
        }
    };
    if (family != Family::Mixed) {
        append(family, size);
    } else {
        // Pieces of each family, their edges at random places of the blocks.
        const Family pieces[] = {Family::Noise, Family::Phrases, Family::GCode, Family::Runs,
                                 Family::Mesh};
        while (out.size() < size)
            append(pieces[rng() % 5], std::min(size, out.size() + 1 + rng() % 6000));
    }
    out.resize(size);
    return out;
}

// Sizes round the short header's limit, the literal tail, a control word's
// items and the 4 KiB block, and a few between.
std::vector<std::size_t> sizesRoundTheEdges(std::mt19937& rng)
{
    std::vector<std::size_t> sizes = {1,   2,   3,   4,    11,   12,   15,   31,   32,
                                      215, 216, 217, 4095, 4096, 4097, 8191, 8192, 8193};
    for (int k = 0; k < 4; ++k)
        sizes.push_back(1 + rng() % 20000);
    return sizes;
}

const Family kFamilies[] = {Family::Noise, Family::Phrases, Family::GCode,
                            Family::Runs,  Family::Mesh,    Family::Mixed};

} // namespace

TEST(SqueezerCodec, GeneratedInputsRoundTripKeepingTheRules)
{
    qlz::QuickLzEncoder encoder;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        for (const Family family : kFamilies) {
            for (const std::size_t size : sizesRoundTheEdges(rng)) {
                SCOPED_TRACE(std::string(name(family)) + " seed " + std::to_string(seed) +
                             " size " + std::to_string(size));
                const Bytes data = generate(family, size, seed * 7919u + std::uint32_t(size));
                Bytes packet(qlz::packetBound(size));
                packet.resize(encoder.compress(data.data(), size, packet.data()));
                ASSERT_EQ(packetRuleViolation(packet), "");
                EXPECT_LE(packet.size(), qlz::packetBound(size));
                Bytes out(size);
                std::size_t restored = 0;
                ASSERT_EQ(qlz::decompress(packet.data(), packet.size(), out.data(), size, restored),
                          qlz::DecodeStatus::Ok);
                ASSERT_EQ(out, data);
            }
        }
    }
}

// Whatever the search tries, runs and repeated phrases must be found: a
// search that gives up before reaching three bytes back stores them whole.
TEST(SqueezerCodec, GeneratedRunsAndPhrasesCompress)
{
    qlz::QuickLzEncoder encoder;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (const Family family : {Family::Runs, Family::Phrases, Family::Mesh}) {
            SCOPED_TRACE(std::string(name(family)) + " seed " + std::to_string(seed));
            const Bytes data = generate(family, squeezer::kBlockSize, seed);
            Bytes packet(qlz::packetBound(data.size()));
            packet.resize(encoder.compress(data.data(), data.size(), packet.data()));
            EXPECT_LT(packet.size(), data.size() / 3);
        }
    }
    for (const std::size_t period : {1u, 2u, 3u, 4u, 7u, 8u, 9u}) {
        Bytes data;
        for (std::size_t i = 0; i < squeezer::kBlockSize; ++i)
            data.push_back(std::uint8_t('a' + i % period));
        Bytes packet(qlz::packetBound(data.size()));
        packet.resize(encoder.compress(data.data(), data.size(), packet.data()));
        EXPECT_LT(packet.size(), data.size() / 16) << "period " << period;
    }
}

// Containers kept from an earlier build (its encoder chose other matches):
// G-code over two whole blocks and a short one; noise, runs, G-code and a
// short tail back to back; one block under the short header's limit.
TEST(SqueezerStoredFiles, WrittenByEarlierBuildsRestoreExactly)
{
    TempDir dir;
    for (const char* file : {"gcode-10000.nc", "mixed-12500.bin", "short-215.bin"}) {
        SCOPED_TRACE(file);
        const std::string original =
            brenwick::test::dataPath(std::string("squeezer/earlier/") + file);
        const std::string restored = dir.path("restored");
        const squeezer::Result r = squeezer::decompressFile(original + ".lz", restored, "");
        ASSERT_TRUE(r.success) << r.error;
        EXPECT_EQ(readBytes(restored), readBytes(original));
    }
}
