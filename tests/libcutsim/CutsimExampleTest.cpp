// The example program on the hand-written fixtures: a closed STL of the
// milled stock, the same bytes whatever the team size OpenMP is given, and
// clear failures that write nothing.
#include "tests/libcutsim/CutsimStlCheck.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string fixture(const char* name)
{
    return std::string(brenwick::test::testDataDir()) + "/simulation/" + name;
}

// A turned job: a ball end winding round a cylinder stock along its length
// and back a layer deeper, the way back turning on so the two helices cross.
const char kTurnedJob[] = ";@KSW|STOCK|id=Cylinder|length=40|diameter=20\n"
                          ";@KSW|TOOL|number=1|id=1|name=Ball 3mm|type=Ball Nose|"
                          "handlediameter=3|sticklength=20|shoulderlength=15|flutelength=12|"
                          "diameter=3|tipdiameter=0|cornerradius=1.5|angle=0|halfAngle=0\n"
                          "G21\nG90\nT1 M6\nG0 X2 Y0 Z14 A0\nG1 Z8.5 F300\n"
                          "G1 X38 A1080 F1200\nG1 Z7\nG1 X2 A2160\nG0 Z14\n";

// The example's STL of a job with OpenMP's team size set as a user sets it,
// through the environment; empty when the run fails.
QByteArray stlOnThreads(const QString& job, const QString& stl, int threads)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_NUM_THREADS"), QString::number(threads));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(brenwick::test::cutsimFinalStockPath()),
                  {job, stl, QStringLiteral("0.25")});
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << threads << " threads: " << process.readAllStandardError().toStdString();
        return {};
    }
    QFile file(stl);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

TEST(CutsimExample, HandWrittenFixturesGiveClosedStockSurfaces)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"handwritten-crlf.nc", "laser-crlf.nc", "plate-job.nc"}) {
        SCOPED_TRACE(name);
        const std::string stl = folder.filePath(QString(name) + ".stl").toStdString();
        cutsim::test::expectClosedStockStl(brenwick::test::cutsimFinalStockPath(), fixture(name),
                                           stl);
    }
    // Nothing but the STL files is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

TEST(CutsimExample, TheStockIsTheSameBytesOnOneAndFourThreads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString turned = folder.filePath("turned.nc");
    {
        QFile file(turned);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kTurnedJob);
    }
    for (const QString& job : {QString::fromStdString(fixture("plate-job.nc")), turned}) {
        SCOPED_TRACE(job.toStdString());
        const QByteArray one = stlOnThreads(job, folder.filePath("one.stl"), 1);
        const QByteArray four = stlOnThreads(job, folder.filePath("four.stl"), 4);
        ASSERT_GT(one.size(), 84);
        EXPECT_TRUE(one == four) << one.size() << " and " << four.size() << " bytes";
    }
}

TEST(CutsimExample, FailuresExitWithOneAndWriteNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath("kept.stl");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    const QString job = QString::fromStdString(fixture("handwritten-crlf.nc"));
    const QString missing = folder.filePath("missing.nc");
    struct Case
    {
        const char* name;
        QStringList arguments;
        std::string error;
    };
    const Case cases[] = {
        {"a missing job",
         {missing, folder.filePath("out.stl")},
         "failed to open CNC file: " + missing.toStdString()},
        {"a missing job over an old file", {missing, existing}, "failed to open CNC file: "},
        {"a bad cell size", {job, folder.filePath("out.stl"), "0,5"}, "cell size"},
        {"a cell size of zero", {job, existing, "0"}, "cell size"},
        {"no output folder", {job, folder.filePath("none/out.stl")}, "cannot create"},
        {"too few arguments", {job}, "usage"},
    };
    for (const Case& c : cases) {
        const cutsim::test::ExampleRun run =
            cutsim::test::runExample(brenwick::test::cutsimFinalStockPath(), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.name << ": " << run.errors;
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.stl"});
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old content"));
}
