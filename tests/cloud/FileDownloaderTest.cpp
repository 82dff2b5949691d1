// The downloader of "brenwick://open" requests against the fake file host:
// free names in the download folder, names that cannot leave it, what an
// address may be and where it may redirect, the question for an unlisted
// host, the size limit, and that a failed download leaves no file.
#include "cloud/FileDownloader.h"
#include "base/AppSettings.h"
#include "cloud/DownloadFolder.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakecloud/FakeFileServer.h"
#include "widgets/MyMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CloudDownloader : public ::testing::Test
{
protected:
    struct Outcome
    {
        QString path;
        QString error;
    };

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        listHosts({"127.0.0.1"});
        // The questions open as the program's boxes do, so the script
        // answers them.
        downloader.setQuestion([](const QString& title, const QString& text) {
            return MyMessageBox::question(
                       nullptr, title, text,
                       QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                       QMessageBox::No) == QMessageBox::Yes;
        });
    }

    static void listHosts(const QStringList& hosts)
    {
        auto settings = AppSettings::openConfig();
        settings->setValue("Cloud/downloadHosts", hosts);
        settings->sync();
    }

    // Runs one download to its end.
    Outcome fetch(const QString& url, const QString& name)
    {
        QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &FileDownloader::downloadError);
        downloader.startDownload(url, name);
        EXPECT_TRUE(testwait::pumpUntil("the download's end", [&] {
            return finished.count() + failed.count() > 0 && !downloader.isBusy();
        }));
        Outcome outcome;
        if (!finished.isEmpty())
            outcome.path = finished.first().first().toString();
        if (!failed.isEmpty())
            outcome.error = failed.first().first().toString();
        return outcome;
    }

    // Every entry of the download folder, hidden work files included.
    static QStringList folderEntries()
    {
        return QDir(cloud::downloadFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir home;
    ModalScript script;
    fakecloud::FakeFileServer files;
    FileDownloader downloader;
};

TEST_F(CloudDownloader, FreeNamesCountUpBeforeTheSuffix)
{
    QTemporaryDir folder;
    struct Case
    {
        const char* name;
        QStringList existing;
        const char* expected;
    };
    const Case cases[] = {
        {"part.bwk", {}, "part.bwk"},
        {"part.bwk", {"part.bwk"}, "part(1).bwk"},
        {"part.bwk", {"part.bwk", "part(1).bwk"}, "part(2).bwk"},
        {"archive.tar.gz", {"archive.tar.gz"}, "archive.tar(1).gz"},
        {"notes", {"notes"}, "notes(1)"},
        {"downloaded_file", {"downloaded_file"}, "downloaded_file(1)"},
    };
    for (const Case& c : cases) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        for (const QString& name : c.existing)
            QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
        EXPECT_EQ(FileDownloader::getUniqueFilePath(folder.path(), c.name),
                  folder.filePath(c.expected))
            << c.name;
    }
}

TEST_F(CloudDownloader, ANameKeepsOnlyItsLastComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        {"../x.bwk", "x.bwk"},
        {"sub/x.bwk", "x.bwk"},
        {"..\\..\\x.bwk", "x.bwk"},
        {"/etc/passwd", "passwd"},
        {"", "downloaded_file"},
        {".", "downloaded_file"},
        {"..", "downloaded_file"},
        {"a/", "downloaded_file"},
        {"line\nbreak\t.stl", "linebreak.stl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDownloader::localFileName(c.first), c.second) << c.first;
}

TEST_F(CloudDownloader, AWholeFileArrivesClosedInTheDownloadFolder)
{
    EXPECT_TRUE(cloud::downloadFolder().startsWith(home.path()));
    const QByteArray bytes(70000, 'p');
    files.serve("/files/plate.bwk", bytes);
    QSignalSpy progress(&downloader, &FileDownloader::downloadProgress);
    const Outcome first = fetch(files.url("/files/plate.bwk").toString(), "../plate.bwk");
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.path, cloud::downloadFolder() + "/plate.bwk");
    EXPECT_EQ(readFile(first.path), bytes);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last()[0].toLongLong(), bytes.size());

    // The same name again takes the next free one; an empty name a stand-in.
    EXPECT_EQ(fetch(files.url("/files/plate.bwk").toString(), "plate.bwk").path,
              cloud::downloadFolder() + "/plate(1).bwk");
    EXPECT_EQ(fetch(files.url("/files/plate.bwk").toString(), "").path,
              cloud::downloadFolder() + "/downloaded_file");
    EXPECT_EQ(fetch(files.url("/files/plate.bwk").toString(), "").path,
              cloud::downloadFolder() + "/downloaded_file(1)");
    EXPECT_EQ(folderEntries(),
              QStringList({"downloaded_file", "downloaded_file(1)", "plate(1).bwk", "plate.bwk"}));
}

TEST_F(CloudDownloader, ARedirectLeadsToTheFileNotTheRedirectPage)
{
    files.serve("/files/real.stl", "solid real");
    files.redirect("/share/abc", "/files/real.stl");
    const Outcome outcome = fetch(files.url("/share/abc").toString(), "real.stl");
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(readFile(outcome.path), "solid real");
    EXPECT_EQ(files.requestsFor("/files/real.stl"), 1);
}

// Only http and https are fetched, and a redirect may not leave them or go
// from https down to http; nothing is created for a refused address.
TEST_F(CloudDownloader, AddressesOtherThanTheWebAreRefused)
{
    files.redirect("/down", "http://127.0.0.1:1/x.bwk");
    files.redirect("/to-file", "file:///etc/passwd");
    files.redirect("/to-ftp", "ftp://127.0.0.1/x.bwk");
    struct Case
    {
        QString url;
        const char* error;
    };
    const Case cases[] = {
        {"http://[::1", "Invalid URL address"},
        {"plate", "Download Error: "},
        {"file:///etc/passwd", "Download Error: "},
        {"ftp://127.0.0.1/x.bwk", "Download Error: "},
        {files.url("/down").toString(), "Download Error: "},
        {files.url("/to-file").toString(), "Download Error: "},
        {files.url("/to-ftp").toString(), "Download Error: "},
    };
    for (const Case& c : cases) {
        const Outcome outcome = fetch(c.url, "x.bwk");
        EXPECT_TRUE(outcome.error.startsWith(c.error))
            << c.url.toStdString() << ": " << outcome.error.toStdString();
        EXPECT_EQ(outcome.path, "") << c.url.toStdString();
        EXPECT_EQ(folderEntries(), QStringList()) << c.url.toStdString();
    }
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(CloudDownloader, AnUnlistedHostIsAskedAndNoFetchesNothing)
{
    listHosts({});
    files.serve("/files/a.bwk", "project");
    const QString url = files.url("/files/a.bwk").toString();

    // No answer is a closed box: no.
    QSignalSpy failed(&downloader, &FileDownloader::downloadError);
    downloader.startDownload(url, "a.bwk");
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains("127.0.0.1")) << script.boxes[0].text.toStdString();
    EXPECT_TRUE(script.boxes[0].text.contains("a.bwk"));
    EXPECT_FALSE(downloader.isBusy());
    EXPECT_EQ(files.requests(), 0);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(folderEntries(), QStringList());

    script.answer(QMessageBox::Yes);
    EXPECT_EQ(readFile(fetch(url, "a.bwk").path), "project");
    EXPECT_EQ(script.boxes.size(), 2u);

    // A listed host is not asked; names compare without regard to case.
    listHosts({"other.example", "127.0.0.1"});
    EXPECT_NE(fetch(url, "a.bwk").path, "");
    EXPECT_EQ(script.boxes.size(), 2u);
}

// A downloader given no way to ask takes every question as no: an unlisted
// host is never fetched, and nothing is reported as a failure.
TEST_F(CloudDownloader, WithoutAQuestionAnUnlistedHostIsNeverFetched)
{
    listHosts({});
    files.serve("/files/a.bwk", "project");
    FileDownloader unasked;
    QSignalSpy finished(&unasked, &FileDownloader::downloadFinished);
    QSignalSpy failed(&unasked, &FileDownloader::downloadError);
    unasked.startDownload(files.url("/files/a.bwk").toString(), "a.bwk");
    EXPECT_FALSE(unasked.isBusy());
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(files.requests(), 0);
    EXPECT_EQ(finished.count() + failed.count(), 0);
    EXPECT_EQ(folderEntries(), QStringList());
}

// A failed download removes what it wrote: nothing stays under the name
// and no work file is left beside it.
TEST_F(CloudDownloader, AFailedDownloadLeavesNoFile)
{
    files.cut("/cut.bwk", QByteArray(50000, 'c'), 20000);
    files.announce("/huge.bwk", FileDownloader::kDefaultMaxBytes + 1, QByteArray(1000, 'h'));
    files.stream("/endless.bwk", QByteArray(5000, 'e'));
    struct Case
    {
        QByteArray path;
        qint64 limit;
    };
    const Case cases[] = {
        {"/missing.bwk", FileDownloader::kDefaultMaxBytes},
        {"/cut.bwk", FileDownloader::kDefaultMaxBytes},
        {"/huge.bwk", FileDownloader::kDefaultMaxBytes},
        {"/endless.bwk", 4096},
    };
    for (const Case& c : cases) {
        downloader.setMaxBytes(c.limit);
        const Outcome outcome = fetch(files.url(c.path).toString(), "x.bwk");
        EXPECT_TRUE(outcome.error.startsWith("Download Error: ")) << c.path.toStdString();
        EXPECT_EQ(outcome.path, "") << c.path.toStdString();
        EXPECT_EQ(folderEntries(), QStringList()) << c.path.toStdString();
    }
    // The limit lets a file of its own size through.
    downloader.setMaxBytes(5000);
    EXPECT_EQ(readFile(fetch(files.url("/endless.bwk").toString(), "x.bwk").path),
              QByteArray(5000, 'e'));
}

TEST_F(CloudDownloader, ASecondStartWaitsForTheFirst)
{
    files.serve("/one.bwk", QByteArray(300000, '1'));
    files.serve("/two.bwk", QByteArray(200000, '2'));
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.startDownload(files.url("/one.bwk").toString(), "one.bwk");
    downloader.startDownload(files.url("/two.bwk").toString(), "one.bwk");
    EXPECT_TRUE(downloader.isBusy());
    EXPECT_EQ(downloader.waiting(), 1);
    ASSERT_TRUE(testwait::pumpUntil("both files", [&] { return finished.count() == 2; }));
    EXPECT_EQ(finished[0][0].toString(), cloud::downloadFolder() + "/one.bwk");
    EXPECT_EQ(finished[1][0].toString(), cloud::downloadFolder() + "/one(1).bwk");
    EXPECT_EQ(readFile(finished[0][0].toString()), QByteArray(300000, '1'));
    EXPECT_EQ(readFile(finished[1][0].toString()), QByteArray(200000, '2'));
    EXPECT_EQ(folderEntries(), QStringList({"one(1).bwk", "one.bwk"}));
}

using DownloadRedirectHost = CloudDownloader;
using DownloadNoOverwrite = CloudDownloader;

// The same file server under another name: a redirect there leads to
// another host.
QByteArray onLocalhost(const QUrl& url)
{
    QUrl other(url);
    other.setHost(QStringLiteral("localhost"));
    return other.toString().toLatin1();
}

// A redirect to another host asks as the first host did (unless that host
// is listed); no, or a closed box, stops the download before it reaches
// there and leaves nothing.
TEST_F(DownloadRedirectHost, AnotherHostIsAskedAboutAsTheFirstWas)
{
    files.serve("/files/moved.stl", "solid moved");
    files.redirect("/share/moved", onLocalhost(files.url("/files/moved.stl")));
    const QString url = files.url("/share/moved").toString();

    // No answer is a closed box: no. The download just ends, as when the
    // first host is declined.
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    QSignalSpy failed(&downloader, &FileDownloader::downloadError);
    downloader.startDownload(url, "moved.stl");
    ASSERT_TRUE(testwait::pumpUntil("the question and the end",
                                    [&] { return !script.boxes.empty() && !downloader.isBusy(); }));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains("localhost")) << script.boxes[0].text.toStdString();
    EXPECT_EQ(finished.count() + failed.count(), 0);
    EXPECT_EQ(files.requestsFor("/files/moved.stl"), 0);
    EXPECT_EQ(folderEntries(), QStringList());

    script.answer(QMessageBox::Yes);
    const Outcome agreed = fetch(url, "moved.stl");
    EXPECT_EQ(agreed.error, "");
    EXPECT_EQ(readFile(agreed.path), "solid moved");
    EXPECT_EQ(script.boxes.size(), 2u);

    // Listed, the other host is not asked about; nor is the same host again.
    listHosts({"127.0.0.1", "LocalHost"});
    EXPECT_EQ(readFile(fetch(url, "moved.stl").path), "solid moved");
    files.redirect("/share/same", "/files/moved.stl");
    listHosts({});
    script.answer(QMessageBox::Yes); // the first host
    EXPECT_EQ(readFile(fetch(files.url("/share/same").toString(), "same.stl").path), "solid moved");
    EXPECT_EQ(script.boxes.size(), 3u);
}

// A file that takes the chosen name while the download runs is the user's:
// it is replaced only on a yes; otherwise the download takes the next free
// name. Nothing else is left in the folder either way.
TEST_F(DownloadNoOverwrite, AFileThatAppearedMeanwhileIsKeptUnlessTheUserAgrees)
{
    const QByteArray bytes(200000, 'd');
    files.serve("/files/plate.bwk", bytes);
    const QString url = files.url("/files/plate.bwk").toString();
    const QString chosen = cloud::downloadFolder() + "/plate.bwk";
    struct Case
    {
        int answer; // to the question whether to replace
        const char* landedAs;
        QByteArray userFile; // what the user's file holds afterwards
    };
    const Case cases[] = {
        {0, "plate(1).bwk", "mine"},
        {QMessageBox::No, "plate(1).bwk", "mine"},
        {QMessageBox::Yes, "plate.bwk", bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QDir(cloud::downloadFolder()).removeRecursively();
        script.boxes.clear();
        script.answer(c.answer);
        // The user's file arrives with the first bytes of the download.
        const QMetaObject::Connection appear =
            QObject::connect(&downloader, &FileDownloader::downloadProgress, [&] {
                if (QFileInfo::exists(chosen))
                    return;
                QFile mine(chosen);
                ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
                mine.write("mine");
            });
        const Outcome outcome = fetch(url, "plate.bwk");
        QObject::disconnect(appear);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.path, cloud::downloadFolder() + "/" + c.landedAs);
        EXPECT_EQ(readFile(outcome.path), bytes);
        EXPECT_EQ(readFile(chosen), c.userFile);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_TRUE(script.boxes[0].text.contains("plate.bwk"))
            << script.boxes[0].text.toStdString();
        const QStringList expected = QString::fromLatin1(c.landedAs) == "plate.bwk"
                                         ? QStringList({"plate.bwk"})
                                         : QStringList({"plate(1).bwk", "plate.bwk"});
        EXPECT_EQ(folderEntries(), expected);
    }
    // Without a file appearing nothing is asked.
    QDir(cloud::downloadFolder()).removeRecursively();
    script.boxes.clear();
    EXPECT_EQ(fetch(url, "plate.bwk").path, chosen);
    EXPECT_TRUE(script.boxes.empty());
}

} // namespace
