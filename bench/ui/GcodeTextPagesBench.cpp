// Fetching page 1 and page 10 000 of a 10 M-line job through the text
// panel's page reader (the line index it builds while counting), beside
// `sed -n` printing the same lines from the same file in the same run. Its
// own main prints both times and their ratio for each page.
#include "bench/support/BenchConsole.h"
#include "bench/support/BenchSummary.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Reads the first and the last page of a large generated job, once through the panel's
// readFileLines and once by starting sed. The job file and the panel are function-level statics
// made on first use, and the benchmarks touch them before their loops so that neither is timed.
// TimesReporter keeps each result under its name and page, and main pairs them up from there.
constexpr int kLines = 10000000;
constexpr int kPage = 1000;

QTemporaryDir& folder()
{
    // The directory and the job file in it are removed when this static is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

QString jobPath()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("job.nc"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block;
        // Each line is 30 bytes, so a block of 100 000 lines is 3 MB and the file 300 MB. Writing
        // whole blocks means kLines must stay a multiple of 100 000, or the file comes out short.
        for (int k = 0; k < 100000; ++k)
            block += "G1 X12.345 Y67.89 Z-1.5 F1200\n";
        for (int i = 0; i < kLines / 100000; ++i)
            out.write(block);
        return file;
    }();
    return path;
}

DisplayGCodeMDIWdg& panel()
{
    static std::unique_ptr<DisplayGCodeMDIWdg> widget = [] {
        auto made = std::make_unique<DisplayGCodeMDIWdg>();
        // Loading the job happens once, at the first call, and so stays outside the measured
        // reads. The widget needs the QApplication that main creates first.
        made->setGCodeTextFromFile(jobPath());
        return made;
    }();
    return *widget;
}

void BM_PanelPageRead(benchmark::State& state)
{
    // The reader counts lines from zero and includes the last one: page 1 is 0 to 999, page 10 000
    // is 9 999 000 to 9 999 999.
    const int first = (static_cast<int>(state.range(0)) - 1) * kPage;
    DisplayGCodeMDIWdg& widget = panel();
    for (auto _ : state) {
        const QStringList lines = widget.readFileLines(jobPath(), first, first + kPage - 1);
        if (lines.size() != kPage)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(lines);
    }
}

void BM_SedPageRead(benchmark::State& state)
{
    const int first = (static_cast<int>(state.range(0)) - 1) * kPage + 1;
    // sed counts from one, so page 10 000 becomes 9999001,10000000p;10000000q. The q command ends
    // sed at the page's last line; without it, page 1 would also cost a read through the rest of
    // the file.
    const QString range = QStringLiteral("%1,%2p;%2q").arg(first).arg(first + kPage - 1);
    // Makes sure the file exists before timing starts, even when a filter leaves the panel
    // benchmark out.
    jobPath();
    for (auto _ : state) {
        // A new process per iteration, so its start-up is part of the sed time.
        QProcess sed;
        sed.start(QStringLiteral("sed"), {QStringLiteral("-n"), range, jobPath()});
        sed.waitForFinished(-1);
        const QByteArray out = sed.readAllStandardOutput();
        if (out.count('\n') != kPage)
            state.SkipWithError("sed printed a short page");
        benchmark::DoNotOptimize(out);
    }
}

class TimesReporter : public BenchConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        // Failed runs and aggregates are left out, and a repeated run overwrites the earlier one.
        // Wall time is used because sed's work happens in a child process, which this process's
        // CPU time would miss. Keys look like BM_PanelPageRead/10000.
        for (const Run& run : reports)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                wall[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
        BenchConsoleReporter::ReportRuns(reports);
    }
    double of(const std::string& key) const
    {
        const auto found = wall.find(key);
        // The -1 marks a result that was not recorded, which the checks for positive times in main
        // rely on.
        return found == wall.end() ? -1.0 : found->second;
    }
    std::map<std::string, double> wall;
};

} // namespace

BENCHMARK(BM_PanelPageRead)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SedPageRead)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* page : {"1", "10000"}) {
        const double ours = reporter.of(std::string("BM_PanelPageRead/") + page);
        const double sed = reporter.of(std::string("BM_SedPageRead/") + page);
        if (ours > 0.0 && sed > 0.0)
            std::printf("page %s of %d lines: panel %.1f us, sed -n %.1f us, panel / sed %.3f\n",
                        page, kLines, ours, sed, ours / sed);
        // The rows of the run's summary table, in milliseconds.
        addSummaryRow(std::string("page ") + page + " of 10 M lines vs sed -n", ours / 1e3,
                      sed / 1e3, timedOneAfterTheOther(0), timedOneAfterTheOther(0));
    }
    return 0;
}
