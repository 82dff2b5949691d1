// MD5 of a 200 MB file: the transfer manager's hashing (1 MiB reads, the
// thread offering the processor after each) beside the system's md5sum on the same file; compare
// the bytes/second columns (wall time: md5sum works in a child process).
#include "bench/support/RatioReporter.h"
#include "machine/transfer/FileTransferManager.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Decimal megabytes, not a multiple of the 1 MiB pieces written below: 190 whole pieces make
// 199,229,440 bytes, and a last one of 770,560 completes the file.
constexpr qint64 kBytes = 200ll * 1000 * 1000;

// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these are
// statics rather than locals. An application that already exists is left in place, since Qt allows
// only one.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_file_md5";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The file is written once per run and removed at exit.
const QString& sampleFile()
{
    // Constructed before the path whose initializer uses it, and static so that the directory
    // outlasts every benchmark that reads the file.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("sample.bin");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        QByteArray piece(1 << 20, Qt::Uninitialized);
        // A fixed seed gives the same file on every run, so timings from different runs cover the
        // same bytes.
        uint32_t x = 12345;
        for (qint64 written = 0; written < kBytes; written += piece.size()) {
            for (char& c : piece) {
                x = x * 1664525u + 1013904223u;
                // The top byte is taken because the low bits of a generator that wraps at a power
                // of two repeat after very few steps.
                c = char(x >> 24);
            }
            // The loop counts whole pieces, so the last write is cut to what is left and the file
            // ends at exactly kBytes.
            out.write(piece.constData(), std::min<qint64>(piece.size(), kBytes - written));
        }
        return file;
    }();
    return path;
}

// Returns the 32 hex digits that md5sum prints ahead of the file name, or an empty string when the
// process does not start, exceeds two minutes or exits with an error.
QString md5sumOf(const QString& path)
{
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {path});
    if (!md5sum.waitForFinished(120000) || md5sum.exitCode() != 0)
        return {};
    return QString::fromLatin1(md5sum.readAllStandardOutput().left(32));
}

void BM_CalculateFileMD5(benchmark::State& state)
{
    ensureApplication();
    const QString& path = sampleFile();
    FileTransferManager manager;
    QString digest;
    for (auto _ : state) {
        digest = manager.calculateFileMD5(path);
        benchmark::DoNotOptimize(digest);
    }
    // Compared after the loop, so the reference run of md5sum stays out of the measured time.
    if (digest != md5sumOf(path))
        state.SkipWithError("the digest differs from md5sum's");
    state.SetBytesProcessed(state.iterations() * kBytes);
}
// Wall time is needed for the comparison: the processor time md5sum spends in its child process
// would not show up in this process's own.
BENCHMARK(BM_CalculateFileMD5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Md5sum(benchmark::State& state)
{
    ensureApplication();
    const QString& path = sampleFile();
    for (auto _ : state) {
        // Starting the process and collecting its output are inside the timed span, as part of
        // what using md5sum costs.
        const QString digest = md5sumOf(path);
        if (digest.size() != 32) {
            state.SkipWithError("md5sum did not run");
            // SkipWithError only marks the run as failed; a range-for loop over the state has to
            // be left explicitly.
            break;
        }
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Takes the flags it knows out of argv, so whatever remains is what the next check rejects.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The row of the run's summary table.
    reporter.summarize("MD5 of a 200 MB file vs md5sum", "BM_CalculateFileMD5", "BM_Md5sum");
    benchmark::Shutdown();
    return 0;
}
