#include "base/FileDialogStart.h"
#include "tests/base/AppSandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FileDialogStart : public testing::Test
{
protected:
    AppSandbox sandbox;
    QString at(const QString& relative) const { return sandbox.home() + "/" + relative; }
};

} // namespace

TEST_F(FileDialogStart, NothingUsableRememberedOpensInTheUsersFolders)
{
    ASSERT_TRUE(QDir().mkpath(at("work/parts")));
    QFile file(at("work/parts/plate.step"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString home = sandbox.home() + "/";
    const struct
    {
        QString remembered;
        QString start;
    } cases[] = {
        // Kept: a folder (with or without its "/"), a file, a file gone from
        // a folder that stands.
        {at("work/parts/"), at("work/parts/")},
        {at("work/parts"), at("work/parts")},
        {at("work/parts/plate.step"), at("work/parts/plate.step")},
        {at("work/parts/gone.step"), at("work/parts/gone.step")},
        // Not kept: nothing, a vanished folder, a name the working folder
        // would resolve.
        {QString(), home},
        {at("moved/"), home},
        {at("moved/plate.step"), home},
        {QStringLiteral("parts/plate.step"), home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filedialogstart::startPath(c.remembered), c.start) << c.remembered.toStdString();

    // With a documents folder, that one.
    ASSERT_TRUE(QDir().mkpath(at("Documents")));
    EXPECT_EQ(filedialogstart::startPath(QString()), at("Documents/"));
    EXPECT_EQ(filedialogstart::startPath(at("moved/")), at("Documents/"));
}

TEST_F(FileDialogStart, AProposedFileKeepsItsNameWhereItsFolderIsGone)
{
    ASSERT_TRUE(QDir().mkpath(at("jobs")));
    const QString home = sandbox.home() + "/";
    const struct
    {
        QString proposed;
        QString start;
    } cases[] = {
        {at("jobs/part.nc"), at("jobs/part.nc")},
        // A machine's folder, which this computer does not have.
        {QStringLiteral("/sd/gcodes/sub/part.nc"), home + "part.nc"},
        {QStringLiteral("part.nc"), home + "part.nc"},
        {QString(), home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filedialogstart::startFile(c.proposed), c.start) << c.proposed.toStdString();
}
