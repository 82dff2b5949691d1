// Reading a DXF drawing of 27 500 LINEs and 2 500 large ARCs (2 500 closed
// contours of eleven lines and a half circle of radius 300, spread over ten
// layers and written in shuffled order, so joining has to find its partners
// far apart; large arcs, as a real drawing's are, are where a chord rule
// shows): our
// reader reads, converts and joins it; ezdxf (the system Python's, which
// scripts/bench installs) reads the same file with ezdxf.readfile. Its own
// main prints both times, the ratio, and each one's peak memory above what
// its process held before the read. The whole import into line meshes
// (read, convert, join, a mesh with its box per contour) is timed too.
#include "bench/support/BenchSummary.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RatioReporter.h"
#include "geometry/FileHelper.h"
#include "geometry/MathConstants.h"
#include "import/LoadingManager.h"
#include "import/dxf/DxfReader.h"
#include "scene/Mesh.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kContours = 2500;
constexpr int kLinesPerContour = 11;
// The contours' radius and spacing, in drawing units.
constexpr double kRadius = 300.0;
constexpr double kSpacing = 1000.0;

std::string number(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string pair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// A contour: a chain of eleven lines on a half circle whose last corner is
// closed back to the first by a half-circle arc.
std::vector<std::string> contourEntities(int index)
{
    const double cx = (index % 50) * kSpacing, cy = (index / 50) * kSpacing;
    const std::string layer = "L" + std::to_string(index % 10);
    std::vector<std::string> out;
    // Corners on a circle of kRadius from angle 0 to pi (12 corners), the
    // arc of kRadius from pi back round to 2 pi closes it.
    std::vector<std::pair<double, double>> corners;
    for (int k = 0; k <= kLinesPerContour; ++k) {
        const double a = Math::kPi * k / kLinesPerContour;
        corners.emplace_back(cx + kRadius * std::cos(a), cy + kRadius * std::sin(a));
    }
    for (int k = 0; k < kLinesPerContour; ++k)
        out.push_back(pair(0, "LINE") + pair(8, layer) + pair(10, number(corners[k].first)) +
                      pair(20, number(corners[k].second)) + pair(30, "0") +
                      pair(11, number(corners[k + 1].first)) +
                      pair(21, number(corners[k + 1].second)) + pair(31, "0"));
    out.push_back(pair(0, "ARC") + pair(8, layer) + pair(10, number(cx)) + pair(20, number(cy)) +
                  pair(30, "0") + pair(40, number(kRadius)) + pair(50, "180") + pair(51, "360"));
    return out;
}

// Written once per process into a temporary folder.
const std::string& drawingPath()
{
    static QTemporaryDir dir;
    static const std::string path = [] {
        std::vector<std::string> entities;
        for (int i = 0; i < kContours; ++i)
            for (std::string& e : contourEntities(i))
                entities.push_back(std::move(e));
        std::mt19937 random(45);
        std::shuffle(entities.begin(), entities.end(), random);
        std::string text = pair(0, "SECTION") + pair(2, "HEADER") + pair(9, "$ACADVER") +
                           pair(1, "AC1009") + pair(0, "ENDSEC") + pair(0, "SECTION") +
                           pair(2, "ENTITIES");
        for (const std::string& e : entities)
            text += e;
        text += pair(0, "ENDSEC") + pair(0, "EOF");
        const QString file = dir.filePath(QStringLiteral("drawing.dxf"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(text.data(), qint64(text.size())) != qint64(text.size()))
            return std::string();
        return file.toStdString();
    }();
    return path;
}

// The peak memory above what the process held before the read, in MB.
std::map<std::string, double> peakMegabytes;

double fileMegabytes()
{
    return double(QFile(QString::fromStdString(drawingPath())).size()) / (1024.0 * 1024.0);
}

void BM_DxfReadConvertJoin(benchmark::State& state)
{
    const std::string& path = drawingPath();
    if (path.empty()) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    const std::wstring wide = Utility::utf8ToWstring(path);
    std::size_t records = 0, live = 0;
    double peak = 0.0;
    for (auto _ : state) {
        benchsupport::resetPeakMemory();
        const double before = benchsupport::statusMegabytes("VmRSS:");
        {
            const dimeDXFReader reader(wide);
            records = reader.geometries.size();
            live = 0;
            for (const auto& g : reader.geometries)
                live += g->type != dxfwrap::MergedType;
            benchmark::DoNotOptimize(live);
        }
        peak = std::max(peak, benchsupport::statusMegabytes("VmHWM:") - before);
    }
    // The library reads in a child process; its own peak beside ours.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["child_peak_MB"] = double(children.ru_maxrss) / 1024.0;
    peakMegabytes["child"] = double(children.ru_maxrss) / 1024.0;
    state.counters["records"] = double(records);
    state.counters["joined"] = double(live);
    state.counters["peak_MB"] = peak;
    peakMegabytes["ours"] = peak;
}

// The whole import of the drawing as the program does it: read, convert,
// join, and one line mesh per contour with its bounding box, grouped by
// layer.
void BM_DxfLoadMeshes(benchmark::State& state)
{
    const std::string& path = drawingPath();
    if (path.empty()) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    const std::wstring wide = Utility::utf8ToWstring(path);
    std::size_t meshes = 0;
    double peak = 0.0;
    for (auto _ : state) {
        benchsupport::resetPeakMemory();
        const double before = benchsupport::statusMegabytes("VmRSS:");
        {
            LoadingManager loader;
            const std::vector<Mesh*> groups = loader.load(wide, LoadFormat::ByExtension);
            meshes = 0;
            for (Mesh* group : groups) {
                meshes += group->children.size();
                delete group;
            }
            benchmark::DoNotOptimize(meshes);
        }
        peak = std::max(peak, benchsupport::statusMegabytes("VmHWM:") - before);
    }
    state.counters["meshes"] = double(meshes);
    state.counters["peak_MB"] = peak;
    peakMegabytes["load"] = peak;
}

void BM_EzdxfReadfile(benchmark::State& state)
{
    const std::string& path = drawingPath();
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script =
        QStringLiteral("import sys, time\n"
                       "import ezdxf\n"
                       "def status(key):\n"
                       "    for line in open('/proc/self/status'):\n"
                       "        if line.startswith(key):\n"
                       "            return int(line.split()[1]) / 1024.0\n"
                       "    return -1.0\n"
                       "open('/proc/self/clear_refs', 'w').write('5')\n"
                       "before = status('VmRSS:')\n"
                       "start = time.perf_counter()\n"
                       "doc = ezdxf.readfile(sys.argv[1])\n"
                       "elapsed = time.perf_counter() - start\n"
                       "peak = status('VmHWM:') - before\n"
                       "print('BENCH_SECONDS', repr(elapsed), len(doc.modelspace()), peak)\n");
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(python, {QStringLiteral("-c"), script, QString::fromStdString(path)});
        if (python.isEmpty() || !process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("ezdxf did not run (scripts/bench installs python3-ezdxf)");
            return;
        }
        const QByteArray output = process.readAll();
        const int at = output.indexOf("BENCH_SECONDS ");
        const QList<QByteArray> words =
            at < 0 ? QList<QByteArray>() : output.mid(at).split('\n').front().trimmed().split(' ');
        double seconds = 0.0;
        if (words.size() < 4 ||
            std::from_chars(words[1].constData(), words[1].constData() + words[1].size(), seconds)
                    .ec != std::errc()) {
            state.SkipWithError("ezdxf gave no time");
            return;
        }
        state.counters["entities"] = words[2].toDouble();
        const double peak = words[3].toDouble();
        state.counters["peak_MB"] = peak;
        peakMegabytes["ezdxf"] = std::max(peakMegabytes["ezdxf"], peak);
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(BM_DxfReadConvertJoin)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfLoadMeshes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EzdxfReadfile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_DxfReadConvertJoin");
    const double ezdxf = reporter.timeOf("BM_EzdxfReadfile");
    if (ours > 0.0)
        std::printf("DXF read, convert and join (27 500 lines, 2 500 arcs, %.1f MB): %.1f ms, "
                    "peak memory %.1f MB\n",
                    fileMegabytes(), ours, peakMegabytes["ours"]);
    if (ours > 0.0 && peakMegabytes["child"] > 0.0)
        std::printf("the reading child process's peak resident memory: %.1f MB\n",
                    peakMegabytes["child"]);
    if (const double load = reporter.timeOf("BM_DxfLoadMeshes"); load > 0.0)
        std::printf("DXF import into line meshes (the same file): %.1f ms, peak memory %.1f MB\n",
                    load, peakMegabytes["load"]);
    if (ezdxf > 0.0)
        std::printf("ezdxf.readfile on the same file: %.1f ms, peak memory %.1f MB\n", ezdxf,
                    peakMegabytes["ezdxf"]);
    if (ours > 0.0 && ezdxf > 0.0) {
        std::printf("time ratio ours / ezdxf: %.3f\n", ours / ezdxf);
        reporter.summarize("read, convert and join vs ezdxf.readfile", "BM_DxfReadConvertJoin",
                           "BM_EzdxfReadfile");
    } else
        std::printf("ezdxf: no time to compare\n");
    return 0;
}
