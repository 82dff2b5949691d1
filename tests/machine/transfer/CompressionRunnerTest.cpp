// The squeezer runner against the real tool and against small stand-in
// scripts that stall, crash, fail or echo their arguments.
#include "machine/transfer/QuickLZProcess.h"
#include "tests/machine/transfer/TransferTestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace transfer_test;

namespace {

class CompressionRunner : public testing::Test
{
protected:
    PrivateFolders folders;
    StandIns standIns;

    QString workFile(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(folders.work()).filePath(name);
        writeFile(path, content);
        return path;
    }
    // Only builds the path and creates nothing, so a test can check whether the tool itself wrote
    // the file.
    QString output(const QString& name) const { return QDir(folders.work()).filePath(name); }
    // The input of finish-early.sh: the file whose creation lets it exit.
    QString heldInput() { return workFile("held.nc", QFile::encodeName(output("release"))); }
    void release() { writeFile(output("release"), QByteArray()); }
};

// The value after "--progress-file" in an echoed argument list.
QString progressPathIn(const QString& echoed)
{
    const QStringList lines = echoed.split(QLatin1Char('\n'));
    const int at = lines.indexOf(QStringLiteral("--progress-file"));
    return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QString();
}

} // namespace

TEST_F(CompressionRunner, CompressesAndRestoresThroughSqueezer)
{
    const QByteArray job = gcodeText(200000);
    const QString input = workFile("job.nc", job);
    QuickLZProcess runner;
    runner.setCLIPath(squeezerProgram());
    std::vector<int> progress;
    QObject::connect(&runner, &QuickLZProcess::progress, [&](int p) { progress.push_back(p); });

    // The empty last argument means that no cancel check is supplied.
    ASSERT_TRUE(runner.compressBlocking(input, output("job.lz"), 3, 30000, {}))
        << runner.lastError().toStdString();
    EXPECT_EQ(runner.status(), QuickLZProcess::Completed);
    EXPECT_EQ(runner.currentOperation(), QuickLZProcess::None);
    EXPECT_LT(QFileInfo(output("job.lz")).size(), job.size());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);

    ASSERT_TRUE(runner.decompressBlocking(output("job.lz"), output("back.nc"), 30000))
        << runner.lastError().toStdString();
    // Comparing the restored bytes with the original proves the round trip; the size check above
    // only shows that something was squeezed.
    EXPECT_EQ(readFile(output("back.nc")), job);
    EXPECT_TRUE(folders.tmpFiles("tovrin-quicklz-progress-*").isEmpty());
}

TEST_F(CompressionRunner, CancelBeforeTheStartNeverStartsTheChild)
{
    const QString input = workFile("in.nc", "G0 X1\n");
    QuickLZProcess runner;
    runner.setCLIPath(standIns.path("echo-args.sh"));
    QSignalSpy finished(&runner, &QuickLZProcess::operationFinished);
    QSignalSpy errors(&runner, &QuickLZProcess::errorOccurred);

    // The cancel check answers true the first time it is asked, so the run has to end before the
    // process is launched.
    EXPECT_FALSE(runner.compressBlocking(input, output("out.lz"), 3, 5000, [] { return true; }));
    EXPECT_EQ(runner.lastError(), QStringLiteral("Compression canceled."));
    EXPECT_EQ(runner.status(), QuickLZProcess::Error);
    EXPECT_FALSE(QFile::exists(output("out.lz"))); // the stand-in never ran
    // A cancel is announced by one operationFinished(false) and no errorOccurred, although the
    // status ends as Error. Code that listens only for errors does not hear of it.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(folders.tmpFiles("tovrin-quicklz-progress-*").isEmpty());

    // The run is over: the next blocking call is not refused.
    EXPECT_TRUE(runner.compressBlocking(input, output("out.lz"), 3, 30000, {}));
    EXPECT_TRUE(QFile::exists(output("out.lz")));
}

TEST_F(CompressionRunner, StallLimitFollowsTheTimeOut)
{
    struct Case
    {
        const char* sleepSeconds; // how long the stand-in keeps its progress frozen
        int timeoutMs;
        bool success;
        const char* error;
    };
    // The first row freezes for 20 s against a 300 ms limit and must be cut off. The second
    // freezes for 1.2 s with a time-out of 0, which would fail if 0 were taken as a limit of no
    // time at all.
    const Case cases[] = {
        {"20", 300, false, "Operation timed out - no progress"},
        // No time-out of its own: the 30 s default limit lets it finish.
        {"1.2", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sleepSeconds);
        QuickLZProcess runner;
        // The script takes its sleep time from the input file, which is why seconds.txt holds
        // nothing but that number.
        runner.setCLIPath(standIns.path("stall.sh"));
        // A child that was waited for would have ended well, after its stall.
        const bool ok = runner.compressBlocking(workFile("seconds.txt", c.sleepSeconds),
                                                output("out.lz"), 3, c.timeoutMs, {});
        EXPECT_EQ(ok, c.success);
        EXPECT_EQ(runner.lastError().toStdString(), c.error);
    }
}

TEST_F(CompressionRunner, MissingProgramFailsToStart)
{
    QuickLZProcess runner;
    // Nothing creates this file in the work folder, so the launch itself fails, not the
    // compression.
    runner.setCLIPath(QDir(folders.work()).filePath("no-such-squeezer"));
    QSignalSpy errors(&runner, &QuickLZProcess::errorOccurred);
    EXPECT_FALSE(runner.compressBlocking(workFile("in.nc", "x"), output("out.lz"), 3, 30000, {}));
    // The text names squeezer.exe whatever path was set; here the path ends in no-such-squeezer.
    EXPECT_EQ(runner.lastError(),
              QStringLiteral("Failed to start squeezer.exe. Please check the path."));
    EXPECT_EQ(runner.status(), QuickLZProcess::Error);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(folders.tmpFiles("tovrin-quicklz-progress-*").isEmpty());
}

TEST_F(CompressionRunner, ExitStatusAloneJudgesTheRun)
{
    struct Case
    {
        const char* script;
        bool success;
        const char* error;
    };
    // In the first row the run succeeds and lastError() still holds what the tool wrote to stderr.
    // A non-empty lastError() is therefore no sign of failure; the return value and the status
    // are.
    const Case cases[] = {
        {"stderr-exit0.sh", true, "squeezer: note on stderr\n"},
        {"exit1.sh", false, "Process exited with code 1"},
        {"crash.sh", false, "squeezer.exe crashed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        QuickLZProcess runner;
        runner.setCLIPath(standIns.path(c.script));
        EXPECT_EQ(runner.decompressBlocking(workFile("in.lz", "x"), output("out.nc"), 30000),
                  c.success);
        EXPECT_EQ(runner.lastError().toStdString(), c.error);
        EXPECT_EQ(runner.status(), c.success ? QuickLZProcess::Completed : QuickLZProcess::Error);
    }
}

TEST_F(CompressionRunner, BlockingProgressStaysBelow100UntilTheExit)
{
    QuickLZProcess runner;
    runner.setCLIPath(standIns.path("finish-early.sh"));
    std::vector<int> progress;
    QObject::connect(&runner, &QuickLZProcess::progress, [&](int p) {
        progress.push_back(p);
        if (p == 99)
            release(); // the early report has been seen: the tool may exit
    });
    ASSERT_TRUE(runner.compressBlocking(heldInput(), output("out.lz"), 3, 30000, {}));
    // At least three values are needed, so that after the final 100 is taken off there are still
    // early reports to check.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back(), 100);
    // Takes off the 100 sent for the exit; the values that remain were reported while the tool ran
    // and must stay at 99 or below.
    progress.pop_back();
    for (int p : progress)
        EXPECT_LE(p, 99);
    EXPECT_EQ(progress.back(), 99); // the file said 100 before the exit
}

TEST_F(CompressionRunner, ArgumentsCarryTheBoundedLevelAndAProgressFile)
{
    struct Case
    {
        int level;
        const char* expected;
    };
    // The level is held between 1 and 3: 0 is raised to 1, 7 is lowered to 3, and 2 passes
    // unchanged.
    const Case cases[] = {{0, "1"}, {2, "2"}, {7, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QuickLZProcess runner;
        runner.setCLIPath(standIns.path("echo-args.sh"));
        // The space in the name shows that the path reaches the tool as one argument; were it
        // split, the echo would have an extra line.
        const QString input = workFile("in file.nc", "x");
        ASSERT_TRUE(runner.compressBlocking(input, output("out.lz"), c.level, 30000, {}));
        const QString echoed = runner.lastOutput();
        // The name of the progress file differs from run to run, so it is read from the echo and
        // put into the expected text. The comparison then checks the order and the other
        // arguments, and the checks after it judge the path itself.
        const QString progressPath = progressPathIn(echoed);
        EXPECT_EQ(echoed,
                  QStringLiteral("-c\n-i\n%1\n-o\n%2\n--level\n%3\n--progress-file\n%4\n"
                                 "progress file present\n")
                      .arg(input, output("out.lz"), QLatin1String(c.expected), progressPath));
        EXPECT_TRUE(progressPath.startsWith(folders.tmp() + "/tovrin-quicklz-progress-"));
        // The script saw the file during the run, as its last line says, and it must be gone once
        // the blocking call returns.
        EXPECT_FALSE(QFile::exists(progressPath));
    }
    QuickLZProcess runner;
    runner.setCLIPath(standIns.path("echo-args.sh"));
    ASSERT_TRUE(runner.decompressBlocking(workFile("in.lz", "x"), output("out.nc"), 30000));
    // No --level appears here: for decompression the progress option follows the output path
    // directly.
    EXPECT_TRUE(
        runner.lastOutput().startsWith(QStringLiteral("-d\n-i\n%1\n-o\n%2\n--progress-file\n")
                                           .arg(workFile("in.lz", "x"), output("out.nc"))));
}

TEST_F(CompressionRunner, NestedBlockingCallIsRefused)
{
    QuickLZProcess runner;
    runner.setCLIPath(standIns.path("finish-early.sh"));
    // The held input keeps the outer run alive until the nested call has been tried, so the two
    // are sure to overlap.
    const QString input = heldInput();
    bool nestedTried = false;
    // Starts as true, so that the check below cannot pass unless the nested call really returned
    // false.
    bool nestedResult = true;
    QSignalSpy errors(&runner, &QuickLZProcess::errorOccurred);
    QObject::connect(&runner, &QuickLZProcess::progress, [&](int) {
        // Progress is reported more than once; without this guard each report would try another
        // nested call and add to the count of errors.
        if (nestedTried)
            return;
        nestedTried = true;
        nestedResult = runner.compressBlocking(input, output("other.lz"), 3, 30000, {});
        // Only now may the outer tool exit. Releasing it earlier could end the outer run before
        // the refusal was seen.
        release();
    });
    EXPECT_TRUE(runner.compressBlocking(input, output("out.lz"), 3, 30000, {}));
    EXPECT_TRUE(nestedTried);
    EXPECT_FALSE(nestedResult);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Another operation is already running"));
    EXPECT_TRUE(runner.lastError().isEmpty()); // the refusal changed nothing of the outer run
}

TEST_F(CompressionRunner, AsynchronousCrashIsReportedByBothHandlers)
{
    QuickLZProcess runner;
    runner.setCLIPath(standIns.path("crash.sh"));
    QSignalSpy finished(&runner, &QuickLZProcess::operationFinished);
    QSignalSpy errors(&runner, &QuickLZProcess::errorOccurred);
    // Unlike the blocking calls, compress() returns while the run goes on, so the results arrive
    // only as this thread's events are pumped.
    runner.compress(workFile("in.nc", "x"), output("out.lz"));
    // One crash yields two operationFinished signals and two errorOccurred signals. A listener
    // must therefore cope with a second report of the same failure.
    ASSERT_TRUE(pumpUntil("both reports of the crash", [&] { return finished.count() >= 2; }));
    QCoreApplication::processEvents(); // nothing further is queued
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(errors.count(), 2);
    for (const auto& args : finished)
        EXPECT_FALSE(args[0].toBool());
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("squeezer.exe crashed."));
    EXPECT_EQ(runner.status(), QuickLZProcess::Error);
}

TEST_F(CompressionRunner, AsynchronousCompletedOutputGives100Early)
{
    QuickLZProcess runner;
    runner.setCLIPath(standIns.path("finish-early.sh"));
    std::vector<int> events; // progress values, and -1 for the change to Completed
    // An asynchronous run passes the tool's early 100 on unchanged, where the blocking run holds
    // it at 99. Here 100 does not mean that the process has ended.
    QObject::connect(&runner, &QuickLZProcess::progress, [&](int p) {
        events.push_back(p);
        if (p == 100)
            release(); // the early report has been seen: the tool may exit
    });
    QObject::connect(&runner, &QuickLZProcess::statusChanged, [&](QuickLZProcess::Status s) {
        if (s == QuickLZProcess::Completed)
            events.push_back(-1);
    });
    QSignalSpy finished(&runner, &QuickLZProcess::operationFinished);
    runner.compress(heldInput(), output("out.lz"));
    ASSERT_TRUE(pumpUntil("the end of the run", [&] { return finished.count() >= 1; }));
    EXPECT_TRUE(finished[0][0].toBool());
    ASSERT_FALSE(events.empty());
    // The change to Completed comes after the last progress value, so the status marks the end of
    // the run, not the percentage.
    EXPECT_EQ(events.back(), -1);
    // One 100 for the exit itself, and one at least for what the tool
    // reported while it still ran.
    EXPECT_GE(std::count(events.begin(), events.end(), 100), 2);
    EXPECT_EQ(runner.status(), QuickLZProcess::Completed);
}

TEST_F(CompressionRunner, AsynchronousProgressFileIsPrivateAndRemoved)
{
    // Two runners are used because one runner refuses a second operation while the first is
    // running.
    QuickLZProcess first, second;
    first.setCLIPath(standIns.path("echo-args.sh"));
    second.setCLIPath(standIns.path("echo-args.sh"));
    QSignalSpy firstDone(&first, &QuickLZProcess::operationFinished);
    QSignalSpy secondDone(&second, &QuickLZProcess::operationFinished);
    // Started within the same millisecond, they still get files of their own.
    first.compress(workFile("a.nc", "x"), output("a.lz"));
    second.decompress(workFile("b.lz", "x"), output("b.nc"));
    ASSERT_TRUE(pumpUntil("both runs", [&] { return firstDone.count() && secondDone.count(); }));

    const QString firstPath = progressPathIn(first.lastOutput());
    const QString secondPath = progressPathIn(second.lastOutput());
    // The folder is escaped because a temporary path may hold characters with a meaning in a
    // pattern, such as a dot. The \w{6} stands for the six characters that make each name unique.
    const QRegularExpression pattern(QStringLiteral("^%1/tovrin-quicklz-progress-\\w{6}\\.tmp$")
                                         .arg(QRegularExpression::escape(folders.tmp())));
    EXPECT_TRUE(pattern.match(firstPath).hasMatch()) << firstPath.toStdString();
    EXPECT_TRUE(pattern.match(secondPath).hasMatch()) << secondPath.toStdString();
    EXPECT_NE(firstPath, secondPath);
    // Made before the child started, removed after it ended.
    EXPECT_TRUE(first.lastOutput().contains(QStringLiteral("progress file present")));
    EXPECT_FALSE(QFile::exists(firstPath));
    EXPECT_FALSE(QFile::exists(secondPath));
}
