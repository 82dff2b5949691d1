// Packing a 200 MB project staging folder: ZipUtil (QuaZip, deflate at
// zlib's default level) beside Info-ZIP's "zip -r -6" on the same folder.
// Its own main adds the comparison to the summary table.
#include "bench/support/RatioReporter.h"
#include "project/ZipUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Writes a folder of 50 files once, on first use, and times packing it in two ways into separate
// archives beside it. Both benchmarks check that the folder was written before they start, and
// both report the archive's size next to the throughput, so speed can be read together with
// compression. At the end main has the reporter compare the two by their benchmark names, which
// must match the registered functions.
constexpr qint64 kTotalBytes = 200LL * 1024 * 1024;
constexpr int kFiles = 50;

// Half text that compresses well (like project JSON and parameter files),
// half noise (like PNG thumbnails and packed scene data), in subfolders.
class StagingFolder
{
public:
    StagingFolder()
    {
        std::mt19937 random(7);
        // 209 715 200 bytes over 50 files gives exactly 4 194 304 bytes each, so the division
        // loses nothing.
        const qint64 each = kTotalBytes / kFiles;
        for (int i = 0; i < kFiles; ++i) {
            // Ten files go to each of five folders; as five is odd, each folder gets both text and
            // noise files.
            const QString folder = dir.path() + QStringLiteral("/staging/part%1").arg(i % 5);
            QDir().mkpath(folder);
            QByteArray data(int(each), '\0');
            if (i % 2 == 0) {
                for (qint64 at = 0; at < each;) {
                    const QByteArray line =
                        QByteArray("    \"depth\": ") + QByteArray::number(int(random() % 10000)) +
                        ", \"feed\": " + QByteArray::number(int(random() % 3000)) + ",\n";
                    // The last line is cut to the room left, so the copy never runs past the
                    // buffer and the file is filled exactly.
                    const qint64 n = qMin<qint64>(line.size(), each - at);
                    memcpy(data.data() + at, line.constData(), size_t(n));
                    at += n;
                }
            } else {
                for (char& byte : data)
                    byte = char(random() & 0xff);
            }
            QFile file(folder + QStringLiteral("/file%1.bin").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
                ok = false;
        }
    }
    // The archives are written next to this folder, not inside it, so packing never picks up an
    // archive.
    QString source() const { return dir.path() + "/staging"; }
    QString archive(const char* name) const { return dir.path() + "/" + name; }
    bool ok = true;

private:
    QTemporaryDir dir;
};

StagingFolder& staging()
{
    // Made on the first call, before either timing loop starts, and kept for both benchmarks.
    static StagingFolder folder;
    return folder;
}

void BM_ZipUtilCompressDir(benchmark::State& state)
{
    if (!staging().ok) {
        state.SkipWithError("could not write the staging folder");
        return;
    }
    const QString target = staging().archive("ziputil.bwk");
    for (auto _ : state) {
        const ZipUtil::CompressResult result =
            ZipUtil::compressDirWithError(staging().source(), target);
        if (!result.success)
            state.SkipWithError(result.errorMessage.toStdString().c_str());
    }
    // Throughput counts the bytes read from the folder, not the size of the archive.
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
    state.counters["archive_MB"] = double(QFile(target).size()) / (1024 * 1024);
}

void BM_InfoZipLevel6(benchmark::State& state)
{
    if (!staging().ok) {
        state.SkipWithError("could not write the staging folder");
        return;
    }
    const QString target = staging().archive("infozip.zip");
    for (auto _ : state) {
        // zip updates an archive that already exists, so the old one is removed to make each
        // iteration pack from nothing.
        QFile::remove(target);
        QProcess zip;
        // Running inside the folder lets "." name the input, which keeps the entries' paths
        // relative to it.
        zip.setWorkingDirectory(staging().source());
        zip.start("zip", {"-r", "-6", "-q", target, "."});
        // A zip that cannot be started also ends up here, since the wait then returns false.
        if (!zip.waitForFinished(-1) || zip.exitStatus() != QProcess::NormalExit ||
            zip.exitCode() != 0)
            state.SkipWithError("zip failed (is Info-ZIP installed?)");
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
    state.counters["archive_MB"] = double(QFile(target).size()) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_ZipUtilCompressDir)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The packing happens in a child process, whose work this process's own CPU time would not show,
// hence the wall clock.
BENCHMARK(BM_InfoZipLevel6)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The row of the run's summary table.
    reporter.summarize("200 MB staging folder packed vs Info-ZIP zip -r -6",
                       "BM_ZipUtilCompressDir", "BM_InfoZipLevel6");
    benchmark::Shutdown();
    return 0;
}
