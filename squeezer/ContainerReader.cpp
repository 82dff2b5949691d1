/*
 * Walks a container of length-prefixed packets that ends in a checksum, restoring one block per
 * call to next(). Each call checks the packet's length, reads the packet, decompresses it into a
 * reused buffer and adds the restored bytes to a running checksum. The caller must use a block
 * before asking for the next, stop at the first Error, and compare checksums after End.
 */
#include "squeezer/ContainerReader.h"

#include "squeezer/QuickLzFormat.h"

namespace squeezer {

namespace {

// The longest packet any level-3 encoder writes for a full block.
constexpr std::size_t kMaxPacketSize = qlz::packetBound(kBlockSize);

} // namespace

// A size smaller than the checksum, even a negative one, gives a data end of 0, so next() returns
// End at once; a plain subtraction would wrap to a huge unsigned value.
ContainerReader::ContainerReader(std::FILE* file, std::int64_t fileSize)
    : file_(file),
      dataEnd_(fileSize >= std::int64_t(kChecksumSize) ? std::uint64_t(fileSize) - kChecksumSize
                                                       : 0),
      block_(kBlockSize)
{
}

void ContainerReader::onPosition(std::function<void(std::uint64_t, std::uint64_t)> callback)
{
    onPosition_ = std::move(callback);
}

ContainerReader::Step ContainerReader::fail(std::string message)
{
    error_ = std::move(message);
    blockSize_ = 0;
    return Step::Error;
}

ContainerReader::Step ContainerReader::next()
{
    blockSize_ = 0;
    if (position_ >= dataEnd_)
        return Step::End;
    std::uint8_t lengthField[kLengthFieldSize];
    if (dataEnd_ - position_ < kLengthFieldSize ||
        std::fread(lengthField, 1, kLengthFieldSize, file_) != kLengthFieldSize)
        return fail("Failed to read compressed block");
    position_ += kLengthFieldSize;
    const std::uint32_t length = readBe32(lengthField);
    // The length field fitted, so this subtraction cannot wrap: with position_ 10 and dataEnd_
    // 100, a length of 90 passes and 91 fails.
    if (length > dataEnd_ - position_)
        return fail("Failed to read compressed block");
    position_ += length;
    if (onPosition_)
        onPosition_(position_, dataEnd_);
    // Must come before resize(), or a damaged length could allocate as much as the whole file.
    if (length > kMaxPacketSize)
        return fail("Damaged compressed block: packet longer than any block needs");

    packet_.resize(length);
    if (length > 0 && std::fread(packet_.data(), 1, length, file_) != length)
        return fail("Failed to read compressed block");
    // Judge the announced size first, so it gets its own message.
    if (const auto header = qlz::readHeader(packet_.data(), length)) {
        if (header->decompressedSize > kBlockSize)
            return fail("Decompressed size exceeds buffer capacity");
        if (header->decompressedSize == 0)
            return fail("Failed to decompress block - decompressed size is 0");
    }
    // A packet whose header could not be read also gets here; decompress() reports it as BadFlags
    // or ShortPacket.
    std::size_t restored = 0;
    const qlz::DecodeStatus status =
        qlz::decompress(packet_.data(), length, block_.data(), kBlockSize, restored);
    if (status != qlz::DecodeStatus::Ok)
        return fail(std::string("Damaged compressed block: ") + qlz::describe(status));
    blockSize_ = restored;
    checksum_.add(block_.data(), restored);
    return Step::Block;
}

bool ContainerReader::readStoredChecksum(std::uint16_t& stored)
{
    std::uint8_t bytes[kChecksumSize];
    // The offset is absolute, so the container has to start at the beginning of the file.
    if (std::fseek(file_, long(dataEnd_), SEEK_SET) != 0 || position_ > dataEnd_ ||
        std::fread(bytes, 1, kChecksumSize, file_) != kChecksumSize)
        return false;
    stored = std::uint16_t(bytes[0] << 8 | bytes[1]);
    return true;
}

} // namespace squeezer
