// The recent-project list in the user settings and project thumbnails.
#include "project/ProjectFolders.h"
#include "tests/project/ProjectFileFixture.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/PngBytes.h"

#include <QImage>
#include <QSettings>

namespace {

using brenwick::test::pngDeclaring;
using brenwick::test::runWithAddressSpaceLimit;

// Gives the tests direct access to the stored list beside the manager's own calls. The stored
// order is oldest first, while getRecentProjectList() returns newest first, so expectations on
// stored() and read() run in opposite directions.
class RecentProjects : public ProjectFileTest
{
protected:
    static QStringList stored()
    {
        QSettings settings(ProjectFolders::settingsFile(), QSettings::IniFormat);
        // The codec has to be set before any value is accessed, and must be the same for reading
        // and writing, or the "ü" in the test paths could come back changed.
        settings.setIniCodec("UTF-8");
        return settings.value("Project/STR_RECENT_JSON").toStringList();
    }
    static void store(const QStringList& list)
    {
        // The settings object lives only for this call; its destructor hands the change on to the
        // file before the manager looks at it.
        QSettings settings(ProjectFolders::settingsFile(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue("Project/STR_RECENT_JSON", list);
    }
    static std::vector<QString> read()
    {
        std::vector<QString> paths;
        EXPECT_TRUE(manager().getRecentProjectList(paths));
        return paths;
    }
    static QStringList numbered(int count)
    {
        // Numbers start at 1 while indexes start at 0, so numbered(16)[5] is "Prüfteil 6".
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list.append(QString::fromUtf8("/home/u/Prüfteil %1.bwk").arg(i));
        return list;
    }
};

TEST_F(RecentProjects, SavesKeepTheNewestFifteenWithoutDuplicates)
{
    // The sixteenth save pushes out the oldest path: numbers 2 to 16 remain, which is mid(1).
    for (const QString& path : numbered(16))
        EXPECT_TRUE(manager().saveRecentProject(path));
    EXPECT_EQ(stored(), numbered(16).mid(1));

    // Number 6 is already listed, so saving it again moves it to the newest place at the end. The
    // list stays at fifteen and nothing else drops out.
    EXPECT_TRUE(manager().saveRecentProject(numbered(16)[5]));
    QStringList expected = numbered(16).mid(1);
    expected.removeAll(numbered(16)[5]);
    expected.append(numbered(16)[5]);
    EXPECT_EQ(stored(), expected);

    EXPECT_FALSE(manager().saveRecentProject(""));
    EXPECT_EQ(stored(), expected);
}

TEST_F(RecentProjects, ReadingCleansTheStoredListAndWritesItBack)
{
    // Twenty paths and two blanks are stored. Blanks must go before the limit of fifteen is
    // applied: if the trailing one took a place, number 6 would be lost and mid(5) would not
    // match.
    QStringList withGaps = numbered(20);
    withGaps.insert(3, "");
    withGaps.append("");
    store(withGaps);

    // Results are appended to the caller's vector, not swapped in, hence 1 + 15 = 16 entries.
    // Number 20 follows the existing one and number 6 comes last.
    std::vector<QString> paths{"already there"};
    EXPECT_TRUE(manager().getRecentProjectList(paths));
    ASSERT_EQ(paths.size(), 16u);
    EXPECT_EQ(paths[0], "already there");
    EXPECT_EQ(paths[1], numbered(20)[19]);
    EXPECT_EQ(paths[15], numbered(20)[5]);
    EXPECT_EQ(stored(), numbered(20).mid(5));

    // Saving drops blanks by itself, without a read beforehand.
    store({"a", "", "b"});
    EXPECT_TRUE(manager().saveRecentProject("c"));
    EXPECT_EQ(stored(), (QStringList{"a", "b", "c"}));
}

TEST_F(RecentProjects, ListIsReadNewestFirstAndEntriesRemoveExactly)
{
    store({"P", "Q", "R"});
    EXPECT_EQ(read(), (std::vector<QString>{"R", "Q", "P"}));

    QString error = "stale";
    EXPECT_TRUE(manager().removeFromRecentProjectList("Q", error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(stored(), (QStringList{"P", "R"}));
    EXPECT_EQ(read(), (std::vector<QString>{"R", "P"}));

    // A path that is not in the list still counts as success and changes nothing; an empty path is
    // what gives an error.
    EXPECT_TRUE(manager().removeFromRecentProjectList("p", error)); // letter case matters
    EXPECT_EQ(stored(), (QStringList{"P", "R"}));
    EXPECT_FALSE(manager().removeFromRecentProjectList("", error));
    EXPECT_EQ(error, "Project file path is empty");

    EXPECT_TRUE(manager().clearRecentProjects());
    EXPECT_TRUE(read().empty());
}

TEST_F(RecentProjects, ThumbnailComesFromASavedContainer)
{
    const QString path = sandbox.path("Bracket.bwk");
    QString error;
    ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
    QImage image;
    // Old text in the error shows that a successful call clears it.
    error = "stale";
    ASSERT_TRUE(manager().prjPathToPrjImg(path, image, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(image.size(), QSize(800, 600));
}

TEST_F(RecentProjects, ThumbnailErrorsNameTheirCause)
{
    writeFile(sandbox.path("plain.txt"), "not an archive");
    // This entry exists but holds no bytes, which is an error. An archive with no such entry at
    // all is accepted as a project without a picture.
    makeArchive(sandbox.path("emptyThumb.bwk"), {{"prjImg.png", {}}});
    makeArchive(sandbox.path("badThumb.bwk"), {{"prjImg.png", "not a picture"}});
    const struct
    {
        QString path;
        const char* error;
    } cases[] = {
        {"", "Project file path is empty"},
        {sandbox.path("missing.bwk"),
         "Failed to extract project thumbnail, the project file may be corrupted"},
        {sandbox.path("plain.txt"),
         "Failed to extract project thumbnail, the project file may be corrupted"},
        {sandbox.path("emptyThumb.bwk"), "Project thumbnail data is empty"},
        {sandbox.path("badThumb.bwk"),
         "Failed to decode project thumbnail image\nThe image size cannot be read."},
    };
    for (const auto& c : cases) {
        QImage image;
        QString error;
        EXPECT_FALSE(manager().prjPathToPrjImg(c.path, image, error)) << c.path.toStdString();
        EXPECT_EQ(error, c.error) << c.path.toStdString();
    }
}

TEST_F(RecentProjects, ThumbnailPastTheImageBoundsIsRefusedBeforeDecoding)
{
    // Each row breaks one bound. 100000 passes the side limit. 8193 x 8192 keeps both sides below
    // 16384, but at four bytes a pixel it needs 268468224 bytes, which is 32768 more than 256 MiB.
    const struct
    {
        quint32 width, height;
        const char* reason;
    } cases[] = {
        {100000, 100000,
         "The image is 100000 x 100000 pixels; neither side may pass 16384 pixels."},
        {8193, 8192, "The image is 8193 x 8192 pixels; it would take more than 256 MiB."},
    };
    for (const auto& c : cases) {
        const QString path = sandbox.path(QString("huge-%1.bwk").arg(c.width));
        makeArchive(path, {{"tovrin", {}}, {"prjImg.png", pngDeclaring(c.width, c.height)}});
        // Any allocation for the declared pixels fails in the child.
        const std::string result = runWithAddressSpaceLimit(
            [&] {
                QImage image;
                QString error;
                const bool decoded = manager().prjPathToPrjImg(path, image, error);
                // The outcome comes back as a single string, so the flag and the message are
                // joined and one comparison checks both. With 128 MiB allowed, decoding before the
                // size check could not end in the expected reason.
                return std::string(decoded ? "decoded" : "refused") + "|" + error.toStdString();
            },
            128 * 1024 * 1024);
        EXPECT_EQ(result,
                  std::string("refused|Failed to decode project thumbnail image\n") + c.reason);
    }
}

} // namespace

using ProjectWithoutModel = RecentProjects;

// Nothing to draw (no model yet, or the picture failed): the project is
// saved whole without its picture, and its recent card says nothing of a
// corrupted file. Another archive without the exact name reads the same.
TEST_F(ProjectWithoutModel, ItsRecentCardShowsNoPictureAndNoError)
{
    const QString path = sandbox.path("Empty.bwk");
    // The replaced service fails and gives a reason, yet saveProjectFile() must still succeed.
    manager().services().saveProjectImg = [](const QString&, QString& why) {
        why = QStringLiteral("Nothing can draw the project picture.");
        return false;
    };
    QString error;
    ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
    makeArchive(sandbox.path("noThumb.bwk"), {{"tovrin", {}}});
    // The content is no picture, so matching the name without regard to letter case would end in a
    // decoding error and not in the silent success expected here.
    makeArchive(sandbox.path("caseThumb.bwk"), {{"PRJIMG.png", "x"}});
    for (const QString& saved :
         {path, sandbox.path("noThumb.bwk"), sandbox.path("caseThumb.bwk")}) {
        // Starting with a real 4 x 4 image proves that the call resets it; otherwise a card could
        // go on showing the picture of another project.
        QImage image(4, 4, QImage::Format_ARGB32);
        error = "stale";
        EXPECT_TRUE(manager().prjPathToPrjImg(saved, image, error)) << saved.toStdString();
        EXPECT_TRUE(image.isNull()) << saved.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}
