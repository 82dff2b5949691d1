#include "squeezer/BlockContainer.h"
#include "squeezer/ContainerFormat.h"
#include "squeezer/ContainerReader.h"
#include "squeezer/FileHelpers.h"
#include "squeezer/OutputFile.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace squeezer {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr openFile(const std::string& path, const char* mode)
{
    return FilePtr(std::fopen(path.c_str(), mode), &std::fclose);
}

// Restores the container into a check file and compares its checksum and
// size with what was compressed; returns the failure text, empty on success.
std::string verifyContainer(const std::string& containerPath, std::int64_t inputSize)
{
    FilePtr container = openFile(containerPath, "rb");
    const std::int64_t containerSize = getFileSize(containerPath);
    if (!container || containerSize < 0)
        return "Cannot open compressed file for verification";
    const std::string checkPath = containerPath + ".verify";
    FilePtr check = openFile(checkPath, "wb");
    if (!check)
        return "Cannot create verification file";
    struct RemoveCheckFile
    {
        const std::string& path;
        ~RemoveCheckFile() { removeFileQuietly(path); }
    } removeCheckFile{checkPath};

    ContainerReader reader(container.get(), containerSize);
    ContainerReader::Step step;
    while ((step = reader.next()) == ContainerReader::Step::Block) {
        if (std::fwrite(reader.block().data(), 1, reader.blockSize(), check.get()) !=
            reader.blockSize())
            return "Verification failed - cannot write verification file";
    }
    if (step == ContainerReader::Step::Error)
        return "Verification failed - " + reader.error();
    std::uint16_t stored = 0;
    if (!reader.readStoredChecksum(stored))
        return "Verification failed - Failed to read checksum";
    if (std::fclose(check.release()) != 0)
        return "Verification failed - cannot write verification file";
    if (reader.checksum() != stored)
        return "Verification failed - checksum mismatch";
    if (getFileSize(checkPath) != inputSize)
        return "Verification failed - size mismatch";
    return {};
}

// Blocks are read, summed and written in file order and packed a batch at
// a time on up to eight threads, each a run of the batch's blocks: every
// packet is made alone (an encoder packs a block exactly as a fresh one
// does), so the container does not depend on the number of threads. The
// threads wait for nothing but their own blocks, and are joined per batch.
constexpr std::size_t kBlocksPerThread = 64;

std::size_t packingThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::size_t(std::clamp(cores, 1u, 8u));
}

void writeContainer(std::FILE* input, const std::string& inputPath, OutputFile& output,
                    const std::string& progressPath, std::int64_t inputSize)
{
    const std::size_t threads = packingThreads();
    const std::size_t perBatch = threads * kBlocksPerThread;
    const std::size_t recordBytes = kLengthFieldSize + qlz::packetBound(kBlockSize);
    std::vector<std::uint8_t> blocks(perBatch * kBlockSize);
    std::vector<std::uint8_t> records(perBatch * recordBytes);
    std::vector<std::size_t> counts(perBatch);
    std::vector<std::size_t> recordSizes(perBatch);
    std::vector<qlz::QuickLzEncoder> encoders(threads);
    // A failure (no memory) is kept and thrown on the calling thread once
    // every helper is joined.
    std::vector<std::exception_ptr> failures(threads);
    const auto pack = [&](std::size_t thread, std::size_t first, std::size_t last) {
        try {
            for (std::size_t k = first; k < last; ++k) {
                std::uint8_t* record = records.data() + k * recordBytes;
                const std::size_t packetSize = encoders[thread].compress(
                    blocks.data() + k * kBlockSize, counts[k], record + kLengthFieldSize);
                writeBe32(record, std::uint32_t(packetSize));
                recordSizes[k] = kLengthFieldSize + packetSize;
            }
        } catch (...) {
            failures[thread] = std::current_exception();
        }
    };
    BlockChecksum checksum;
    std::uint64_t totalRead = 0;
    for (bool end = false; !end;) {
        std::size_t batch = 0;
        while (batch < perBatch) {
            std::uint8_t* block = blocks.data() + batch * kBlockSize;
            const std::size_t count = std::fread(block, 1, kBlockSize, input);
            if (count == 0) {
                if (std::ferror(input))
                    throw std::runtime_error("Cannot read input file: " + inputPath);
                end = true;
                break;
            }
            totalRead += count;
            if (inputSize > 0)
                writeProgress(progressPath, double(totalRead) / double(inputSize) * 100.0);
            checksum.add(block, count);
            counts[batch++] = count;
        }
        // The calling thread packs the first run itself.
        const std::size_t runs = (batch + kBlocksPerThread - 1) / kBlocksPerThread;
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < runs; ++t)
            helpers.emplace_back(pack, t, t * kBlocksPerThread,
                                 std::min(batch, (t + 1) * kBlocksPerThread));
        pack(0, 0, std::min(batch, kBlocksPerThread));
        for (std::thread& helper : helpers)
            helper.join();
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
        for (std::size_t k = 0; k < batch; ++k)
            output.write(records.data() + k * recordBytes, recordSizes[k]);
    }
    writeProgress(progressPath, 100.0);
    const std::uint16_t sum = checksum.value();
    const std::uint8_t trailer[kChecksumSize] = {std::uint8_t(sum >> 8), std::uint8_t(sum)};
    output.write(trailer, kChecksumSize);
}

} // namespace

Result compressFile(const std::string& inputPath, const std::string& outputPath, int level,
                    bool verify, const std::string& progressPath)
{
    Result result;
    result.level = level;
    try {
        if (sameFile(inputPath, outputPath) ||
            (verify && sameFile(inputPath, outputPath + ".verify"))) {
            result.error = "Input and output must be different files";
            return result;
        }
        StreamBuffer inputBuffer;
        FilePtr input = openFile(inputPath, "rb");
        if (!input) {
            result.error = "Cannot open input file: " + inputPath;
            return result;
        }
        inputBuffer.attach(input.get());
        OutputFile output;
        if (!output.open(outputPath)) {
            result.error = "Cannot open output file: " + outputPath;
            return result;
        }
        result.inputSize = getFileSize(inputPath);
        writeProgress(progressPath, 0.0);
        writeContainer(input.get(), inputPath, output, progressPath, result.inputSize);
        input.reset();
        if (!output.commit()) {
            result.error = "Cannot write output file: " + outputPath;
            return result;
        }
        result.outputSize = getFileSize(outputPath);
        result.success = true;
        if (verify) {
            result.error = verifyContainer(outputPath, result.inputSize);
            result.success = result.error.empty();
        }
    } catch (const std::exception& e) {
        result.success = false;
        result.error = std::string("Compression error: ") + e.what();
    }
    return result;
}

} // namespace squeezer
