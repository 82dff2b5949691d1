// ThumbnailBlockProcessor::ProcessFile on a 500 MB job: one whose block is
// already normal (only the tail is read) and one whose block needs a
// rewrite (the whole file is streamed into a new one, which is on the disk
// before it replaces the old), beside cp of the same file, and beside cp
// followed by the same flushes for the rewrite. Each iteration first makes the file new to the
// normaliser's cache (a new modification time) and, for the rewrite, puts the long block lines
// back; that set-up is outside the timing.
#include "bench/support/RatioReporter.h"
#include "ui/device/storage/ThumbnailBlockProcessor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kJobBytes = 500LL * 1024 * 1024;

QByteArray block(bool normal)
{
    QByteArray lines;
    const QByteArray payload(4000, 'Q');
    if (normal) {
        for (int at = 0; at < payload.size(); at += 100)
            lines += ";" + payload.mid(at, 100) + "\n";
    } else {
        lines = ";" + payload + "\n";
    }
    return ";(thumbnail_image_begin)\n" + lines + ";(thumbnail_image_end)\n";
}

struct Jobs
{
    QTemporaryDir dir;
    QString normal, rewrite, copy;
    qint64 bodySize = 0;

    Jobs()
    {
        normal = dir.filePath("normal.nc");
        rewrite = dir.filePath("rewrite.nc");
        copy = dir.filePath("copy.nc");
        QFile file(normal);
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray line = "G1 X123.456 Y654.321 Z-1.250 F1200\n";
        QByteArray chunk;
        while (chunk.size() < (1 << 20))
            chunk += line;
        while (bodySize + chunk.size() <= kJobBytes) {
            file.write(chunk);
            bodySize += chunk.size();
        }
        file.write(block(true));
        file.close();
        QFile::copy(normal, rewrite);
        restoreLongLines();
        // Both sides start from files already on the disk: a copy made just
        // before would otherwise make the first timed run wait for its
        // write-back.
        ::sync();
    }
    void restoreLongLines() const
    {
        QFile file(rewrite);
        if (file.open(QIODevice::ReadWrite) && file.resize(bodySize) && file.seek(bodySize))
            file.write(block(false));
    }
};

Jobs& jobs()
{
    static Jobs instance;
    return instance;
}

void touch(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(1),
                         QFileDevice::FileModificationTime);
}

// Each loop stops at its first failure: a timing call after the error
// would abort the whole program.
void BM_ProcessFileNormalBlock(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        touch(jobs().normal);
        state.ResumeTiming();
        if (!ThumbnailBlockProcessor::ProcessFile(jobs().normal)) {
            state.SkipWithError("ProcessFile failed");
            break;
        }
    }
}

void BM_ProcessFileRewrite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        jobs().restoreLongLines();
        state.ResumeTiming();
        if (!ThumbnailBlockProcessor::ProcessFile(jobs().rewrite)) {
            state.SkipWithError("ProcessFile failed");
            break;
        }
    }
}

void BM_CpSameFile(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(jobs().copy);
        state.ResumeTiming();
        if (QProcess::execute("cp", {jobs().normal, jobs().copy}) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
}

// Flushes `path` (a file, or with O_DIRECTORY a folder) to the disk.
bool flushToDisk(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// The rewrite replaces the job with a new file that is on the disk before
// the old one goes (the new file flushed, renamed over the old, the folder
// flushed): cp of the same file to a new name, replacing a copy made
// before, with the same flushes, does the same work.
void BM_CpSameFileSynced(benchmark::State& state)
{
    const QString fresh = jobs().copy + ".new";
    for (auto _ : state) {
        state.PauseTiming();
        const bool placed = QFile::exists(jobs().copy) || QFile::copy(jobs().normal, jobs().copy);
        QFile::remove(fresh);
        ::sync();
        state.ResumeTiming();
        if (!placed || QProcess::execute("cp", {jobs().normal, fresh}) != 0 ||
            !flushToDisk(fresh, 0) ||
            ::rename(QFile::encodeName(fresh).constData(),
                     QFile::encodeName(jobs().copy).constData()) != 0 ||
            !flushToDisk(jobs().dir.path(), O_DIRECTORY)) {
            state.SkipWithError("cp, its flush or its rename failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_ProcessFileNormalBlock)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProcessFileRewrite)->Unit(benchmark::kMillisecond)->Iterations(3);
// Ten copies, as many as the normal block's runs beside it.
BENCHMARK(BM_CpSameFile)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CpSameFileSynced)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double normal = reporter.timeOf("BM_ProcessFileNormalBlock");
    const double rewrite = reporter.timeOf("BM_ProcessFileRewrite");
    const double cp = reporter.timeOf("BM_CpSameFile");
    const double synced = reporter.timeOf("BM_CpSameFileSynced");
    if (normal > 0.0 && rewrite > 0.0 && cp > 0.0 && synced > 0.0)
        std::printf("500 MB job: normal block %.3f ms (ratio to cp %.4f); rewrite %.1f ms, ratio "
                    "%.2f to cp (%.1f ms) and %.2f to cp replacing a copy, flushed (%.1f ms)\n",
                    normal, normal / cp, rewrite, rewrite / cp, cp, rewrite / synced, synced);
    // The rows of the run's summary table.
    reporter.summarize("500 MB job, normal block vs cp of the file", "BM_ProcessFileNormalBlock",
                       "BM_CpSameFile");
    reporter.summarize("500 MB job, rewrite vs cp replacing a copy, flushed",
                       "BM_ProcessFileRewrite", "BM_CpSameFileSynced");
    benchmark::Shutdown();
    return 0;
}
