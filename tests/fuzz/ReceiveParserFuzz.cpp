// The receive parser on what a hostile machine sends. The input is the
// byte stream itself, or (when its first byte is odd) a list of packets
// that the harness frames with a correct checksum, so that the reports,
// information texts and alarms behind the frame check are reached too.
//
// Invariants: where the stream is cut into reads never changes the frames
// taken out; every frame taken out is the exact tail of the bytes consumed
// with it and passes the frame check; the parser and the state it feeds
// take any packet without failing.
#include "tests/fuzz/FuzzSupport.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/PacketProcessor.h"
#include "machine/protocol/ReceiveBuffer.h"
#include "machine/protocol/StateMachineManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Frame
{
    std::uint8_t type;
    Bytes payload;
    bool operator==(const Frame& other) const
    {
        return type == other.type && payload == other.payload;
    }
};

// The bytes a machine would send for a list of (type, payload) records.
Bytes framedStream(fuzz::Input& in)
{
    Bytes stream;
    while (!in.empty()) {
        const std::uint8_t type = in.byte();
        const std::string payload = in.piece();
        const Bytes frame =
            PacketProcessor::buildPacket(type, Bytes(payload.begin(), payload.end()));
        stream.insert(stream.end(), frame.begin(), frame.end());
        // Some noise between frames, as a line that drops or adds bytes.
        if (in.flag()) {
            const std::string noise = in.bytes(in.byte() % 8);
            stream.insert(stream.end(), noise.begin(), noise.end());
        }
    }
    return stream;
}

// Takes every frame out of the buffer, checking each against the bytes it
// consumed.
void drain(ReceiveBuffer& buffer, std::vector<Frame>& frames)
{
    for (;;) {
        const Bytes before(buffer.data(), buffer.data() + buffer.size());
        std::uint8_t type = 0;
        Bytes payload;
        const ReceiveBuffer::Step step = buffer.next(type, payload);
        fuzz::require(buffer.size() <= before.size(), "a step added bytes");
        const std::size_t consumed = before.size() - buffer.size();
        fuzz::require(std::equal(buffer.data(), buffer.data() + buffer.size(),
                                 before.begin() + std::ptrdiff_t(consumed)),
                      "the bytes left are not the tail of the bytes held");
        if (step == ReceiveBuffer::Step::NeedMore)
            return; // junk in front of a magic may have gone
        fuzz::require(consumed > 0, "a step consumed nothing and would repeat forever");
        if (step != ReceiveBuffer::Step::Frame)
            continue;
        const Bytes rebuilt = PacketProcessor::buildPacket(type, payload);
        fuzz::require(consumed >= rebuilt.size() &&
                          std::equal(rebuilt.begin(), rebuilt.end(),
                                     before.begin() + std::ptrdiff_t(consumed - rebuilt.size())),
                      "a frame taken out is not the bytes it consumed");
        fuzz::require(PacketProcessor::verifyPacket(rebuilt), "a frame taken out fails the check");
        frames.push_back({type, std::move(payload)});
    }
}

std::vector<Frame> framesOf(const Bytes& stream, fuzz::Input& cuts)
{
    ReceiveBuffer buffer;
    std::vector<Frame> frames;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t read = cuts.empty() ? stream.size() - at : 1 + cuts.byte() % 64;
        const std::size_t taken = std::min(read, stream.size() - at);
        buffer.append(stream.data() + at, taken);
        at += taken;
        drain(buffer, frames);
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();

    fuzz::Input in(data, size);
    const bool framed = in.flag();
    // The read sizes come from the start of the input, so both forms share them.
    const std::string cutBytes = in.bytes(in.byte() % 16);
    const Bytes stream = framed ? framedStream(in) : [&] {
        const std::string raw = in.rest();
        return Bytes(raw.begin(), raw.end());
    }();

    fuzz::Input whole(nullptr, 0);
    const std::vector<Frame> reference = framesOf(stream, whole);
    fuzz::Input cuts(reinterpret_cast<const std::uint8_t*>(cutBytes.data()), cutBytes.size());
    fuzz::require(framesOf(stream, cuts) == reference, "read boundaries changed the frames");

    // The same stream through the parser and the state it feeds.
    CNCStateManager state;
    StateMachineManager parser(nullptr, &state);
    parser.setLogCallback([](LogLevel, const std::string&) {});
    std::size_t announced = 0;
    auto count = [&announced] { ++announced; };
    QObject::connect(&parser, &StateMachineManager::statusPacketReceived, count);
    QObject::connect(&parser, &StateMachineManager::diagnosePacketReceived, count);
    QObject::connect(&parser, &StateMachineManager::normalInfoReceived, count);
    QObject::connect(&parser, &StateMachineManager::fileDataReceived, count);
    QObject::connect(&parser, &StateMachineManager::loadInfoReceived, count);
    QObject::connect(&parser, &StateMachineManager::loadFinished, count);
    QObject::connect(&parser, &StateMachineManager::loadError, count);
    QObject::connect(&parser, &StateMachineManager::sigAlarmInfo, count);
    QObject::connect(&parser, &StateMachineManager::sigQueryInfo, count);
    parser.processData(stream);
    fuzz::require(announced == reference.size(), "the parser announced other frames than it took");
    return 0;
}
