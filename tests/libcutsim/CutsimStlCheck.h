#pragma once
// What the example program writes, checked from the file: a binary STL's
// triangles, the volume they enclose and whether they close; and the
// volume of a milled stock's segments, milled here through the shared
// library (public headers only).
#include <cutsim/CNC.h>
#include <cutsim/DexelMillingSession.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cutsim::test {

struct StlSummary
{
    std::uint32_t triangles = 0;
    // Signed volume (positive for outward, counter-clockwise faces) and the
    // sum of the area vectors, zero for a closed surface.
    double volume = 0.0;
    double areaX = 0.0, areaY = 0.0, areaZ = 0.0;
    double area = 0.0;
};

// Fails the calling test when the file is no well-formed binary STL.
inline StlSummary readBinaryStl(const std::string& path)
{
    StlSummary summary;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (bytes.size() < 84) {
        ADD_FAILURE() << path << " is too short for an STL file";
        return summary;
    }
    std::memcpy(&summary.triangles, bytes.data() + 80, 4);
    if (bytes.size() != 84 + std::size_t{summary.triangles} * 50) {
        ADD_FAILURE() << path << " has " << bytes.size() << " bytes for " << summary.triangles
                      << " triangles";
        return summary;
    }
    for (std::uint32_t t = 0; t < summary.triangles; ++t) {
        float f[12];
        std::memcpy(f, bytes.data() + 84 + std::size_t{t} * 50, sizeof f);
        const double a[3] = {f[3], f[4], f[5]}, b[3] = {f[6], f[7], f[8]},
                     c[3] = {f[9], f[10], f[11]};
        summary.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                           a[2] * (b[0] * c[1] - b[1] * c[0])) /
                          6.0;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        summary.areaX += n[0] / 2;
        summary.areaY += n[1] / 2;
        summary.areaZ += n[2] / 2;
        summary.area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
    }
    return summary;
}

// The job milled to its end at `cell` (as the example mills it); the sum of
// its segments' volumes, and whether a volume came out.
inline double milledSegmentVolume(const std::string& job, float cell)
{
    const CNC program(job, false, false, false);
    DexelMillingSession session;
    session.StartCNCFinalResult(program, cell, 1000, 10000, false, {});
    session.Wait();
    double volume = -1.0;
    session.VisitSharedVolumeWithVersion(
        [&](const CompressVolume& v, const MillingProgress&, std::int32_t) {
            volume = 0.0;
            const double cellArea = static_cast<double>(v.cellSize) * v.cellSize;
            for (const Dexel& d : v.dexels) {
                for (int k = 0; k < d.count; ++k) {
                    const DexelSegment& s = d.segments[static_cast<std::size_t>(k)];
                    volume += (static_cast<double>(s.zMax) - s.zMin) * cellArea;
                }
            }
        });
    return volume;
}

struct ExampleRun
{
    int exitCode = -1;
    std::string errors;
};

inline ExampleRun runExample(const std::string& example, const QStringList& arguments)
{
    QProcess process;
    process.start(QString::fromStdString(example), arguments);
    ExampleRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

// Runs the example on the job at a cell size of 0.25 and checks its STL
// against the milled volume.
inline void expectClosedStockStl(const std::string& example, const std::string& job,
                                 const std::string& stl)
{
    constexpr float cell = 0.25f;
    const ExampleRun run =
        runExample(example, {QString::fromStdString(job), QString::fromStdString(stl),
                             QStringLiteral("0.25")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const StlSummary summary = readBinaryStl(stl);
    ASSERT_GT(summary.triangles, 0u);
    const double expected = milledSegmentVolume(job, cell);
    ASSERT_GT(expected, 0.0);
    EXPECT_NEAR(summary.volume, expected, 1e-3) << job;
    // Closed: the area vectors cancel.
    const double tolerance = 1e-9 * summary.area + 1e-6;
    EXPECT_NEAR(summary.areaX, 0.0, tolerance) << job;
    EXPECT_NEAR(summary.areaY, 0.0, tolerance) << job;
    EXPECT_NEAR(summary.areaZ, 0.0, tolerance) << job;
}

} // namespace cutsim::test
