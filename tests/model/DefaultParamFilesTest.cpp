// Default-parameter files of the operation kinds.
#include "model/DefaultParamFiles.h"
#include "model/Pocket2DPath.h"
#include "model/TangentialCutPath.h"
#include "tests/model/AppDataSandbox.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Checks where an operation's default parameters are read from and stored, and which file names
// are accepted. Files in PrjPathConfig win over those in configure, and unusable content leaves
// the operation as it was. Tests create an AppDataSandbox before they touch files, because the
// data folder is looked up through the environment it changes. pocketFile() writes out a real
// operation, so its content has the form that loading expects.
QByteArray pocketFile(const QString& name)
{
    Pocket2DPath path;
    path.setType(PathType::Pocket2D);
    path.setPathName(name);
    return QJsonDocument(path.toJson()).toJson();
}

} // namespace

TEST(DefaultParamFiles, ProjectDefaultsWinOverShippedOnes)
{
    AppDataSandbox sandbox;
    Pocket2DPath path;
    // With neither file present the result is an empty object, and the defaults still count as not
    // coming from the project.
    EXPECT_TRUE(path.open_file("Pocket2DPath.json").isEmpty());
    EXPECT_TRUE(path.IsFromDefaultConfig());

    sandbox.writeFile("configure/Pocket2DPath.json", pocketFile("shipped"));
    EXPECT_EQ(path.open_file("Pocket2DPath.json")["pathName"].toString(), "shipped");
    EXPECT_TRUE(path.IsFromDefaultConfig());

    sandbox.writeFile("PrjPathConfig/Pocket2DPath.json", pocketFile("project"));
    // The empty name stands for the kind's own file. The configure file is still there, so
    // "project" can only come from the folder's higher rank.
    EXPECT_TRUE(path.loadJsonFile(""));
    EXPECT_EQ(path.getPathName(), "project");
    EXPECT_FALSE(path.IsFromDefaultConfig());
}

TEST(DefaultParamFiles, UnreadableFilesChangeNothing)
{
    AppDataSandbox sandbox;
    Pocket2DPath path;
    path.setPathName("mine");
    // Broken JSON, an array in place of an object, and an object without keys all count as
    // failures. Each content overwrites the one before it in the same file.
    for (const QByteArray& content :
         {QByteArray("{not json"), QByteArray("[1, 2]"), QByteArray("{}")}) {
        sandbox.writeFile("PrjPathConfig/Pocket2DPath.json", content);
        EXPECT_FALSE(path.loadJsonFile("Pocket2DPath.json"));
        EXPECT_EQ(path.getPathName(), "mine");
    }
}

TEST(DefaultParamFiles, EmptyNameIsTheKindsFile)
{
    AppDataSandbox sandbox;
    TangentialCutPath knife;
    knife.setType(PathType::TangentialCut);
    knife.setPathName("knife");
    // Saving under an empty name goes to the project folder, never to configure, and uses the
    // kind's file name.
    knife.save_file(knife.toJson(), "");
    EXPECT_TRUE(sandbox.exists("PrjPathConfig/TangentialCutPath.json"));

    TangentialCutPath read;
    read.setType(PathType::TangentialCut);
    EXPECT_TRUE(read.loadJsonFile(""));
    EXPECT_EQ(read.getPathName(), "knife");
    EXPECT_EQ(read.toJson(), knife.toJson());

    // Type 15 belongs to two classes but has one file, whose name matches neither class.
    EXPECT_EQ(DefaultParamFiles::fileNameForType(15), "Rotation4DPath.json");
    EXPECT_EQ(DefaultParamFiles::fileNameForType(0), "Pocket2DPath.json");
    // 18 and -1 lie just outside the known types 0 to 17 and give an empty name.
    EXPECT_TRUE(DefaultParamFiles::fileNameForType(18).isEmpty());
    EXPECT_TRUE(DefaultParamFiles::fileNameForType(-1).isEmpty());
}

TEST(DefaultParamFiles, ArchiveEntriesAreReducedToBareNames)
{
    struct Case
    {
        QString entry;
        QString bare;
    };
    // Both slash and backslash separate folders, and only the last part is kept. If that part is
    // ".." or empty, the result is empty.
    const Case cases[] = {
        {"configure/Pocket2DPath.json", "Pocket2DPath.json"},
        {"../../evil.json", "evil.json"},
        {"/etc/evil.json", "evil.json"},
        {"configure\\..\\evil.json", "evil.json"},
        {"configure/..", ""},
        {"configure/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultParamFiles::bareEntryName(c.entry), c.bare) << c.entry.toStdString();

    AppDataSandbox sandbox;
    QString error;
    // The folders in the entry have no say in where the file goes: only "evil.json" is kept and
    // placed in PrjPathConfig.
    EXPECT_TRUE(DefaultParamFiles::storeProjectEntry("configure/../../evil.json", "{}", &error));
    EXPECT_EQ(sandbox.allFiles(), QStringList{"PrjPathConfig/evil.json"});
    EXPECT_FALSE(DefaultParamFiles::storeProjectEntry("configure/..", "{}", &error));
    EXPECT_FALSE(error.isEmpty());
    // Refused although its bare name, "run.sh", is not empty. The unchanged listing below shows
    // that neither refused entry left a file behind.
    EXPECT_FALSE(DefaultParamFiles::storeProjectEntry("configure/run.sh", "x", &error));
    EXPECT_EQ(sandbox.allFiles(), QStringList{"PrjPathConfig/evil.json"});
}
