// The language table of the machine's English phrases.
#include "machine/protocol/LanguageManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LanguageTable : public ::testing::Test
{
protected:
    QString write(const char* name, const QByteArray& content)
    {
        // Writing a name again replaces the old content, since WriteOnly truncates. The QFile
        // closes when it goes out of scope, so the bytes are on disk before a caller loads the
        // path.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir dir;
    LanguageManager table;
};

TEST_F(LanguageTable, WithoutFileEveryTextTranslatesToItself)
{
    table.loadLanguage(dir.filePath("lang_JA.json"));
    EXPECT_EQ(table.translate("Home Fail"), "Home Fail");
    EXPECT_EQ(table.translate(""), "");
}

TEST_F(LanguageTable, LoadsMembersAndLooksUpExactly)
{
    table.loadLanguage(
        write("lang_zh_CN.json", R"({"Home Fail": "回零失败", "Probe Fail": 3, "Halt": "停止"})"));
    EXPECT_EQ(table.translate("Home Fail"), QString::fromUtf8("回零失败"));
    EXPECT_EQ(table.translate("home fail"), "home fail");
    EXPECT_EQ(table.translate("Home Fail "), "Home Fail ");
    // A key that is present with a number as its value gives empty text, unlike a missing key,
    // which gives back the key.
    EXPECT_EQ(table.translate("Probe Fail"), "") << "a value that is not a string";
}

TEST_F(LanguageTable, ArrayOrBrokenDocumentLeavesTableEmpty)
{
    // A good table is loaded first, so that the array has something to clear. The same is done
    // again before the broken document; otherwise that check would pass on a table that was
    // already empty.
    table.loadLanguage(write("a.json", R"({"Halt": "Stopp"})"));
    table.loadLanguage(write("b.json", R"(["Halt", "Stopp"])"));
    EXPECT_EQ(table.translate("Halt"), "Halt");
    table.loadLanguage(write("a.json", R"({"Halt": "Stopp"})"));
    table.loadLanguage(write("c.json", R"({"Halt": )"));
    EXPECT_EQ(table.translate("Halt"), "Halt");
}

TEST_F(LanguageTable, SecondLanguageReplacesTheFirstWhole)
{
    table.loadLanguage(write("lang_zh_TW.json", R"({"Halt": "停止", "Home Fail": "回零失敗"})"));
    table.loadLanguage(write("lang_JA.json", R"({"Halt": "停止する"})"));
    EXPECT_EQ(table.translate("Halt"), QString::fromUtf8("停止する"));
    // This key was only in the first file, so falling back to itself shows that loading does not
    // merge.
    EXPECT_EQ(table.translate("Home Fail"), "Home Fail");
}

} // namespace
