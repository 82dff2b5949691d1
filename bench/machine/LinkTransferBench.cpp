// 50 MB uploaded through the block transfer engine over loopback TCP in
// "wifiMode" (the Wi-Fi stream against the fake machine), beside a plain
// socket copy of the same bytes; compare the bytes/second columns.
#include "bench/support/RatioReporter.h"
#include "machine/transport/WIFIStream.h"
#include "machine/transport/XMODEM.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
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

void BM_EngineUploadOverLoopback(benchmark::State& state)
{
    ensureApplication();
    const std::string& data = payload();
    const std::string md5 = fakemachine::md5Hex(fakemachine::Bytes(data.begin(), data.end()));
    for (auto _ : state) {
        state.PauseTiming();
        fakemachine::FakeMachine machine;
        machine.setLifetimeMs(600000);
        if (!machine.startTcp()) {
            state.SkipWithError("fake machine did not start");
            return;
        }
        WIFIStream stream;
        stream.open("127.0.0.1:" + std::to_string(machine.port()));
        std::istringstream input(data);
        state.ResumeTiming();

        stream.send(fakemachine::encodeFrame(0xB0, std::string("upload /sd/gcodes/bench.nc")));
        stream.pauseOtherOperations();
        XMODEM engine([&](size_t n, double t) { return stream.threadSafeGetc(n, t); },
                      [&](XMODEM::Bytes& b) { stream.threadSafePutc(b); }, "wifiMode", 26);
        const int result = engine.send(input, md5, 10, 3.0, false, {});
        stream.resumeOtherOperations();
        if (result != 6)
            state.SkipWithError("upload did not succeed");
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
    reporter.summarize("50 MB block upload over loopback vs a plain socket copy",
                       "BM_EngineUploadOverLoopback", "BM_PlainSocketCopyOverLoopback");
    benchmark::Shutdown();
    return 0;
}
