// The example program on the hand-written fixtures: a closed STL of the
// milled stock, and clear failures that write nothing.
#include "tests/libcutsim/CutsimStlCheck.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string fixture(const char* name)
{
    return std::string(brenwick::test::testDataDir()) + "/simulation/" + name;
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
