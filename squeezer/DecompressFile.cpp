/*
 * Restores a container into an output file, block by block, and reports the outcome in a Result
 * instead of throwing standard exceptions. Blocks go from the reader straight to the output, so
 * memory use does not grow with the file. The output is committed only after the last packet
 * decoded and the checksum matched; an earlier return lets its destructor discard the temporary
 * file.
 */
#include "squeezer/BlockContainer.h"
#include "squeezer/ContainerReader.h"
#include "squeezer/FileHelpers.h"
#include "squeezer/OutputFile.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace squeezer {

Result decompressFile(const std::string& inputPath, const std::string& outputPath,
                      const std::string& progressPath)
{
    Result result;
    try {
        if (sameFile(inputPath, outputPath)) {
            result.error = "Input and output must be different files";
            return result;
        }
        StreamBuffer inputBuffer;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(std::fopen(inputPath.c_str(), "rb"),
                                                              &std::fclose);
        if (!input) {
            result.error = "Cannot open input file: " + inputPath;
            return result;
        }
        inputBuffer.attach(input.get());
        result.inputSize = getFileSize(inputPath);
        OutputFile output;
        if (!output.open(outputPath)) {
            result.error = "Cannot open output file: " + outputPath;
            return result;
        }
        writeProgress(progressPath, 0.0);

        ContainerReader reader(input.get(), result.inputSize);
        if (result.inputSize > 2) {
            // Progress follows the compressed input, not the restored size: position 50 of a data
            // end of 200 writes 25.00.
            reader.onPosition([&progressPath](std::uint64_t position, std::uint64_t dataEnd) {
                writeProgress(progressPath, double(position) / double(dataEnd) * 100.0);
            });
        }
        std::int64_t restored = 0;
        ContainerReader::Step step;
        while ((step = reader.next()) == ContainerReader::Step::Block) {
            // Write failures do not stop the loop; they surface when commit() returns false.
            output.write(reader.block().data(), reader.blockSize());
            restored += std::int64_t(reader.blockSize());
        }
        if (step == ContainerReader::Step::Error) {
            result.error = reader.error();
            return result;
        }
        // 100 means the packets are used up, not that the job succeeded: the checksum or the
        // commit can still fail, so callers must look at result.success.
        writeProgress(progressPath, 100.0);
        std::uint16_t stored = 0;
        if (!reader.readStoredChecksum(stored)) {
            result.error = "Failed to read checksum";
            return result;
        }
        if (reader.checksum() != stored) {
            result.error = "Decompression failed - checksum mismatch";
            return result;
        }
        if (!output.commit()) {
            result.error = "Cannot write output file: " + outputPath;
            return result;
        }
        result.outputSize = restored;
        result.success = true;
    } catch (const std::exception& e) {
        // Reached, for example, when a buffer cannot be allocated. Unwinding has by then destroyed
        // the output, so its temporary file is already discarded.
        result.success = false;
        result.error = std::string("Decompression error: ") + e.what();
    }
    return result;
}

} // namespace squeezer
