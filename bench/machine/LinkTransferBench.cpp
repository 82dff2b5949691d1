// 50 MB uploaded through the block transfer engine over loopback TCP in
// "wifiMode" (the Wi-Fi stream against the fake machine), beside a plain
// socket copy of the same bytes; compare the bytes/second columns. The
// engine sends each 8 KiB block when the machine asks for it and waits for
// the next request, so its side of the copy row is the whole exchange with
// the machine, the copy's a one-way stream of 8 KiB writes that waits for
// no answer. A bare client answers the same fake's requests block by block
// on a blocking socket, with no stream, thread or retry between: its time
// is the exchange and the machine's own work, and the engine's processor
// time beyond the client's is ours. The engine
// runs its exchange where the program runs it (on the stream's socket
// thread); beside it the same engine driven from another thread, as a
// stream without a thread of its own drives it, shows what the two
// hand-overs per block between threads cost.
#include "bench/support/RatioReporter.h"
#include "machine/protocol/PacketProcessor.h"
#include "machine/transport/WIFIStream.h"
#include "machine/transport/XMODEM.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr size_t kBytes = 50u * 1000u * 1000u;

const std::string& payload()
{
    static const std::string bytes = [] {
        std::string b(kBytes, '\0');
        uint32_t x = 12345;
        for (char& c : b) {
            x = x * 1664525u + 1013904223u;
            c = char(x >> 24);
        }
        return b;
    }();
    return bytes;
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_machine_link";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

const std::string& payloadMd5()
{
    static const std::string md5 =
        fakemachine::md5Hex(fakemachine::Bytes(payload().begin(), payload().end()));
    return md5;
}

double processCpuSeconds()
{
    timespec spent{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) * 1e-9;
}

// Processor time of one timed upload: the whole process's and the fake
// machine's serving thread's. The rest of the process is the uploading
// side (the program's threads, or the bare client).
struct CpuSplit
{
    double process = 0.0, machine = 0.0;
    double uploader() const { return process - machine; }
};
std::map<std::string, CpuSplit> g_cpu;

class CpuClock
{
public:
    explicit CpuClock(fakemachine::FakeMachine& machine)
        : m_machine(machine), m_process(processCpuSeconds()), m_served(machine.serveCpuSeconds())
    {
    }
    void stopInto(const char* name)
    {
        g_cpu[name] = {processCpuSeconds() - m_process, m_machine.serveCpuSeconds() - m_served};
    }

private:
    fakemachine::FakeMachine& m_machine;
    double m_process, m_served;
};

// The fake machine on loopback for one run; the run is skipped when it
// does not start.
bool listening(fakemachine::FakeMachine& machine, benchmark::State& state)
{
    machine.setLifetimeMs(600000);
    if (machine.startTcp())
        return true;
    state.SkipWithError("fake machine did not start");
    return false;
}

// One upload of the payload through the engine; `onSocketThread` runs the
// exchange where the program runs it, otherwise on the calling thread.
void engineUpload(benchmark::State& state, bool onSocketThread, const char* name)
{
    ensureApplication();
    const std::string& data = payload();
    const std::string& md5 = payloadMd5();
    for (auto _ : state) {
        state.PauseTiming();
        fakemachine::FakeMachine machine;
        if (!listening(machine, state))
            return;
        WIFIStream stream;
        stream.open("127.0.0.1:" + std::to_string(machine.port()));
        std::istringstream input(data);
        state.ResumeTiming();
        CpuClock cpu(machine);

        stream.send(fakemachine::encodeFrame(0xB0, std::string("upload /sd/gcodes/bench.nc")));
        stream.pauseOtherOperations();
        XMODEM engine([&](size_t n, double t) { return stream.threadSafeGetc(n, t); },
                      [&](XMODEM::Bytes& b) { stream.threadSafePutc(b); }, "wifiMode", 26);
        int result = 0;
        const auto exchange = [&] { result = engine.send(input, md5, 10, 3.0, false, {}); };
        if (onSocketThread)
            stream.runTransfer(exchange);
        else
            exchange();
        stream.resumeOtherOperations();
        cpu.stopInto(name);
        if (result != 6)
            state.SkipWithError("upload did not succeed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_EngineUploadOverLoopback(benchmark::State& state)
{
    engineUpload(state, true, "engine");
}

void BM_EngineUploadHandedAcrossThreads(benchmark::State& state)
{
    engineUpload(state, false, "handed");
}

int connectTo(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return fd;
}

bool writeFrame(int fd, uint8_t type, const PacketProcessor::Bytes& payload)
{
    const PacketProcessor::Bytes frame = PacketProcessor::buildPacket(type, payload);
    size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::write(fd, frame.data() + sent, frame.size() - sent);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

bool readExactly(int fd, uint8_t* into, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// The next frame from the machine: its type and the first four payload
// bytes (a block request's number), on a link that drops nothing.
bool readFrame(int fd, uint8_t& type, int32_t& number)
{
    uint8_t head[4];
    if (!readExactly(fd, head, sizeof head) || head[0] != PacketProcessor::kMagic0)
        return false;
    std::vector<uint8_t> rest(size_t(head[2] << 8 | head[3]) + 2);
    if (rest.size() < 3 || !readExactly(fd, rest.data(), rest.size()))
        return false;
    type = rest[0];
    number = rest.size() >= 9 ? fakemachine::readBe32(rest, 1) : 0;
    return true;
}

// The same upload as the engine's, with nothing between the socket and
// the exchange: the time the protocol itself takes against this machine.
bool bareUpload(uint16_t port, const std::string& data, const std::string& md5)
{
    enum : uint8_t { Command = 0xB0, Md5 = 0xB1, View = 0xB2, Data = 0xB3, End = 0xB4 };
    constexpr size_t kBlock = 8192;
    const int fd = connectTo(port);
    if (fd < 0)
        return false;
    const std::string command = "upload /sd/gcodes/floor.nc";
    const int32_t blocks = int32_t((data.size() + kBlock - 1) / kBlock);
    bool ok = writeFrame(fd, Command, {command.begin(), command.end()}) &&
              writeFrame(fd, Md5, {md5.begin(), md5.end()});
    bool done = false;
    while (ok && !done) {
        uint8_t type = 0;
        int32_t seq = 0;
        ok = readFrame(fd, type, seq);
        if (!ok)
            break;
        if (type == View) {
            PacketProcessor::Bytes summary = fakemachine::be32(blocks);
            summary.push_back(uint8_t(kBlock >> 8));
            summary.push_back(uint8_t(kBlock & 0xFF));
            ok = writeFrame(fd, View, summary);
        } else if (type == Data && seq >= 1 && seq <= blocks) {
            const size_t at = size_t(seq - 1) * kBlock;
            PacketProcessor::Bytes block = fakemachine::be32(seq);
            block.insert(block.end(), data.begin() + long(at),
                         data.begin() + long(std::min(data.size(), at + kBlock)));
            ok = writeFrame(fd, Data, block);
        } else if (type == Data) {
            ok = writeFrame(fd, End, {});
        } else {
            done = type == End;
            ok = done;
        }
    }
    ::close(fd);
    return ok;
}

void BM_BareClientOverLoopback(benchmark::State& state)
{
    payloadMd5(); // made before the clock runs
    for (auto _ : state) {
        state.PauseTiming();
        fakemachine::FakeMachine machine;
        if (!listening(machine, state))
            return;
        state.ResumeTiming();
        CpuClock cpu(machine);
        if (!bareUpload(uint16_t(machine.port()), payload(), payloadMd5()))
            state.SkipWithError("bare upload did not succeed");
        cpu.stopInto("bare");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_PlainSocketCopyOverLoopback(benchmark::State& state)
{
    const std::string& data = payload();
    for (auto _ : state) {
        state.PauseTiming();
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(server, 1);
        ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const int peer = ::accept(server, nullptr, nullptr);
        state.ResumeTiming();

        std::thread reader([peer] {
            std::vector<char> buffer(1 << 16);
            size_t total = 0;
            while (total < kBytes) {
                const ssize_t n = ::read(peer, buffer.data(), buffer.size());
                if (n <= 0)
                    break;
                total += size_t(n);
            }
        });
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n =
                ::write(client, data.data() + sent, std::min<size_t>(8192, data.size() - sent));
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        reader.join();

        state.PauseTiming();
        ::close(client);
        ::close(peer);
        ::close(server);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

} // namespace

BENCHMARK(BM_EngineUploadOverLoopback)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineUploadHandedAcrossThreads)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareClientOverLoopback)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSocketCopyOverLoopback)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The row of the run's summary table.
    reporter.summarize("50 MB upload over loopback: the program's block engine (each 8 KiB block "
                       "sent when the fake machine asks for it) vs a plain socket copy (8 KiB "
                       "writes, no answer awaited)",
                       "BM_EngineUploadOverLoopback", "BM_PlainSocketCopyOverLoopback");
    const auto& ms = reporter.milliseconds;
    const auto engine = ms.find("BM_EngineUploadOverLoopback");
    const auto floor = ms.find("BM_BareClientOverLoopback");
    const auto copy = ms.find("BM_PlainSocketCopyOverLoopback");
    const auto handed = ms.find("BM_EngineUploadHandedAcrossThreads");
    if (engine != ms.end() && floor != ms.end() && copy != ms.end())
        // Two wall times of one run each: their difference swings below
        // zero on a busy machine, so the program's own part is its measured
        // processor time below, never engine less floor.
        std::printf("50 MB upload: engine %.0f ms, a bare client answering the machine's block "
                    "requests on a blocking socket %.0f ms; plain copy %.1f ms\n",
                    engine->second, floor->second, copy->second);
    // Where the time goes: the processor time of each side, and the rest of
    // the wall time, in which each side waits for the other (the exchange
    // stops after every block until the machine asks for the next).
    for (const char* side : {"engine", "bare"}) {
        const auto split = g_cpu.find(side);
        const auto wall = ms.find(std::string(side) == "engine" ? "BM_EngineUploadOverLoopback"
                                                                : "BM_BareClientOverLoopback");
        if (split == g_cpu.end() || wall == ms.end())
            continue;
        const double uploader = split->second.uploader() * 1e3;
        const double machine = split->second.machine * 1e3;
        std::printf("%s: %.0f ms; processor time: %s %.0f ms, the fake machine %.0f ms\n",
                    std::string(side) == "engine" ? "the program's upload" : "the bare client's",
                    wall->second, std::string(side) == "engine" ? "the program" : "the client",
                    uploader, machine);
    }
    const auto ours = g_cpu.find("engine"), bare = g_cpu.find("bare");
    if (ours != g_cpu.end() && bare != g_cpu.end())
        addSummaryRow("50 MB block upload, processor time: the program's engine on its stream "
                      "vs a bare client answering the same block requests on a blocking socket",
                      ours->second.uploader() * 1e3, bare->second.uploader() * 1e3,
                      timedOneAfterTheOther(1) + ", processor time",
                      timedOneAfterTheOther(1) + ", processor time");
    // What the hand-overs cost, as the ratio of the two measured wall
    // times: their difference, like engine less floor above, swings below
    // zero on a busy machine.
    if (engine != ms.end() && handed != ms.end() && engine->second > 0.0)
        std::printf("the same engine driven from another thread: %.0f ms, %.2f x its time on "
                    "the stream's socket thread\n",
                    handed->second, handed->second / engine->second);
    benchmark::Shutdown();
    return 0;
}
