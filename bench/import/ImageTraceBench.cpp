// Tracing a 25 Mpx picture (5 000 x 5 000 pixels of scattered discs and
// bars): our trace makes the grey mask, traces it through potrace and
// builds the segment lists of the line meshes; the potrace program (which
// scripts/bench installs) traces the same bitmap written as PBM. Its own
// main prints both times and the ratio.
#include "bench/support/BenchSummary.h"
#include "bench/support/RatioReporter.h"
#include "import/image/ImageTrace.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <random>
#include <string>

namespace {

// 5 000 x 5 000 is 25 million pixels, or 100 MB as RGBA.
constexpr int kSide = 5000;
// The grey range that counts as shape, used for both our trace and the PBM so that both trace the
// same mask. The shapes' colour channels lie between 10 and 40 and the ground's between 220 and
// 235, so any weighted mean of them falls clearly on one side of 100.
constexpr double kLow = 0.0, kHigh = 100.0;

// RGBA: light ground with dark discs and bars, made once.
const cv::Mat& picture()
{
    static const cv::Mat image = [] {
        cv::Mat rgba(kSide, kSide, CV_8UC4, cv::Scalar(235, 230, 220, 255));
        // The fixed seed makes repeated runs of one build draw the same picture, so their times
        // can be compared.
        std::mt19937 random(47);
        // Sizes of 6 to 60 serve as disc radii; for bars they become 18 to 180 across and 3 to 30
        // down.
        std::uniform_int_distribution<int> place(0, kSide - 1), size(6, 60);
        for (int i = 0; i < 4000; ++i) {
            const cv::Point centre(place(random), place(random));
            // Every third shape is a bar, which makes 1 334 bars and 2 666 discs. A bar has the
            // random point as its corner, a disc as its centre, and OpenCV clips what runs over
            // the picture's edge.
            if (i % 3 == 0)
                cv::rectangle(rgba, centre, centre + cv::Point(size(random) * 3, size(random) / 2),
                              cv::Scalar(20, 30, 40, 255), cv::FILLED);
            else
                cv::circle(rgba, centre, size(random), cv::Scalar(40, 20, 10, 255), cv::FILLED);
        }
        return rgba;
    }();
    return image;
}

// The traced bitmap as PBM: in-range pixels black (1), written once.
const std::string& bitmapPath()
{
    static QTemporaryDir dir;
    static const std::string path = [] {
        const cv::Mat mask = imagetrace::greyMaskOf(picture(), kLow, kHigh);
        std::string bytes = "P4\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n";
        // PBM pads each row to whole bytes, hence the rounding up; 5 000 pixels take 625 bytes.
        const int rowBytes = (kSide + 7) / 8;
        for (int y = 0; y < kSide; ++y) {
            std::string row(static_cast<std::size_t>(rowBytes), '\0');
            const uchar* in = mask.ptr<uchar>(y);
            // The leftmost pixel goes into the highest bit. Pixel 10 lands in byte 1 as 0x80 >> 2
            // = 0x20.
            for (int x = 0; x < kSide; ++x)
                if (in[x])
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            bytes += row;
        }
        const QString file = dir.filePath(QStringLiteral("picture.pbm"));
        QFile out(file);
        // A failed open or a short write gives an empty path, which BM_PotraceProgram checks for
        // before it starts the program.
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return std::string();
        return file.toStdString();
    }();
    return path;
}

void BM_TraceMaskPotraceSegments(benchmark::State& state)
{
    // Fetched before the loop, so painting the picture isn't timed. The mask is made anew in each
    // pass because it is part of the work measured.
    const cv::Mat& rgba = picture();
    std::size_t contours = 0, segments = 0;
    for (auto _ : state) {
        const cv::Mat mask = imagetrace::greyMaskOf(rgba, kLow, kHigh);
        const auto traced = imagetrace::maskContours(mask, 1.0, 0.2);
        const auto pairs = imagetrace::segmentPairs(traced, mask.cols, mask.rows, 0.1f, 0.0f);
        contours = traced.size();
        // Entries are counted two to a segment, so 10 entries report 5 segments.
        segments = pairs.size() / 2;
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["contours"] = double(contours);
    state.counters["segments"] = double(segments);
}

void BM_PotraceProgram(benchmark::State& state)
{
    // Writes the PBM on first use, outside the timed span.
    const std::string& path = bitmapPath();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("potrace"));
    if (path.empty() || program.isEmpty()) {
        state.SkipWithError("the potrace program is not installed (scripts/bench installs it)");
        return;
    }
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.svg"));
    for (auto _ : state) {
        QProcess process;
        // The clock runs from before the start of the process until its exit, so it takes in
        // program startup, reading the PBM and writing the SVG.
        QElapsedTimer timer;
        timer.start();
        process.start(program, {QStringLiteral("-b"), QStringLiteral("svg"), QStringLiteral("-o"),
                                output, QString::fromStdString(path)});
        // Waits up to ten minutes. A program that can't be started fails here too, since
        // waitForFinished then returns false.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the potrace program failed");
            return;
        }
        // The benchmark library expects seconds: 1 500 000 000 ns become 1.5.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    }
}

} // namespace

BENCHMARK(BM_TraceMaskPotraceSegments)->Unit(benchmark::kMillisecond)->Iterations(3);
// UseManualTime makes the reported time the one given to SetIterationTime; the work is done in a
// child process, whose CPU time this process's own clock wouldn't show.
BENCHMARK(BM_PotraceProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Stops on a mistyped option before the costly picture is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions, here and in the summary call below.
    const double ours = reporter.timeOf("BM_TraceMaskPotraceSegments");
    const double program = reporter.timeOf("BM_PotraceProgram");
    if (ours > 0.0)
        std::printf("Trace of 25 Mpx (mask, potrace, segment lists): %.1f ms\n", ours);
    if (program > 0.0)
        std::printf("potrace program on the same bitmap as PBM: %.1f ms\n", program);
    // Without both times there is no ratio. For example, 900 ms against 1 200 ms prints 0.750, and
    // a value below 1 means our trace is faster.
    if (ours > 0.0 && program > 0.0) {
        std::printf("time ratio ours / potrace program: %.3f\n", ours / program);
        reporter.summarize("25 Mpx trace vs potrace program", "BM_TraceMaskPotraceSegments",
                           "BM_PotraceProgram");
    } else
        std::printf("potrace program: no time to compare\n");
    return 0;
}
