#pragma once
// Reads a block container packet by packet and restores each block,
// checking every length against the file before trusting it.
#include "squeezer/ContainerFormat.h"
#include "squeezer/QuickLzDecoder.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace squeezer {

class ContainerReader
{
public:
    enum class Step { Block, End, Error };

    // `file` is positioned at the container's start; `fileSize` is its size.
    ContainerReader(std::FILE* file, std::int64_t fileSize);

    // Called with the position after each packet once its length is known,
    // before the packet is read.
    void onPosition(std::function<void(std::uint64_t position, std::uint64_t dataEnd)> callback);

    // Restores the next block into block(); End once the packets are used up.
    Step next();
    const std::vector<std::uint8_t>& block() const { return block_; }
    std::size_t blockSize() const { return blockSize_; }

    // After End: reads the stored checksum at the data end.
    bool readStoredChecksum(std::uint16_t& stored);
    // Checksum of every byte restored so far.
    std::uint16_t checksum() const { return checksum_.value(); }

    const std::string& error() const { return error_; }

private:
    Step fail(std::string message);

    std::FILE* file_;
    std::uint64_t dataEnd_;
    std::uint64_t position_ = 0;
    std::function<void(std::uint64_t, std::uint64_t)> onPosition_;
    std::vector<std::uint8_t> packet_;
    std::vector<std::uint8_t> block_;
    std::size_t blockSize_ = 0;
    BlockChecksum checksum_;
    std::string error_;
};

} // namespace squeezer
