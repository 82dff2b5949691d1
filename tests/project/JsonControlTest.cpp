// Reading and writing JSON objects in files.
#include "project/JsonControl.h"
#include "tests/project/ProjectSandbox.h"
#include "tests/project/TestKit.h"
#include "tests/project/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Put into the object before each read, so a reader that cleared or partly filled it on failure
// would be caught.
const QJsonObject kPrevious{{"kept", 1}};

TEST(JsonControl, ReadLeavesTheObjectAloneUnlessTheFileHoldsAnObject)
{
    ProjectSandbox sandbox;
    struct Case
    {
        const char* name;
        QByteArray content; // empty: no file at all
        // The expected return value, which tells only whether the file could be opened: broken
        // text and an array still give true, so a caller learns nothing from it about the content.
        bool opened;
        bool logsParseError;
    };
    // The "empty file" case holds one space, because an empty content here means that no file is
    // written. An array is valid JSON, so it logs no parse error, yet it must not reach the
    // object.
    const Case cases[] = {
        {"missing file", QByteArray(), false, false},
        {"array", "[1, 2]", true, false},
        {"broken", "{\"a\": ", true, true},
        {"empty file", " ", true, true},
    };
    for (const Case& c : cases) {
        const QString path = sandbox.path(QString("in/%1.json").arg(c.name));
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(writeFile(path, c.content));
        }
        QJsonObject object = kPrevious;
        // Made anew for each case, so a message from an earlier one cannot satisfy the checks.
        LogCapture log;
        EXPECT_EQ(JsonControl::readJsonFile(path, object), c.opened) << c.name;
        EXPECT_EQ(object, kPrevious) << c.name;
        EXPECT_EQ(log.contains("Json格式错误"), c.logsParseError) << c.name;
        if (!c.opened) {
            EXPECT_TRUE(log.contains("文件打开失败:")) << c.name;
        }
    }
}

TEST(JsonControl, WrittenObjectsReadBackEqualWithTheirUtf8Text)
{
    ProjectSandbox sandbox;
    const QString path = sandbox.path("p.json");
    const QJsonObject object{{"name", QString::fromUtf8("Fräse ✓ 日本語")},
                             {"list", QJsonArray{1, 2.5, "x"}},
                             {"nested", QJsonObject{{"z", true}}}};
    ASSERT_TRUE(JsonControl::saveJsonFile(object, path));
    // Looks at the raw bytes: the text must stand in the file as UTF-8, not as escapes, which
    // would read back equal too.
    EXPECT_TRUE(readFile(path).contains(QString::fromUtf8("Fräse ✓ 日本語").toUtf8()));
    EXPECT_TRUE(readFile(path).contains("\n    \"list\"")); // indented, four spaces
    QJsonObject back;
    ASSERT_TRUE(JsonControl::readJsonFile(path, back));
    EXPECT_EQ(back, object);
}

TEST(JsonControl, ShorterRewriteLeavesNoTraceAndFailuresKeepTheOldFile)
{
    ProjectSandbox sandbox;
    const QString path = sandbox.path("p.json");
    ASSERT_TRUE(JsonControl::saveJsonFile(QJsonObject{{"long", QString(5000, 'x')}}, path));
    const QJsonObject shortObject{{"s", 1}};
    // The first file held over 5000 bytes and this one needs a few; the exact comparison below
    // fails if any of the old tail remains.
    ASSERT_TRUE(JsonControl::saveJsonFile(shortObject, path));
    EXPECT_EQ(readFile(path), QJsonDocument(shortObject).toJson(QJsonDocument::Indented));

    // Saving does not create missing folders; it fails and leaves none behind.
    EXPECT_FALSE(JsonControl::saveJsonFile(shortObject, sandbox.path("no/such/folder/p.json")));
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("no")));

    // A write that fails midway is a failure, and the old file stays whole.
    const QByteArray before = readFile(path);
    bool saved = true;
    {
        // The object needs over 100000 bytes, so the write runs into the limit of 4096 partway.
        // The block lifts the limit again before the checks and the later saves.
        FileSizeLimit limit(4096);
        saved = JsonControl::saveJsonFile(QJsonObject{{"big", QString(100000, 'y')}}, path);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), before);

    // A read-only file is refused although its folder would let a new file
    // take its name (run as an unprivileged user, since root writes anyway).
    openUp(sandbox.root());
    // Takes the write permission from everyone but keeps reading, which the comparison below
    // needs.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(
        runUnprivileged([&] {
            return JsonControl::saveJsonFile(QJsonObject{{"other", 2}}, path) ? "saved" : "refused";
        }),
        "refused");
    EXPECT_EQ(readFile(path), before);
    // Hidden files are listed too, so a temporary left by any of the failed saves would show.
    EXPECT_EQ(QDir(sandbox.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.json"});
}

} // namespace
