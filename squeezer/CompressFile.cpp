#include "squeezer/BatchPacker.h"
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
#include <utility>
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

// Blocks are read, summed and written in file order. With more than one
// thread to pack, while the helpers pack one batch the calling thread reads
// and sums the next and writes the one before, then packs what is left of
// the batch beside them: the file's reading and writing hide behind the
// packing, and every processor packs. A batch is 512 KiB a packing thread.
constexpr std::size_t kBlocksPerThread = 128;

// With one processor the calling thread packs every block itself, a batch
// of kInlineBlocks at a time, each packed while its data is still in the
// caches: threads there only took turns with it, each batch's data and each
// thread's tables pushed out of the caches by the others', and packing
// inline took a sixteenth less time (50 MB job, one core). 1 MiB a batch.
constexpr std::size_t kInlineBlocks = 256;

class ContainerWriter
{
public:
    ContainerWriter(std::FILE* input, const std::string& inputPath, OutputFile& output,
                    const std::string& progressPath, std::int64_t inputSize)
        : input_(input), inputPath_(inputPath), output_(output), progressPath_(progressPath),
          inputSize_(inputSize)
    {
    }

    void write()
    {
        const std::size_t threads = packingThreads();
        if (threads == 1)
            packInline();
        else
            packOnThreads(threads);
        writeProgress(progressPath_, 100.0);
        const std::uint16_t sum = checksum_.value();
        const std::uint8_t trailer[kChecksumSize] = {std::uint8_t(sum >> 8), std::uint8_t(sum)};
        output_.write(trailer, kChecksumSize);
    }

private:
    void packInline()
    {
        Batch batch(kInlineBlocks);
        qlz::QuickLzEncoder encoder;
        for (read(batch); batch.blocks > 0; read(batch)) {
            packRecords(encoder, batch, 0, batch.blocks);
            writeRecords(batch);
        }
    }

    void packOnThreads(std::size_t threads)
    {
        const std::size_t perBatch = threads * kBlocksPerThread;
        Batch batches[2] = {Batch(perBatch), Batch(perBatch)};
        // Declared after the batches: its threads are done with them before
        // they go.
        BatchPacker packer(threads - 1);
        Batch* packing = &batches[0];
        Batch* next = &batches[1];
        read(*packing);
        packer.start(*packing);
        while (packing->blocks > 0) {
            read(*next);
            packer.start(*next);
            packer.finish();
            writeRecords(*packing);
            std::swap(packing, next);
        }
        packer.finish();
    }

    // Fills the batch with the next blocks of the file; none at its end.
    // One read for the whole batch: the blocks lie end to end in it, and a
    // read that large goes straight into it past the stream's small buffer
    // (the input has no larger one: no read would go through it).
    void read(Batch& batch)
    {
        batch.blocks = 0;
        if (end_)
            return;
        const std::size_t wanted = batch.capacity * kBlockSize;
        const std::size_t got = std::fread(batch.data.get(), 1, wanted, input_);
        if (got < wanted) {
            if (std::ferror(input_))
                throw std::runtime_error("Cannot read input file: " + inputPath_);
            end_ = true;
        }
        for (std::size_t at = 0; at < got; at += kBlockSize) {
            const std::size_t count = std::min(kBlockSize, got - at);
            totalRead_ += count;
            if (inputSize_ > 0)
                writeProgress(progressPath_, double(totalRead_) / double(inputSize_) * 100.0);
            checksum_.add(batch.data.get() + at, count);
            batch.counts[batch.blocks++] = count;
        }
    }

    void writeRecords(const Batch& batch)
    {
        // Each run of records end to end in one write.
        for (std::size_t k = 0; k < batch.blocks;) {
            const std::size_t start = batch.recordStarts[k];
            std::size_t end = start + batch.recordSizes[k];
            for (++k; k < batch.blocks && batch.recordStarts[k] == end; ++k)
                end += batch.recordSizes[k];
            output_.write(batch.records.get() + start, end - start);
        }
    }

    std::FILE* input_;
    const std::string& inputPath_;
    OutputFile& output_;
    const std::string& progressPath_;
    std::int64_t inputSize_;
    BlockChecksum checksum_;
    std::uint64_t totalRead_ = 0;
    bool end_ = false;
};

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
        FilePtr input = openFile(inputPath, "rb");
        if (!input) {
            result.error = "Cannot open input file: " + inputPath;
            return result;
        }
        OutputFile output;
        if (!output.open(outputPath)) {
            result.error = "Cannot open output file: " + outputPath;
            return result;
        }
        result.inputSize = getFileSize(inputPath);
        writeProgress(progressPath, 0.0);
        ContainerWriter(input.get(), inputPath, output, progressPath, result.inputSize).write();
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
