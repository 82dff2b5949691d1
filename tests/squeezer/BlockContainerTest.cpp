// The block container on disk: golden files, round trips with verification,
// progress, damaged containers and refused paths.
#include "squeezer/BlockContainer.h"
#include "squeezer/BatchPacker.h"
#include "squeezer/ContainerFormat.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"
#include "tests/squeezer/SqueezerTestFiles.h"
#include "tests/support/ProcessorPin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace squeezer_test;

namespace {

// Packs and restores real files and compares the results byte for byte. A container is a run of
// packets, each behind a 4-byte big-endian length, closed by a 2-byte big-endian sum of the
// unpacked bytes. The fixture's two helpers share the paths in one temporary folder: one packs
// given bytes and returns the container, the other writes given bytes over that container and
// restores them. Expected containers are either literal bytes or built block by block in the test,
// so the threaded packing is held against a plain sequential one.
class SqueezerContainer : public ::testing::Test
{
protected:
    // Declared before the paths, which are built from it while members are initialised in this
    // order.
    TempDir dir;
    const std::string input = dir.path("input.bin");
    const std::string container = dir.path("input.lz");
    const std::string restored = dir.path("restored.bin");
    const std::string progress = dir.path("progress.txt");

    // Packs at level 3 without verification or progress file. A function that returns a value
    // cannot use ASSERT, so a failure is reported and the container is read all the same.
    Bytes compressBytes(const Bytes& data)
    {
        writeBytes(input, data);
        const squeezer::Result r = squeezer::compressFile(input, container, 3, false, "");
        EXPECT_TRUE(r.success) << r.error;
        return readBytes(container);
    }

    // Restores `bytes` as a container; the error text, empty on success.
    std::string decompressBytes(const Bytes& bytes)
    {
        writeBytes(container, bytes);
        const squeezer::Result r = squeezer::decompressFile(container, restored, "");
        return r.success ? "" : r.error;
    }
};

// Restored sizes of the packets, read through the length fields.
std::vector<std::size_t> packetSizes(const Bytes& c)
{
    std::vector<std::size_t> sizes;
    // Stops when only the two checksum bytes are left, so an empty file's container gives no
    // sizes. The lengths are taken as they stand, so the container must be well formed.
    for (std::size_t at = 0; at + 2 < c.size();) {
        const std::size_t length =
            std::size_t(c[at]) << 24 | c[at + 1] << 16 | c[at + 2] << 8 | c[at + 3];
        const std::uint8_t* packet = &c[at + 4];
        // Bit 1 of the first byte marks the long header, whose restored size starts at offset 5,
        // low byte first; two bytes are enough for a block. The golden packet 4E 09 01 00 00 00 01
        // 00 00 gives 0x0100 = 256, while 4D 14 1A has the short header and gives 26.
        sizes.push_back((packet[0] & 2) ? std::size_t(packet[5] | packet[6] << 8) : packet[2]);
        at += 4 + length;
    }
    return sizes;
}

// Taking a braced list lets literal bytes and computed ones be mixed in one call.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST_F(SqueezerContainer, GoldenContainersAreByteExact)
{
    Bytes ramp;
    for (int i = 0; i < 256; ++i)
        ramp.push_back(std::uint8_t(i));
    // An empty `expected` means that only the checksum is compared; the empty input is not such a
    // case, as its container has two bytes.
    struct Case
    {
        const char* name;
        Bytes input;
        Bytes expected;
    };
    // The lengths can be followed by hand: the ramp's packet is 9 header bytes and 256 stored
    // ones, 265 = 0x0109. Its bytes add up to 32640 = 0x7F80, the last two bytes of the container.
    const Case cases[] = {
        {"empty", {}, {0x00, 0x00}},
        {"repeated abc",
         textBytes("abcabcabcabcabcabcXYZW1234"),
         {0x00, 0x00, 0x00, 0x14, 0x4D, 0x14, 0x1A, 0x08, 0x00, 0x00, 0x80, 0x61, 0x62,
          0x63, 0xF2, 0x00, 0x58, 0x59, 0x5A, 0x57, 0x31, 0x32, 0x33, 0x34, 0x09, 0x10}},
        {"one byte",
         textBytes("A"),
         {0x00, 0x00, 0x00, 0x0C, 0x4D, 0x0C, 0x01, 0x00, 0x00, 0x00, 0x80, 0x41, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x41}},
        {"bytes 00..FF", ramp,
         concat({{0x00, 0x00, 0x01, 0x09, 0x4E, 0x09, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00},
                 ramp,
                 {0x7F, 0x80}})},
        {"300 bytes 0xFF, checksum wraps", Bytes(300, 0xFF), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes written = compressBytes(c.input);
        if (!c.expected.empty()) {
            EXPECT_EQ(written, c.expected);
        } else {
            // 300 * 255 = 76500, which leaves 10964 = 0x2AD4 in sixteen bits.
            EXPECT_EQ(Bytes(written.end() - 2, written.end()), (Bytes{0x2A, 0xD4}));
        }
    }
}

TEST_F(SqueezerContainer, RoundTripsWithVerification)
{
    std::string repeatedLine;
    while (repeatedLine.size() < 40000)
        repeatedLine += "G1 X12.500 Y-3.250 Z-1.000 F1500\n";
    // Where `packets` is empty, the split into packets is not checked.
    struct Case
    {
        const char* name;
        Bytes data;
        std::vector<std::size_t> packets;
    };
    // The sizes around 4096 show where a block ends: 4097 bytes give one full packet and one of a
    // single byte.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one byte", {0x7F}, {1}},
        {"4095 bytes", randomBytes(4095, 1), {4095}},
        {"4096 bytes", randomBytes(4096, 2), {4096}},
        {"4097 bytes", randomBytes(4097, 3), {4096, 1}},
        {"4096 identical bytes", Bytes(4096, 'G'), {4096}},
        {"a repeated G-code line", textBytes(repeatedLine), {}},
        {"random 100 kB", randomBytes(100000, 4), {}},
        {"G-code job", gcodeJob(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(input, c.data);
        const squeezer::Result packed = squeezer::compressFile(input, container, 3, true, progress);
        ASSERT_TRUE(packed.success) << packed.error;
        EXPECT_EQ(packed.inputSize, std::int64_t(c.data.size()));
        EXPECT_EQ(packed.outputSize, std::int64_t(readBytes(container).size()));
        // Read after packing and again after restoring, as both write to the same progress file.
        // It must reach 100.00 for the empty input as well.
        EXPECT_EQ(readText(progress), "100.00");
        if (!c.packets.empty()) {
            EXPECT_EQ(packetSizes(readBytes(container)), c.packets);
        }

        const squeezer::Result unpacked = squeezer::decompressFile(container, restored, progress);
        ASSERT_TRUE(unpacked.success) << unpacked.error;
        EXPECT_EQ(unpacked.inputSize, packed.outputSize);
        EXPECT_EQ(unpacked.outputSize, std::int64_t(c.data.size()));
        EXPECT_EQ(readBytes(restored), c.data);
        EXPECT_EQ(readText(progress), "100.00");
        // No check file and no temporary file stays behind.
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"input.bin", "input.lz", "progress.txt",
                                                         "restored.bin"}));
    }
}

namespace {

// G-code with stretches of noise between, as many bytes as asked for.
Bytes jobWithNoise(std::size_t size)
{
    const Bytes job = gcodeJob();
    Bytes data;
    // Every fifth part is 5000 random bytes seeded with k, so the same size gives the same data on
    // every call. As 5000 is no multiple of the block size, the parts do not line up with the
    // blocks.
    for (std::uint32_t k = 0; data.size() < size; ++k) {
        const Bytes part = k % 5 == 4 ? randomBytes(5000, k) : job;
        data.insert(data.end(), part.begin(), part.end());
    }
    // The last part usually runs past the size asked for, so this cuts it off.
    data.resize(size);
    return data;
}

// The container of packing the blocks one after another with fresh encoders.
Bytes packedBlockByBlock(const Bytes& data)
{
    Bytes expected;
    squeezer::BlockChecksum checksum;
    for (std::size_t at = 0; at < data.size(); at += squeezer::kBlockSize) {
        const std::size_t count = std::min(squeezer::kBlockSize, data.size() - at);
        // The sum covers the unpacked data, not the packets.
        checksum.add(data.data() + at, count);
        // The buffer starts at the largest size a packet of this block can need and is then cut to
        // what the encoder returns.
        Bytes packet(squeezer::qlz::packetBound(count));
        // A new encoder for each block means that nothing can carry over from the block before.
        // Encoders that are used for many blocks must give the same packets.
        squeezer::qlz::QuickLzEncoder fresh;
        packet.resize(fresh.compress(data.data() + at, count, packet.data()));
        Bytes length(4);
        squeezer::writeBe32(length.data(), std::uint32_t(packet.size()));
        expected = concat({expected, length, packet});
    }
    const std::uint16_t sum = checksum.value();
    return concat({expected, {std::uint8_t(sum >> 8), std::uint8_t(sum)}});
}

} // namespace

// A file of many batches (every core packs a run of blocks) gives the
// container of packing its blocks one after another with fresh encoders,
// and restores whole; so does a file that ends inside a batch and a block.
TEST_F(SqueezerContainer, BlocksPackedOnManyThreadsGiveTheSameContainer)
{
    // The first size is 2304 full blocks and 77 bytes more; the second ends exactly on a block's
    // edge.
    for (const std::size_t size :
         {std::size_t(9) * 1024 * 1024 + 77, std::size_t(3 * squeezer::kBlockSize)}) {
        const Bytes data = jobWithNoise(size);
        const Bytes expected = packedBlockByBlock(data);
        EXPECT_EQ(compressBytes(data), expected) << size;
        // Restores the container built here, not the one just written, so this half holds even if
        // the packing differs.
        ASSERT_EQ(decompressBytes(expected), "");
        EXPECT_EQ(readBytes(restored), data) << size;
    }
}

// Pinned to one, two or all of the processors it may use, the packing
// threads taking turns on them as the scheduler lets them, the container
// is the same, byte for byte.
TEST_F(SqueezerContainer, SameResultAnyThreads)
{
    // 1281 full blocks and a last one of 3 bytes. The expected container is made once, before the
    // processors are limited.
    const Bytes data = jobWithNoise(std::size_t(5) * 1024 * 1024 + 4099);
    const Bytes expected = packedBlockByBlock(data);
    for (const int processors : {1, 2, CPU_SETSIZE}) {
        const ProcessorPin pin(processors);
        ASSERT_TRUE(pin.pinned()) << processors;
        EXPECT_EQ(compressBytes(data), expected) << processors << " processors";
    }
}

// Under a CPU mask of one or two processors (taskset -c) the packing
// threads are as many, however many the machine has.
TEST(SqueezerPackingThreads, FollowTheProcessorsTheMaskAllows)
{
    for (const int processors : {1, 2}) {
        const ProcessorPin pin(processors);
        ASSERT_TRUE(pin.pinned()) << processors;
        // Compared with what the pin reports, not with the number asked for, since a machine with
        // one processor cannot give two.
        EXPECT_EQ(squeezer::allowedProcessors(), std::size_t(pin.processors())) << processors;
        EXPECT_EQ(squeezer::packingThreads(), std::size_t(pin.processors())) << processors;
    }
    const ProcessorPin all(CPU_SETSIZE);
    ASSERT_TRUE(all.pinned());
    // The thread count stops at nine: 4 processors give 4 threads, 16 give 9.
    EXPECT_EQ(squeezer::packingThreads(), std::min<std::size_t>(std::size_t(all.processors()), 9));
}

// The level comes back in the result, not in the file: the containers of levels 2 and 3 must equal
// that of level 1.
TEST_F(SqueezerContainer, LevelIsRecordedButDoesNotChangeThePackets)
{
    const Bytes job = gcodeJob();
    writeBytes(input, job);
    Bytes first;
    for (int level = 1; level <= 3; ++level) {
        const squeezer::Result r = squeezer::compressFile(input, container, level, false, "");
        ASSERT_TRUE(r.success);
        EXPECT_EQ(r.level, level);
        if (level == 1) {
            first = readBytes(container);
        } else {
            EXPECT_EQ(readBytes(container), first);
        }
    }
}

TEST_F(SqueezerContainer, ProgressIsWrittenWithTwoDecimalsInAnyLocale)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.00"}, {37.5, "37.50"}, {200.0 / 3, "66.67"}, {100.0, "100.00"}};
    // The whole file is compared, so each call must replace the text before it, not add to it.
    for (const auto& [percent, text] : cases) {
        squeezer::writeProgress(progress, percent);
        EXPECT_EQ(readText(progress), text);
    }
    squeezer::writeProgress(dir.path("missing/progress.txt"), 50.0); // skipped quietly
    // An empty path means that no progress is wanted.
    squeezer::writeProgress("", 50.0);
}

TEST_F(SqueezerContainer, DamagedContainersAreRefusedAndLeaveTheOldOutput)
{
    const Bytes job = gcodeJob();
    // One byte more than a block, so that the container has two packets and the cuts below also
    // fall between them.
    const Bytes good = compressBytes(Bytes(job.begin(), job.begin() + 4097));
    Bytes badChecksum = good;
    // Flips one bit of the sum and leaves the packets whole, so only the final comparison can
    // fail.
    badChecksum.back() ^= 0x01;
    const Bytes checksum0 = {0x00, 0x00};
    struct Case
    {
        const char* name;
        Bytes container;
        const char* error;
    };
    // Each entry breaks one rule. The length past the end claims 65535 bytes; 88 13, low byte
    // first, announces 5000, more than a block's 4096; the last one has a length of 4 but a header
    // that says 5.
    const Case cases[] = {
        {"changed checksum", badChecksum, "Decompression failed - checksum mismatch"},
        {"empty file", {}, "Failed to read checksum"},
        {"one byte", {0x00}, "Failed to read checksum"},
        {"length past the end",
         {0x00, 0x00, 0xFF, 0xFF, 0x4D, 0x00, 0x00},
         "Failed to read compressed block"},
        {"length field cut", {0x00, 0x00, 0x00, 0x00, 0x00}, "Failed to read compressed block"},
        {"zero-length packet", concat({{0, 0, 0, 0}, checksum0}),
         "Damaged compressed block: packet too short for its header"},
        {"unknown flags", concat({{0, 0, 0, 4, 0x40, 0x04, 0x01, 0x41}, {0x00, 0x41}}),
         "Damaged compressed block: unknown packet flags"},
        {"announces 5000 bytes",
         concat({{0, 0, 0, 10, 0x4E, 0x0A, 0, 0, 0, 0x88, 0x13, 0, 0, 0x41}, checksum0}),
         "Decompressed size exceeds buffer capacity"},
        {"announces nothing", concat({{0, 0, 0, 3, 0x4C, 0x03, 0x00}, checksum0}),
         "Failed to decompress block - decompressed size is 0"},
        {"header size differs from length",
         concat({{0, 0, 0, 4, 0x4C, 0x05, 0x01, 0x41}, {0x00, 0x41}}),
         "Damaged compressed block: packet size does not match its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that every refusal is tested against an existing output.
        writeBytes(restored, textBytes("older file"));
        EXPECT_EQ(decompressBytes(c.container), c.error);
        EXPECT_EQ(readText(restored), "older file");
    }
    // With the old output gone, the cuts can show that a failure creates no file either.
    std::filesystem::remove(restored);

    // Cut anywhere inside a packet (length field excluded) or the checksum.
    const std::size_t firstEnd = 4 + (std::size_t(good[2]) << 8 | good[3]);
    // `firstEnd` is the offset just after the first packet. Whatever the cut, the last two bytes
    // left stand where the checksum belongs.
    for (std::size_t cut = 1; cut < good.size(); ++cut) {
        if (cut == 2)
            continue; // 00 00 alone is the valid container of an empty file
        // A cut at `firstEnd` counts as inside, because the packet's own last two bytes then pass
        // for the checksum and the packet is short. For the cuts in or next to a length field only
        // some error is required, not a given text.
        const bool insidePacket = (cut >= 4 && cut <= firstEnd) || cut >= firstEnd + 4;
        const std::string error =
            decompressBytes(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        EXPECT_FALSE(error.empty()) << "cut at " << cut;
        if (insidePacket) {
            EXPECT_EQ(error, "Failed to read compressed block") << "cut at " << cut;
        }
        EXPECT_FALSE(std::filesystem::exists(restored)) << "cut at " << cut;
    }
}

TEST_F(SqueezerContainer, FileErrorsNameThePath)
{
    writeBytes(input, textBytes("some data"));
    const std::string missing = dir.path("missing.bin");
    const std::string noFolder = dir.path("no/such/out.lz");
    EXPECT_EQ(squeezer::compressFile(missing, container, 3, false, "").error,
              "Cannot open input file: " + missing);
    EXPECT_EQ(squeezer::decompressFile(missing, restored, "").error,
              "Cannot open input file: " + missing);
    EXPECT_EQ(squeezer::compressFile(input, noFolder, 3, false, "").error,
              "Cannot open output file: " + noFolder);
    // Makes a valid container first, so that only the output path can be at fault in the next
    // call.
    compressBytes(textBytes("some data"));
    EXPECT_EQ(squeezer::decompressFile(container, noFolder, "").error,
              "Cannot open output file: " + noFolder);
    EXPECT_EQ(squeezer::getFileSize(missing), -1);

    // A full disk is a failure, not a success with a short file.
    if (std::filesystem::exists("/dev/full")) {
        // The device can be opened, so the failure shows only when data is written to it.
        const squeezer::Result r = squeezer::compressFile(input, "/dev/full", 3, false, "");
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.error, "Cannot write output file: /dev/full");
    }
}

TEST_F(SqueezerContainer, RefusesToOverwriteItsInput)
{
    using squeezer::compressFile;
    using squeezer::decompressFile;
    const Bytes data = gcodeJob();
    writeBytes(input, data);
    // Names the same file with different text, so comparing the two strings would not find it.
    const std::string otherSpelling = dir.root() + "/./input.bin";
    const std::string job = dir.path("job"); // its check file is job.verify
    // With verification on, packing to `job` uses this name for its check file, which here is also
    // the input.
    writeBytes(job + ".verify", data);
    // All four calls run while this array is built, so the reads at the end of the test cover the
    // effect of every one. The decompression gets a file that is no container, yet must report the
    // paths: they are checked before the content.
    const std::pair<const char*, squeezer::Result> cases[] = {
        {"compress onto itself", compressFile(input, input, 3, false, "")},
        {"compress, other spelling", compressFile(input, otherSpelling, 3, false, "")},
        {"decompress, other spelling", decompressFile(input, otherSpelling, "")},
        {"check file is the input", compressFile(job + ".verify", job, 3, true, "")},
    };
    for (const auto& [name, result] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error, "Input and output must be different files");
    }
    EXPECT_EQ(readBytes(input), data);
    EXPECT_EQ(readBytes(job + ".verify"), data);
}

// The trailer's sum is taken sixteen or eight bytes at a time: every
// length, start and the largest bytes (where a lane of byte pairs nears its
// limit) give the byte-by-byte sum, also when the data comes in pieces.
TEST(SqueezerChecksum, SumsLikeByteByByteAtEveryLengthAndStart)
{
    const Bytes noise = randomBytes(9000, 17);
    const Bytes full(9000, 0xFF);
    for (const Bytes* data : {&noise, &full}) {
        for (std::size_t start = 0; start < 8; ++start) {
            // The lengths sit on and around 8, 16, 64 and 1024, so the leftovers after whole
            // groups of bytes are summed too. The furthest read ends at 7 + 8191 = 8198, within
            // the 9000 bytes.
            for (const std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 65u,
                                             1023u, 1024u, 1025u, 1031u, 2049u, 8191u}) {
                std::uint32_t expected = 0;
                for (std::size_t i = start; i < start + length; ++i)
                    expected += (*data)[i];
                // `pieces` gets a third first and then the rest: 65 bytes go in as 21 and 44, so
                // the second piece begins in the middle of a group.
                squeezer::BlockChecksum whole, pieces;
                whole.add(data->data() + start, length);
                pieces.add(data->data() + start, length / 3);
                pieces.add(data->data() + start + length / 3, length - length / 3);
                // The sum keeps its low sixteen bits: 8191 bytes of 0xFF make 2088705, of which
                // 57089 remains.
                EXPECT_EQ(whole.value(), std::uint16_t(expected)) << start << " " << length;
                EXPECT_EQ(pieces.value(), std::uint16_t(expected)) << start << " " << length;
            }
        }
    }
}
