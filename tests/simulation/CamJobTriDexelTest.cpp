// A job in the exporter's format (header with STOCK, ORIGIN and TOOL lines,
// toolpath start markers, tool changes, coolant and laser-mode words, the
// thumbnail block) run through the simulation to its final surface; that
// surface, whole and in bricks, and a turned job's, the same bytes on one
// thread and on four.
#include "simulation/MillingTridexel.h"
#include "simulation/SurfaceUpdate.h"
#include "tests/simulation/ReaderTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using tridexel::MillingTridexel;
using Status = tridexel::MillingTridexel::Status;

TEST(CamJobTriDexel, PlateJobRunsToItsFinalSurface)
{
    MillingTridexel sim;
    MillingTridexel::LoadOptions options;
    options.centreForDisplay = true;
    sim.load(brenwick::test::simulationFixture("plate-job.nc"), 0.5, options);
    ASSERT_TRUE(testwait::pollUntil("loaded", [&] {
        const Status s = sim.status();
        return s.ready || s.failed;
    }));
    Status s = sim.status();
    ASSERT_TRUE(s.ready) << s.message;
    // The STOCK and ORIGIN lines place the 100 x 60 x 10 block.
    EXPECT_EQ(s.stockMin, glm::vec3(0, 0, -10));
    EXPECT_EQ(s.stockMax, glm::vec3(100, 60, 0));
    EXPECT_EQ(glm::vec3(s.stockTransform[3]), glm::vec3(-50, -30, 5));
    // The first move uses tool 1, the flat 6 mm end mill.
    EXPECT_EQ(s.toolNumber, 1);
    EXPECT_FALSE(s.toolRoundTip);
    EXPECT_FLOAT_EQ(s.toolDiameter, 6.0f);

    sim.play();
    ASSERT_TRUE(testwait::pollUntil("finished", [&] {
        const Status st = sim.status();
        return st.failed || (st.ready && !st.playing && st.currentMove >= st.totalMoves);
    }));
    tridexel::SurfaceMesh mesh;
    ASSERT_TRUE(sim.consumeSurface(mesh, s));
    EXPECT_EQ(s.message, "Simulation complete");
    // The last move is the ball end's: tool 2, 3 mm.
    EXPECT_EQ(s.toolNumber, 2);
    EXPECT_TRUE(s.toolRoundTip);
    EXPECT_FLOAT_EQ(s.toolDiameter, 3.0f);

    const double tol = 0.35 * 0.5 + 1e-4;
    float lowest = 0.0f;
    bool contourFloor = false;
    bool pocketBottom = false;
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = v.position;
        lowest = std::min(lowest, p.z);
        // The contour's floor at depth 2 along its square 10..90 x 10..50.
        if (std::fabs(p.z + 2.0f) < tol && std::fabs(p.y - 10.0f) < 1.0f && p.x > 20 && p.x < 80) {
            contourFloor = true;
        }
        // The ball's circles bottom out at depth 4 around (50, 30), radius 10.
        if (p.z < -3.5f && std::fabs(std::hypot(p.x - 50.0f, p.y - 30.0f) - 10.0f) < 1.5f) {
            pocketBottom = true;
        }
        // The top stays whole away from the cuts: outside the contour's
        // band, and the area inside it but away from the circle.
        const double fromSquare = std::min({std::fabs(p.x - 10.0f), std::fabs(p.x - 90.0f),
                                            std::fabs(p.y - 10.0f), std::fabs(p.y - 50.0f)});
        const bool insideSquare = p.x > 10 && p.x < 90 && p.y > 10 && p.y < 50;
        const double fromCircle = std::fabs(std::hypot(p.x - 50.0f, p.y - 30.0f) - 10.0f);
        if (fromSquare > 3.0 + 1.0 && (!insideSquare || fromCircle > 1.5 + 1.0) && p.z > -9.5f &&
            v.normal.z > 0.99f) {
            EXPECT_NEAR(p.z, 0.0f, 1e-4f) << p.x << ", " << p.y;
        }
    }
    EXPECT_TRUE(contourFloor);
    EXPECT_TRUE(pocketBottom);
    // Nothing below the deepest cut away from the block's own sides and bottom.
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = v.position;
        if (p.z > -9.5f && p.x > 1 && p.x < 99 && p.y > 1 && p.y < 59) {
            EXPECT_GT(v.position.z, -4.0f - tol);
        }
    }
    EXPECT_GE(lowest, -10.0f);
}

namespace {

// Set only in the runs the test below starts of this same program: the
// job to simulate and the file its final surface's bytes go to.
constexpr char kSurfaceJob[] = "BRENWICK_TEST_SURFACE_JOB";
constexpr char kSurfaceOut[] = "BRENWICK_TEST_SURFACE_OUT";

struct SurfaceJob
{
    const char* name;
    std::string text;
    tridexel::MillingTridexel::LoadOptions options;
};

std::vector<SurfaceJob> surfaceJobs()
{
    std::vector<SurfaceJob> jobs;
    MillingTridexel::LoadOptions plate;
    plate.centreForDisplay = true;
    jobs.push_back({"plate", brenwick::test::simulationFixture("plate-job.nc"), plate});
    // The same meshed brick by brick, as the preview plays it.
    MillingTridexel::LoadOptions bricks = plate;
    bricks.incrementalSurface = true;
    jobs.push_back({"plate in bricks", jobs.front().text, bricks});
    // A ball end winding round a cylinder stock along its length and back a
    // layer deeper, the way back turning on so the two helices cross.
    MillingTridexel::LoadOptions turned;
    turned.fourAxis = true;
    turned.cylinderStock = true;
    jobs.push_back({"turned",
                    ";@KSW|STOCK|id=Cylinder|length=40|diameter=20\n"
                    ";@KSW|TOOL|number=1|id=1|name=Ball 3mm|type=Ball Nose|handlediameter=3|"
                    "sticklength=20|shoulderlength=15|flutelength=12|diameter=3|tipdiameter=0|"
                    "cornerradius=1.5|angle=0|halfAngle=0\n"
                    "G21\nG90\nT1 M6\nG0 X2 Y0 Z14 A0\nG1 Z8.5 F300\n"
                    "G1 X38 A1080 F1200\nG1 Z7\nG1 X2 A2160\nG0 Z14\n",
                    turned});
    return jobs;
}

void appendMeshBytes(std::string& bytes, const tridexel::SurfaceMesh& mesh)
{
    const std::uint64_t sizes[2] = {mesh.vertices.size(), mesh.indices.size()};
    bytes.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
    bytes.append(reinterpret_cast<const char*>(mesh.vertices.data()),
                 mesh.vertices.size() * sizeof(mesh.vertices[0]));
    bytes.append(reinterpret_cast<const char*>(mesh.indices.data()),
                 mesh.indices.size() * sizeof(mesh.indices[0]));
}

// The job run to its end; its final surface's bytes: the whole mesh, or
// every brick's index and mesh of the updates merged since the load.
std::string finalSurfaceBytes(const SurfaceJob& job)
{
    MillingTridexel sim;
    sim.load(job.text, 0.5, job.options);
    if (!testwait::pollUntil("loaded",
                             [&] {
                                 const Status s = sim.status();
                                 return s.ready || s.failed;
                             }) ||
        !sim.status().ready) {
        ADD_FAILURE() << job.name << ": " << sim.status().message;
        return {};
    }
    sim.seek(1.0f);
    Status s;
    if (!testwait::pollUntil("finished", [&] {
            const Status st = sim.status();
            return st.failed || (!st.seeking && st.currentMove >= st.totalMoves);
        })) {
        ADD_FAILURE() << job.name << " did not finish";
        return {};
    }
    std::string bytes;
    bool taken = false;
    if (job.options.incrementalSurface) {
        tridexel::SurfaceUpdate update;
        taken = sim.consumeSurfaceUpdate(update, s) && update.fullReset;
        for (const tridexel::BrickMesh& brick : update.bricks) {
            bytes.append(reinterpret_cast<const char*>(&brick.brickIndex), sizeof brick.brickIndex);
            appendMeshBytes(bytes, brick.mesh);
        }
    } else {
        tridexel::SurfaceMesh mesh;
        taken = sim.consumeSurface(mesh, s);
        appendMeshBytes(bytes, mesh);
    }
    if (!taken || s.currentMove < s.totalMoves) {
        ADD_FAILURE() << job.name << ": no final surface, " << s.message;
        return {};
    }
    return bytes;
}

// This test program run again on the test below, with OpenMP's team size
// set through the environment: the simulation's worker thread takes its
// size from there, not from a size set on the calling thread (and its
// teams may shrink below it with the machine's load). The job's surface
// bytes, empty when the run fails.
QByteArray surfaceOnThreads(std::size_t job, const QString& out, int threads)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_NUM_THREADS"), QString::number(threads));
    environment.insert(QString::fromLatin1(kSurfaceJob), QString::number(job));
    environment.insert(QString::fromLatin1(kSurfaceOut), out);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/proc/self/exe"),
                  {QStringLiteral("--gtest_filter=%1.%2")
                       .arg(QString::fromLatin1(test->test_suite_name()),
                            QString::fromLatin1(test->name()))});
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << threads << " threads:\n" << process.readAllStandardOutput().toStdString();
        return {};
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

TEST(CamJobTriDexel, FinalSurfacesAreTheSameBytesOnOneAndFourThreads)
{
    const std::vector<SurfaceJob> jobs = surfaceJobs();
    if (const char* out = std::getenv(kSurfaceOut)) {
        // A run the test started: one job's surface into the file.
        const std::size_t job = std::strtoul(std::getenv(kSurfaceJob), nullptr, 10);
        ASSERT_LT(job, jobs.size());
        const std::string bytes = finalSurfaceBytes(jobs[job]);
        ASSERT_FALSE(bytes.empty());
        QFile file(QString::fromLocal8Bit(out));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (std::size_t job = 0; job < jobs.size(); ++job) {
        SCOPED_TRACE(jobs[job].name);
        const QByteArray one = surfaceOnThreads(job, folder.filePath("one.bin"), 1);
        const QByteArray four = surfaceOnThreads(job, folder.filePath("four.bin"), 4);
        ASSERT_FALSE(one.isEmpty());
        EXPECT_TRUE(one == four) << one.size() << " and " << four.size() << " bytes";
    }
}
