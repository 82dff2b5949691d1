// Squeezer's packet decoder, its container reader and an encode-decode
// round trip, each on the same input.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/squeezer/PacketRules.h"

#include "squeezer/ContainerFormat.h"
#include "squeezer/ContainerReader.h"
#include "squeezer/QuickLzDecoder.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Gives an empty string when the rules hold and a sentence naming the broken one otherwise; the
// other two checks answer the same way, and the entry point turns a sentence into a failure.
std::string decodeAsPacket(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> out(squeezer::kBlockSize);
    std::size_t restored = 0;
    const auto status = squeezer::qlz::decompress(data, size, out.data(), out.size(), restored);
    if (status == squeezer::qlz::DecodeStatus::Ok) {
        const auto header = squeezer::qlz::readHeader(data, size);
        // The header is tested before it is dereferenced, and a success that restored zero bytes
        // counts as broken too.
        if (!header || restored != header->decompressedSize || restored == 0)
            return "decoder restored a size other than the announced one";
    } else if (restored != 0) {
        return "decoder reported bytes on failure";
    }
    return {};
}

std::string readAsContainer(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    // fmemopen takes a non-const buffer, so the stream runs over a copy, which has to outlive it.
    std::vector<std::uint8_t> copy(data, data + size);
    std::FILE* file = ::fmemopen(copy.data(), copy.size(), "rb");
    if (!file)
        return {};
    squeezer::ContainerReader reader(file, std::int64_t(size));
    // Summed over all blocks and bounded after the loop: a 20-byte input has room for 20 / 8 = 2
    // records, so at most two full blocks.
    std::size_t total = 0;
    squeezer::ContainerReader::Step step;
    while ((step = reader.next()) == squeezer::ContainerReader::Step::Block) {
        if (reader.blockSize() == 0 || reader.blockSize() > squeezer::kBlockSize)
            return "reader gave a block of impossible size";
        total += reader.blockSize();
    }
    // Read only after a regular end; the value is not compared, the call just has to cope with the
    // bytes.
    std::uint16_t stored = 0;
    if (step == squeezer::ContainerReader::Step::End)
        reader.readStoredChecksum(stored);
    std::fclose(file);
    // The smallest record is a length field and a 4-byte stored packet.
    if (total > size / 8 * squeezer::kBlockSize)
        return "reader restored more than the container can hold";
    return {};
}

// Here the input is plain data to be packed, not a packet.
std::string roundTrip(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    std::vector<std::uint8_t> packet(squeezer::qlz::packetBound(size));
    squeezer::qlz::QuickLzEncoder encoder;
    const std::size_t packetSize = encoder.compress(data, size, packet.data());
    if (packetSize == 0 || packetSize > packet.size())
        return "encoder wrote no packet or overran its bound";
    // Cut to the bytes written, so that the rule check sees the packet without the unused rest of
    // the bound.
    packet.resize(packetSize);
    const std::string violation = squeezer_test::packetRuleViolation(packet);
    if (!violation.empty())
        return "own packet breaks a decoder rule: " + violation;
    std::vector<std::uint8_t> out(size);
    std::size_t restored = 0;
    const auto status =
        squeezer::qlz::decompress(packet.data(), packetSize, out.data(), size, restored);
    if (status != squeezer::qlz::DecodeStatus::Ok)
        return std::string("own packet refused: ") + squeezer::qlz::describe(status);
    // The length is compared first, so memcmp runs only when all size bytes were restored.
    if (restored != size || std::memcmp(out.data(), data, size) != 0)
        return "round trip changed the data";
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The three functions share one signature, which lets the braced list deduce a single pointer
    // type.
    for (auto check : {decodeAsPacket, readAsContainer, roundTrip}) {
        const std::string broken = check(data, size);
        if (!broken.empty())
            fuzz::fail("squeezer: " + broken);
    }
    return 0;
}
