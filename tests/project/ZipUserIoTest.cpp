// The plain file helpers and the archive helpers on Qt's own ZIP classes.
#include "project/ZipUser.h"
#include "tests/project/ProjectSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ZipUserIo : public ::testing::Test
{
protected:
    ProjectSandbox sandbox;
};

TEST_F(ZipUserIo, DelDirRemovesLinksNotTheirTargetsAndKeepsHiddenEntries)
{
    const QString hidden = sandbox.path("withHidden");
    writeFile(hidden + "/.secret", "s");
    writeFile(hidden + "/plain.txt", "p");
    writeFile(hidden + "/sub/deep.txt", "d");
    // The visible file and the subfolder are deleted, but .secret stays. The folder is then not
    // empty and cannot be removed, hence the false.
    EXPECT_FALSE(IOUser::DelDir(hidden));
    EXPECT_EQ(ProjectSandbox::filesBelow(hidden), QStringList{".secret"});

    const QString other = sandbox.path("other");
    writeFile(other + "/precious.txt", "keep");
    const QString linked = sandbox.path("linked");
    QDir().mkpath(linked);
    ASSERT_TRUE(QFile::link(other, linked + "/toOther"));
    // A link to nowhere does not count as existing, yet it has to be removed as well, or the
    // folder would not be empty and its removal would fail.
    ASSERT_TRUE(QFile::link(sandbox.path("nowhere"), linked + "/broken"));
    EXPECT_TRUE(IOUser::DelDir(linked));
    EXPECT_FALSE(QFileInfo::exists(linked));
    // The link to the folder must be removed as a link: following it would delete the files of a
    // folder outside the tree.
    EXPECT_EQ(readFile(other + "/precious.txt"), "keep");

    EXPECT_FALSE(IOUser::DelDir(""));
    // A folder that does not exist counts as deleted.
    EXPECT_TRUE(IOUser::DelDir(sandbox.path("never")));
}

TEST_F(ZipUserIo, DirFileListIsInNameOrderIgnoringCase)
{
    const QString folder = sandbox.path("list");
    writeFile(folder + "/B.txt", "b");
    writeFile(folder + "/a.txt", "a");
    writeFile(folder + "/c/inner.txt", "i");
    writeFile(folder + "/.hidden", "h");
    QFile::link(sandbox.path("list/c"), folder + "/d-link");
    // Plain character order would put B.txt before a.txt. The hidden file is left out, and so is
    // c/inner.txt as seen through d-link, so it appears once.
    EXPECT_EQ(IOUser::dirFileList(folder),
              (QStringList{folder + "/a.txt", folder + "/B.txt", folder + "/c/inner.txt"}));
    EXPECT_TRUE(IOUser::dirFileList(sandbox.path("missing")).isEmpty());
}

TEST_F(ZipUserIo, FileWriteModesAndReading)
{
    const QString nested = sandbox.path("sub/dir/f.bin");
    EXPECT_FALSE(IOUser::fileWrite(nested, "x", 2));
    // A refused write must not leave the parent folders behind either.
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("sub")));
    EXPECT_FALSE(IOUser::fileWriteFile(nested, "x"));
    EXPECT_FALSE(IOUser::fileWrite(nested, "x", IOUser::MODEL::fileWrite));
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("sub")));

    // Of the modes tried here, this is the one that makes the missing parent folders.
    EXPECT_TRUE(IOUser::fileWrite(nested, "longer content", IOUser::MODEL::pathWrite));
    // The new text is shorter than the old, so the read below would show leftover bytes if the
    // file were not truncated.
    EXPECT_TRUE(IOUser::fileWriteFile(nested, "short"));
    EXPECT_EQ(IOUser::fileRead(nested), "short");
    EXPECT_TRUE(IOUser::fileRead(sandbox.path("sub/none")).isEmpty());
}

TEST_F(ZipUserIo, InputZipFormsNeedAnArchiveAndSkipUnreadableFiles)
{
    const QString archive = sandbox.path("in.zip");
    writeFile(sandbox.path("one.txt"), "1");
    writeFile(sandbox.path("deep/two.txt"), "2");
    EXPECT_FALSE(ZipUser::inputZip(archive, sandbox.path("one.txt")));
    EXPECT_FALSE(QFileInfo::exists(archive));

    // The form that takes a name and data creates the archive, while the form above that takes a
    // file path refuses to.
    EXPECT_TRUE(ZipUser::inputZip(archive, QString("first.txt"), QByteArray("first")));
    EXPECT_EQ(ZipUser::zipFileList(archive), QStringList{"first.txt"});

    EXPECT_TRUE(
        ZipUser::inputZip(archive, QStringList{sandbox.path("one.txt"), sandbox.path("gone.txt"),
                                               sandbox.path("deep/two.txt")}));
    // first.txt is gone, so each call replaces the content instead of adding to it. The missing
    // file is skipped without failing the call, and deep/two.txt is stored under its bare name.
    EXPECT_EQ(ZipUser::zipFileList(archive), (QStringList{"one.txt", "two.txt"}));

    EXPECT_TRUE(
        ZipUser::inputZip(archive, QList<ZipUser::PF>{{sandbox.path("one.txt"), "named/1.txt"}}));
    EXPECT_EQ(ZipUser::readZipFile(archive, "named/1.txt"), "1");

    // With nothing readable the archive stays as it was.
    const QByteArray before = readFile(archive);
    EXPECT_TRUE(ZipUser::inputZip(archive, sandbox.path("gone.txt")));
    EXPECT_EQ(readFile(archive), before);
}

TEST_F(ZipUserIo, CompressZipStoresFilesByTheirPathBelowTheFolder)
{
    const QString folder = sandbox.path("pack");
    writeFile(folder + "/a/b.txt", "b");
    writeFile(folder + "/top.txt", "t");
    QDir().mkpath(folder + "/emptySub");
    // The folder's own path again below it must not cut the entry name.
    writeFile(folder + folder + "/again.txt", "again");
    ASSERT_TRUE(ZipUser::compressZip(folder, sandbox.path("pack.zip")));
    // Entry names have no leading slash. For a folder /tmp/s/pack the entry is
    // tmp/s/pack/again.txt, whereas cutting the folder's path wherever it occurs would leave just
    // again.txt. The expected order below needs a path that sorts between "a/b.txt" and "top.txt",
    // as "tmp" does.
    QString repeated = folder.mid(1);
    // emptySub does not appear, as folders without files get no entry.
    EXPECT_EQ(ZipUser::showZipFile(sandbox.path("pack.zip")),
              (QStringList{"a/b.txt", repeated + "/again.txt", "top.txt"}));
    EXPECT_FALSE(ZipUser::compressZip(folder, sandbox.path("no/such/folder/x.zip")));
}

TEST_F(ZipUserIo, ExtractionFormsDifferOnMissingFolderEntries)
{
    const QString archive = sandbox.path("ab.zip");
    ASSERT_TRUE(ZipUser::inputZip(archive, QString("a/b.txt"), QByteArray("content")));

    // The archive has no entry for the folder "a", so this form does not create it and cannot
    // write b.txt, yet still reports success. decompressionZipR below creates the folder itself.
    EXPECT_TRUE(ZipUser::decompressionZip(archive, sandbox.path("plain")));
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("plain/a/b.txt")));

    EXPECT_TRUE(ZipUser::decompressionZipR(archive, sandbox.path("robust")));
    EXPECT_EQ(readFile(sandbox.path("robust/a/b.txt")), "content");

    EXPECT_FALSE(ZipUser::decompressionZip(sandbox.path("missing.zip"), sandbox.path("x")));
    EXPECT_FALSE(ZipUser::decompressionZipR(sandbox.path("missing.zip"), sandbox.path("x")));
    EXPECT_TRUE(ZipUser::addFileToAnother(sandbox.path("missing.zip"), "n", "d", sandbox.path("w"),
                                          sandbox.path("o")));
}

TEST_F(ZipUserIo, AddFileRebuildsTheArchiveFromTheWorkingFolder)
{
    const QString archive = sandbox.path("add.zip");
    ASSERT_TRUE(ZipUser::inputZip(archive, QString("base.txt"), QByteArray("base")));
    writeFile(sandbox.path("extra.txt"), "extra");

    EXPECT_TRUE(ZipUser::addFile(archive, sandbox.path("extra.txt"), sandbox.path("work")));
    EXPECT_TRUE(
        ZipUser::addFile(archive, QString("made.txt"), QByteArray("made"), sandbox.path("work")));
    // Both additions went through the same working folder, and the rebuilt archive holds the
    // original entry beside the two new ones.
    EXPECT_EQ(ZipUser::zipFileList(archive), (QStringList{"base.txt", "extra.txt", "made.txt"}));
    EXPECT_EQ(ZipUser::readZipFile(archive, "made.txt"), "made");

    EXPECT_FALSE(ZipUser::addFile(archive, sandbox.path("missing.txt"), sandbox.path("work")));
    const QByteArray before = readFile(archive);
    // no/folder does not exist in the working folder, so the file cannot be written there, and the
    // archive must not be rebuilt after that.
    EXPECT_FALSE(ZipUser::addFile(archive, QString("no/folder/x.txt"), QByteArray("x"),
                                  sandbox.path("work")));
    EXPECT_EQ(readFile(archive), before);
}

} // namespace
