// A 100 MB stream of status frames, read in 64 KiB pieces the way the
// input/output thread hands them over: cutting frames alone, and the whole
// receive path down to the committed machine state. No peer: no open
// library reads the controller's framing and status reports, and a copy or
// checksum of the stream would not do the same work.
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/PacketProcessor.h"
#include "machine/protocol/ReceiveBuffer.h"
#include "machine/protocol/StateMachineManager.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t kStreamBytes = 100u * 1000u * 1000u;
constexpr size_t kChunk = 64 * 1024;

// Built on the first call and shared by both benchmarks. Whole frames are appended until the
// target is reached, so the stream ends on a frame boundary and may run slightly past 100 MB; the
// extra 512 bytes reserved leave room for that last frame.
const std::vector<uint8_t>& statusStream()
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> bytes;
        bytes.reserve(kStreamBytes + 512);
        char report[256];
        for (unsigned i = 0; bytes.size() < kStreamBytes; ++i) {
            const double x = (i % 4000) * 0.0125, y = -((i * 7) % 3000) * 0.01;
            // P carries the frame's index, so no two reports are alike, while S cycles from 11900
            // to 12099.
            const int length = std::snprintf(
                report, sizeof report,
                "<Run|MPos:%.3f,%.3f,-3.250,0.000|WPos:%.3f,%.3f,-1.250,0.000|F:1200,1200,100"
                "|S:%u,12000,100,0,35.5|T:3,12.5|C:1,8,0,1|P:%u,0,0|L:0,1,0,0,100|OTA:1,2>",
                x, y, x - 10, y + 5, 11900 + i % 200, i);
            // snprintf's result leaves out the terminating zero, so the payload holds the text
            // alone.
            const std::vector<uint8_t> payload(report, report + length);
            const auto frame = PacketProcessor::buildPacket(PacketProcessor::StatusReport, payload);
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        return bytes;
    }();
    return stream;
}

// Both figures cover all iterations: kIsRate divides the counter by the elapsed time, and 1e6
// makes it decimal megabytes. Callers pass the stream's real size, not the nominal 100 MB.
void reportRate(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * bytes) / 1e6, benchmark::Counter::kIsRate);
}

void BM_CutStatusFrames(benchmark::State& state)
{
    // Fetched before the loop so that building the stream is not timed.
    const auto& stream = statusStream();
    size_t frames = 0;
    for (auto _ : state) {
        // A new buffer for each pass, so nothing grown or left over in one iteration helps the
        // next.
        ReceiveBuffer buffer;
        uint8_t type = 0;
        std::vector<uint8_t> payload;
        for (size_t at = 0; at < stream.size(); at += kChunk) {
            buffer.append(stream.data() + at, std::min(kChunk, stream.size() - at));
            // A piece usually ends inside a frame. All complete frames are taken first; at
            // NeedMore the cut-off remainder waits for the next append to finish it.
            while (buffer.next(type, payload) != ReceiveBuffer::Step::NeedMore)
                ++frames;
            // Done once per piece, after the frames are drained, rather than after each frame.
            buffer.compact();
        }
        benchmark::DoNotOptimize(frames);
    }
    reportRate(state, stream.size());
}
BENCHMARK(BM_CutStatusFrames)->Unit(benchmark::kMillisecond);

void BM_ParseStatusStream(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // statics keep that to a single application object.
    static int argc = 1;
    static char name[] = "bench_machine";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const auto& stream = statusStream();
    // Declared before the parser that is given its address, so it is destroyed after it.
    CNCStateManager machineState;
    StateMachineManager parser(nullptr, &machineState);
    parser.setLogCallback([](LogLevel, const std::string&) {});
    // One parser serves all passes. That works because the stream ends with a complete frame, so
    // the next pass begins at a frame start.
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kChunk)
            parser.processData(stream.data() + at, std::min(kChunk, stream.size() - at));
    }
    // Every report says Run, so any other state means the reports were not taken in and the rate
    // would describe discarded bytes.
    if (machineState.getCurrentState() != CNCState::Run)
        state.SkipWithError("the stream did not reach the machine state");
    reportRate(state, stream.size());
}
BENCHMARK(BM_ParseStatusStream)->Unit(benchmark::kMillisecond);

} // namespace
