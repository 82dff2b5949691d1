// Unpacking a 200 MiB layer archive (100 Gerber files of 2 MiB, deflated):
// extractPcbArchive, with its checks and its one 64 KiB buffer per entry,
// beside Info-ZIP's "unzip" on the same archive. Prints both times and
// their ratio after the runs.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "pcb/services/source/PCBArchiveExtraction.h"
#include "project/ZipUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

// Builds one archive of generated text files in a temporary folder the first time a benchmark asks
// for it, then unpacks that same file in two ways, each into its own target folder. Each benchmark
// hands its extraction as a lambda to one shared timing loop, which leaves the mean seconds in a
// file-level variable. The program's main reads both means once the benchmarks have run. A side
// that failed or was filtered out leaves its mean at zero, and the ratio is then not printed.
constexpr qint64 kFileBytes = 2LL * 1024 * 1024;
constexpr int kFiles = 100;

// Gerber-like text: coordinates that vary, as a board's tracks do.
class LayerArchive
{
public:
    LayerArchive()
    {
        // The fixed seed draws the same coordinates on each run, so separate runs time the same
        // data.
        std::mt19937 random(11);
        const QString staging = dir.path() + QStringLiteral("/staging");
        QDir().mkpath(staging + QStringLiteral("/gerbers"));
        for (int i = 0; i < kFiles; ++i) {
            QByteArray data = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.25*%\nD10*\n";
            while (data.size() < kFileBytes)
                data += "X" + QByteArray::number(int(random() % 100000000)) + "Y" +
                        QByteArray::number(int(random() % 80000000)) + "D01*\n";
            // The loop stops on the first line that reaches 2 MiB; cutting the excess gives
            // exactly 2 097 152 bytes, the size the throughput figure counts on.
            data.truncate(int(kFileBytes));
            QFile file(staging + QStringLiteral("/gerbers/layer%1.gbr").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
                ok = false;
        }
        // A failed write short-circuits the packing, and ok then makes both benchmarks skip with
        // an error.
        ok = ok && ZipUtil::compressDir(staging, path());
        QDir(staging).removeRecursively();
    }
    QString path() const { return dir.path() + QStringLiteral("/board.zip"); }
    QString target(const char* name) const { return dir.path() + QStringLiteral("/") + name; }
    bool ok = true;

private:
    QTemporaryDir dir;
};

LayerArchive& archive()
{
    // Built on the first call, which both benchmarks make before their timing loop, so generating
    // and packing stay out of the measured time.
    static LayerArchive made;
    return made;
}

// Mean wall time per run of each side, for the ratio printed at the end.
double g_ourSeconds = 0.0;
double g_unzipSeconds = 0.0;

template <typename Run> void timed(benchmark::State& state, double& mean, Run run)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Leaving here keeps the mean unset, so a failed side yields no ratio.
        if (!run()) {
            state.SkipWithError("extraction failed");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    mean = state.iterations() ? total / double(state.iterations()) : 0.0;
    // Counts unpacked bytes: 100 files of 2 MiB are 209 715 200 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * kFileBytes * kFiles);
}

void BM_ExtractPcbArchive(benchmark::State& state)
{
    if (!archive().ok) {
        state.SkipWithError("could not write the archive");
        return;
    }
    const QString target = archive().target("ours");
    timed(state, g_ourSeconds, [&target] {
        // Clearing the previous run's folder falls within the measured time here, as it does on
        // the unzip side.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QList<ExtractedPcbEntry> entries;
        QString error;
        QStringList text;
        return extractPcbArchive(archive().path(), target, entries, error, text) &&
               entries.size() == kFiles;
    });
}

void BM_InfoZipUnzip(benchmark::State& state)
{
    if (!archive().ok) {
        state.SkipWithError("could not write the archive");
        return;
    }
    const QString target = archive().target("unzip");
    timed(state, g_unzipSeconds, [&target] {
        QDir(target).removeRecursively();
        QProcess unzip;
        // With -o unzip overwrites without asking; a prompt would block the wait below, which has
        // no time limit.
        unzip.start("unzip", {"-q", "-o", archive().path(), "-d", target});
        return unzip.waitForFinished(-1) && unzip.exitStatus() == QProcess::NormalExit &&
               unzip.exitCode() == 0;
    });
}

} // namespace

BENCHMARK(BM_ExtractPcbArchive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InfoZipUnzip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    // Guards the division as well as the message: both means must be positive.
    if (g_ourSeconds > 0.0 && g_unzipSeconds > 0.0)
        std::printf("extractPcbArchive %.1f ms, unzip %.1f ms, ratio %.2f\n", g_ourSeconds * 1e3,
                    g_unzipSeconds * 1e3, g_ourSeconds / g_unzipSeconds);
    addSummaryRow("layer archive extraction vs Info-ZIP unzip", g_ourSeconds * 1e3,
                  g_unzipSeconds * 1e3, timedOneAfterTheOther(3), timedOneAfterTheOther(3));
    return 0;
}
