// The daily log's handler beside spdlog's multi-threaded file sink: eight
// threads each log 2 000 messages per iteration. Both write and flush every
// message to a file (spdlog is told to flush on every level, as the handler
// always does), so the comparison is of the locking and formatting around
// the same file writes. Its own main prints messages per second of each and
// the ratio.

#include "base/AppLog.h"
#include "bench/support/RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kMessagesPerThread = 2000;
constexpr double kMessagesPerIteration = double(kThreads) * kMessagesPerThread;

// scripts/bench-run turns every debug message off (QT_LOGGING_RULES), and
// a rule of the environment outranks any the program sets; Qt would then
// drop each message before the handler saw it while spdlog still wrote
// its own, and the row would time nothing against a file write. A filter
// has the last word on each category: the messages this benchmark writes
// always reach the handler.
QLoggingCategory::CategoryFilter g_rulesFilter = nullptr;

void keepDebugMessages(QLoggingCategory* category)
{
    if (g_rulesFilter)
        g_rulesFilter(category);
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}

template <typename LogOne> void logFromThreads(const LogOne& logOne)
{
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &logOne] {
            for (int i = 0; i < kMessagesPerThread; ++i)
                logOne(t, i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

void BM_AppLogHandler(benchmark::State& state)
{
    logSysInit();
    if (AppLog::currentFile().isEmpty()) {
        state.SkipWithError("the log did not open");
        return;
    }
    if (!QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        state.SkipWithError("debug messages are turned off: the handler would see none");
        return;
    }
    for (auto _ : state)
        logFromThreads([](int t, int i) { QMessageLogger().debug("thread %d message %d", t, i); });
    AppLog::shutdown();
    state.counters["messages/s"] =
        benchmark::Counter(kMessagesPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SpdlogFileSink(benchmark::State& state)
{
    const QString path = QDir::temp().filePath("brenwick-bench-spdlog.txt");
    auto logger = spdlog::basic_logger_mt("bench", path.toStdString(), true);
    logger->flush_on(spdlog::level::trace);
    for (auto _ : state)
        logFromThreads([&logger](int t, int i) { logger->info("thread {} message {}", t, i); });
    spdlog::drop("bench");
    QFile::remove(path);
    state.counters["messages/s"] =
        benchmark::Counter(kMessagesPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_AppLogHandler)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpdlogFileSink)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The log lives in the application data folder: a private one here.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BrenwickLogBench"));
    g_rulesFilter = QLoggingCategory::installFilter(keepDebugMessages);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_AppLogHandler");
    const auto theirs = reporter.times.find("BM_SpdlogFileSink");
    if (ours != reporter.times.end() && theirs != reporter.times.end() && ours->second > 0.0) {
        // Times are milliseconds per iteration of kMessagesPerIteration messages.
        const double oursRate = kMessagesPerIteration / (ours->second / 1000.0);
        const double theirsRate = kMessagesPerIteration / (theirs->second / 1000.0);
        std::printf("log handler %.0f messages/s, spdlog file sink %.0f messages/s, ratio "
                    "handler / spdlog %.3f\n",
                    oursRate, theirsRate, oursRate / theirsRate);
    }
    // The rows of the run's summary table.
    reporter.summarize("log handler vs spdlog file sink", "BM_AppLogHandler", "BM_SpdlogFileSink");
    benchmark::Shutdown();
    return 0;
}
