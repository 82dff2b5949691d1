// The encoder over seeded, generated families of input (noise, repeated
// phrases, G-code-like text, runs, all zeros, binary mesh records, and
// blocks of each back to back), at sizes round the header and block edges:
// every packet keeps the rules of standard decoders and restores exactly;
// files written by earlier builds still restore byte for byte; the decoder
// answers every packet, whole or damaged, as the earlier decoder did.
#include "squeezer/BlockContainer.h"
#include "squeezer/ContainerFormat.h"
#include "squeezer/QuickLzDecoder.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"
#include "tests/squeezer/EarlierQuickLzDecoder.h"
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

enum class Family { Noise, Phrases, GCode, Runs, Zeros, Mesh, Mixed };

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
    case Family::Zeros:
        return "zeros";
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
        case Family::Zeros:
            out.resize(until, 0);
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

const Family kFamilies[] = {Family::Noise, Family::Phrases, Family::GCode, Family::Runs,
                            Family::Zeros, Family::Mesh,    Family::Mixed};

// What a decoder made of a packet: its status, the bytes it restored, and
// whether it wrote past the room it was given.
struct Decoded
{
    qlz::DecodeStatus status;
    Bytes restored;
    bool wroteOutside;
};

template <typename Decoder>
Decoded decodeWith(Decoder decoder, const Bytes& packet, std::size_t capacity)
{
    constexpr std::size_t kGuard = 64;
    constexpr std::uint8_t kGuardByte = 0xA5;
    Bytes out(capacity + kGuard, kGuardByte);
    std::size_t restored = 0;
    const qlz::DecodeStatus status =
        decoder(packet.data(), packet.size(), out.data(), capacity, restored);
    bool outside = false;
    for (std::size_t i = capacity; i < out.size(); ++i)
        outside = outside || out[i] != kGuardByte;
    out.resize(status == qlz::DecodeStatus::Ok ? restored : 0);
    return {status, out, outside};
}

// Copies of a packet damaged as a link or a disk damages them: bytes of the
// body changed, the body cut short under a header that still agrees, a
// control word's bits flipped.
std::vector<Bytes> damaged(const Bytes& packet, std::mt19937& rng)
{
    std::vector<Bytes> copies;
    const auto header = qlz::readHeader(packet.data(), packet.size());
    if (!header || packet.size() <= header->headerSize)
        return copies;
    const std::size_t body = header->headerSize;
    for (int k = 0; k < 6; ++k) {
        Bytes copy = packet;
        for (int n = 1 + int(rng() % 3); n > 0; --n)
            copy[body + rng() % (copy.size() - body)] ^= std::uint8_t(1 + rng() % 255);
        copies.push_back(copy);
    }
    Bytes cut(packet.begin(), packet.end() - std::ptrdiff_t(1 + rng() % (packet.size() - body)));
    qlz::writeHeader(cut.data(), header->compressed, std::uint32_t(cut.size()),
                     header->decompressedSize);
    copies.push_back(cut);
    if (header->compressed) {
        Bytes control = packet;
        control[body + 3] ^= 0x80; // the first control word's sentinel
        copies.push_back(control);
    }
    return copies;
}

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

// Every packet the encoder writes, and damaged copies of it, restore through
// the decoder exactly as through the earlier one: the same status, the same
// bytes, nothing written past the room given, also when that room is a byte
// short of the block.
TEST(SqueezerCodec, DecoderAnswersEveryPacketAsTheEarlierOneDid)
{
    qlz::QuickLzEncoder encoder;
    const auto decoder = [](const std::uint8_t* p, std::size_t n, std::uint8_t* out,
                            std::size_t capacity, std::size_t& restored) {
        return qlz::decompress(p, n, out, capacity, restored);
    };
    for (std::uint32_t seed = 101; seed <= 108; ++seed) {
        std::mt19937 rng(seed);
        for (const Family family : kFamilies) {
            for (const std::size_t size : sizesRoundTheEdges(rng)) {
                const Bytes data = generate(family, size, seed * 7919u + std::uint32_t(size));
                Bytes packet(qlz::packetBound(size));
                packet.resize(encoder.compress(data.data(), size, packet.data()));
                std::vector<Bytes> packets = damaged(packet, rng);
                packets.insert(packets.begin(), packet);
                for (std::size_t k = 0; k < packets.size(); ++k) {
                    for (const std::size_t capacity : {size, size - 1}) {
                        SCOPED_TRACE(std::string(name(family)) + " seed " + std::to_string(seed) +
                                     " size " + std::to_string(size) + " copy " +
                                     std::to_string(k) + " room " + std::to_string(capacity));
                        const Decoded ours = decodeWith(decoder, packets[k], capacity);
                        const Decoded earlier =
                            decodeWith(squeezer_test::decompressAsEarlier, packets[k], capacity);
                        ASSERT_EQ(ours.status, earlier.status);
                        ASSERT_EQ(ours.restored, earlier.restored);
                        ASSERT_FALSE(ours.wroteOutside);
                        if (k == 0 && capacity == size) {
                            ASSERT_EQ(ours.restored, data);
                        }
                    }
                }
            }
        }
    }
}
