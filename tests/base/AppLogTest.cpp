/*
 * Runs the process-wide log in a temporary home and compares the files it leaves with the exact
 * text expected. Tests that check names or times set a fixed clock before logSysInit(), because
 * the start time becomes the file's name. Messages then go in through the Qt handler or std::cout
 * and are read back from the log folder. Log, handler and clock outlive a test body, so the
 * fixture shuts the log down and drops the clock afterwards.
 */
#include "base/AppLog.h"
#include "tests/base/AppSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Named: in the unnamed one the fixture would share its name with the
// AppLog functions at the global scope, which clang takes as ambiguous.
namespace applogtest {

// The program's own messages carry no source position.
void logPlain(const char* text)
{
    QMessageLogger().debug("%s", text);
}

class AppLog : public testing::Test
{
protected:
    // Runs before the members are destroyed, so the log stops while its folder still exists, and
    // the clock, which reads `now` through `this`, is dropped while `now` is alive.
    void TearDown() override
    {
        ::AppLog::shutdown();
        ::AppLog::setClock({});
    }

    void setNow(const QDateTime& when)
    {
        now = when;
        ::AppLog::setClock([this] { return now; });
    }

    QStringList logFiles() const
    {
        // Names carry date and time in fixed-width fields, so sorting by name is sorting by time.
        return QDir(::AppLog::logFolder()).entryList({"log_*.txt"}, QDir::Files, QDir::Name);
    }

    QString logText(const QString& name) const
    {
        // Counts on logFolder() ending with a slash.
        return readUtf8File(::AppLog::logFolder() + name);
    }

    AppSandbox sandbox;
    QDateTime now;
};

// Captures what this process writes to file descriptor 2 until stopped.
class StderrCapture
{
public:
    // Redirects the descriptor itself, so text is caught whether it comes through stdio or a
    // direct write. stop() must follow exactly once, as it puts descriptor 2 back.
    StderrCapture()
    {
        file.open();
        // Sends earlier buffered text to the real standard error, keeping it out of the capture.
        std::fflush(stderr);
        saved = ::dup(2);
        ::dup2(file.handle(), 2);
    }
    QByteArray stop()
    {
        // Text still held by stdio has to reach the file before the descriptor is switched back.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        // Opened again by name to read from byte 0: the duplicated descriptor shares its offset
        // with `file`, which now stands after the last write.
        QFile reader(file.fileName());
        reader.open(QIODevice::ReadOnly);
        return reader.readAll();
    }

private:
    QTemporaryFile file;
    int saved = -1;
};

TEST_F(AppLog, WritesTheDocumentedLine)
{
    setNow(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 12)));
    logSysInit();
    ASSERT_EQ(logFiles(), QStringList{"log_2024-05-01-09-30-12.txt"});
    EXPECT_EQ(::AppLog::currentFile(), ::AppLog::logFolder() + "log_2024-05-01-09-30-12.txt");
    EXPECT_TRUE(::AppLog::logFolder().startsWith(sandbox.home()));

    logPlain("first start");
    qWarning("%s", "non-ASCII: Zürich 确认");
    // Read while the log is still open, so each message must reach the file at once. With no
    // source position the field "file:line, function" shrinks to ":0, ".
    EXPECT_EQ(logText("log_2024-05-01-09-30-12.txt"),
              "Debug    | 2024-05-01 09:30:12 Wed | :0,  | first start\n"
              "Warning  | 2024-05-01 09:30:12 Wed | :0,  | non-ASCII: Zürich 确认\n");
}

TEST_F(AppLog, KeepsPercentSignsAndSourcePositions)
{
    setNow(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 12)));
    logSysInit();
    // The "%1" would be replaced by a later field if the line were put together with chained arg()
    // calls.
    QMessageLogger("Source.cpp", 42, "void f()").info("%s", "100% done %1");
    EXPECT_EQ(logText(logFiles().value(0)),
              "Info     | 2024-05-01 09:30:12 Wed | Source.cpp:42, void f() | 100% done %1\n");
}

TEST_F(AppLog, OpensANewFileOnANewDay)
{
    setNow(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 58)));
    logSysInit();
    setNow(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    logPlain("before midnight");
    // The second file takes the time of the first message of the new day, 00-00-01, not midnight.
    setNow(QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1)));
    logPlain("after midnight");

    ASSERT_EQ(logFiles(),
              (QStringList{"log_2024-05-01-23-59-58.txt", "log_2024-05-02-00-00-01.txt"}));
    EXPECT_EQ(logText("log_2024-05-01-23-59-58.txt"),
              "Debug    | 2024-05-01 23:59:59 Wed | :0,  | before midnight\n");
    EXPECT_EQ(logText("log_2024-05-02-00-00-01.txt"),
              "Debug    | 2024-05-02 00:00:01 Thu | :0,  | after midnight\n");
}

TEST_F(AppLog, StartDeletesOnlyWeekOldTxtFiles)
{
    struct OldFile
    {
        const char* name;
        int ageDays;
        bool kept;
    };
    // Age and suffix both decide: any name ending in lower-case ".txt" goes at 8 days, while 6
    // days, ".TXT" or a further suffix keeps the file.
    const OldFile files[] = {
        {"log_old.txt", 8, false}, {"anything.txt", 8, false}, {"log_recent.txt", 6, true},
        {"OLD.TXT", 8, true},      {"old.log", 8, true},       {"old.txt.bak", 9, true},
    };
    // This test sets no clock, so the ages count back from the real time.
    const QDateTime realNow = QDateTime::currentDateTime();
    QDir().mkpath(::AppLog::logFolder());
    for (const OldFile& f : files) {
        QFile file(::AppLog::logFolder() + f.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush(); // a write at close would stamp the file with now
        ASSERT_TRUE(
            file.setFileTime(realNow.addDays(-f.ageDays), QFileDevice::FileModificationTime));
    }
    logSysInit();
    for (const OldFile& f : files)
        EXPECT_EQ(QFileInfo::exists(::AppLog::logFolder() + f.name), f.kept) << f.name;
}

TEST_F(AppLog, StandardOutputIsLoggedLineByLine)
{
    setNow(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 12)));
    logSysInit();
    const QString name = logFiles().value(0);
    // Without a line end the text is held back, and the file stays empty until a newline, a flush
    // or the shutdown ends the line.
    std::cout << "partial";
    EXPECT_EQ(logText(name), QString());
    std::cout << " rest\n"
              << "quote \" and \xc3\xbc\n";
    std::cout << "flushed" << std::flush;
    std::cout << "pending at shutdown";
    ::AppLog::shutdown();
    // Text from std::cout is logged in quotes with inner quotes escaped, unlike messages sent to
    // the handler.
    EXPECT_EQ(logText(name),
              "Debug    | 2024-05-01 09:30:12 Wed | :0,  | \"partial rest\"\n"
              "Debug    | 2024-05-01 09:30:12 Wed | :0,  | \"quote \\\" and ü\"\n"
              "Debug    | 2024-05-01 09:30:12 Wed | :0,  | \"flushed\"\n"
              "Debug    | 2024-05-01 09:30:12 Wed | :0,  | \"pending at shutdown\"\n");
}

TEST_F(AppLog, LinesFromManyThreadsStayWhole)
{
    logSysInit();
    // At most 10, since the pattern below reads the thread number as one digit.
    constexpr int kThreads = 8;
    constexpr int kLines = 10000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // The std::cout line goes out in five pieces and other threads may write between them,
            // so it stays whole only if the pieces are gathered per thread.
            for (int i = 0; i < kLines; ++i) {
                // Half through the handler, half through std::cout.
                if (i % 2 == 0)
                    QMessageLogger().debug("thread %d line %d", t, i);
                else
                    std::cout << "thread " << t << " line " << i << '\n';
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // No shutdown is needed first: each std::cout line ended with a newline.
    const QStringList lines = logText(logFiles().value(0)).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression pattern(
        R"re(^Debug    \| \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+ \| :0,  \| "?thread (\d) line (\d+)"?$)re");
    std::set<std::pair<int, int>> seen;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const bool quoted = line.endsWith('"');
        const int t = match.captured(1).toInt();
        const int i = match.captured(2).toInt();
        // Odd numbers went through std::cout and so carry quotes; this catches a line logged by
        // the wrong route.
        EXPECT_EQ(quoted, i % 2 == 1) << line.toStdString();
        // A line logged twice fails here; a lost one leaves the set below 8 * 10000 = 80000.
        EXPECT_TRUE(seen.insert({t, i}).second) << line.toStdString();
    }
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kLines));
}

TEST_F(AppLog, ReportsAFileThatCannotBeOpenedAtADayChange)
{
    setNow(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    logSysInit();
    logPlain("last line of the day");
    // On Linux the open log file survives the removal of its folder, so the failure shows only
    // when the day change needs a new file.
    ASSERT_TRUE(QDir(::AppLog::logFolder()).removeRecursively());

    setNow(QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1)));
    StderrCapture capture;
    logPlain("lost");
    logPlain("lost too"); // the same day: no second report
    // An exact match, so a second report or any other output would fail too.
    EXPECT_EQ(capture.stop(), QByteArray("open log failed"));
    EXPECT_TRUE(::AppLog::currentFile().isEmpty());
}

TEST_F(AppLog, InstallsNothingWithoutAFolder)
{
    // A plain file where the data folder should be: no folder, no file.
    const QString dataDir = QFileInfo(::AppLog::logFolder() + "x").absolutePath();
    // Two levels up from the log files: with a log folder /h/a/b/, dataDir is /h/a/b and the
    // blocked path is /h/a.
    const QString blocked = QFileInfo(dataDir).absolutePath();
    QDir().mkpath(QFileInfo(blocked).absolutePath());
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    logSysInit();
    EXPECT_TRUE(::AppLog::currentFile().isEmpty());
    // Qt hands out the current handler only in exchange for another, so it is taken out and put
    // straight back.
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    EXPECT_NE(current, &myMessageOutput);
}

} // namespace applogtest
