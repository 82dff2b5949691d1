#pragma once
// Compression of a file into the block container and its restoration.
#include "squeezer/Result.h"

#include <cstdint>
#include <string>

namespace squeezer {

// Writes the container of `inputPath` to `outputPath`; with `verify` set,
// restores it into outputPath + ".verify" and compares. `level` (1 to 3) is
// only recorded: every packet is a level-3 packet.
Result compressFile(const std::string& inputPath, const std::string& outputPath, int level,
                    bool verify, const std::string& progressPath);

// Restores the bytes of the container at `inputPath` into `outputPath`.
Result decompressFile(const std::string& inputPath, const std::string& outputPath,
                      const std::string& progressPath);

// Replaces the content of the progress file with the percentage, two
// decimals, no line end. An empty path or an unwritable file is skipped.
void writeProgress(const std::string& progressPath, double percent);

// Size of the file, -1 when it cannot be queried.
std::int64_t getFileSize(const std::string& path);

} // namespace squeezer
