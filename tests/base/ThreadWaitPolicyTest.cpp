// The program's first call leaves idle OpenMP threads asleep between
// parallel regions unless the user chose how they wait: run on a probe
// program (ThreadWaitProbe.cpp) under chosen environments, it must reach
// libgomp itself (its own report of the settings it read, OMP_DISPLAY_ENV),
// start the program again at most once with the same arguments, and keep a
// policy or spin count the user set.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

namespace {

QString probePath()
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string path(self, static_cast<size_t>(length));
    return QString::fromStdString(path.substr(0, path.rfind('/') + 1) + "thread_wait_probe");
}

struct ProbeRun
{
    QString output;   // the probe's own line
    QString settings; // libgomp's report on standard error
    int starts = 0;   // how many times libgomp was loaded, one per start
};

// Runs the probe with the caller's environment minus every OpenMP setting,
// plus `set`, with libgomp reporting what it read.
ProbeRun runProbe(const QStringList& set)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
        if (key.startsWith("OMP_") || key.startsWith("GOMP_"))
            env.remove(key);
    env.insert("OMP_DISPLAY_ENV", "verbose");
    for (const QString& pair : set) {
        const int at = pair.indexOf('=');
        env.insert(pair.left(at), pair.mid(at + 1));
    }
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(probePath(), {"one", "two words", "--three"});
    ProbeRun run;
    if (!probe.waitForFinished(-1) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return run;
    run.output = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
    run.settings = QString::fromLocal8Bit(probe.readAllStandardError());
    run.starts = run.settings.count("OPENMP DISPLAY ENVIRONMENT BEGIN");
    return run;
}

// The value libgomp reports for `name` in its last report, the one of the
// program that ran.
QString lastSetting(const QString& settings, const QString& name)
{
    const QRegularExpression line("^\\s*" + name + " = '([^']*)'",
                                  QRegularExpression::MultilineOption);
    QString value;
    for (auto it = line.globalMatch(settings); it.hasNext();)
        value = it.next().captured(1);
    return value;
}

long long idleMicroseconds(const QString& output)
{
    const QRegularExpressionMatch m = QRegularExpression("idle_us=(-?\\d+)").match(output);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// Idle threads that sleep take next to no processor time while the main
// thread works 300 ms of its own; spinning ones take milliseconds of it.
constexpr long long kAsleepMicroseconds = 2000;

TEST(ThreadWaitPolicy, UnsetPolicyStartsOnceMoreWithSleepingIdleThreads)
{
    for (const QStringList& set : {QStringList{}, QStringList{"OMP_WAIT_POLICY="}}) {
        SCOPED_TRACE(set.join(' ').toStdString());
        const ProbeRun run = runProbe(set);
        ASSERT_FALSE(run.output.isEmpty()) << run.settings.toStdString();
        EXPECT_EQ(run.starts, 2) << run.settings.toStdString();
        EXPECT_TRUE(run.output.startsWith("policy=passive args=one|two words|--three "))
            << run.output.toStdString();
        EXPECT_EQ(lastSetting(run.settings, "OMP_WAIT_POLICY"), "PASSIVE");
        EXPECT_EQ(lastSetting(run.settings, "GOMP_SPINCOUNT"), "0");
        const long long idle = idleMicroseconds(run.output);
        EXPECT_GE(idle, 0) << run.output.toStdString();
        EXPECT_LT(idle, kAsleepMicroseconds) << run.output.toStdString();
    }
}

TEST(ThreadWaitPolicy, ThePolicyOrSpinCountTheUserSetIsKept)
{
    const struct
    {
        QStringList set;
        QString seenPolicy; // in the program's environment
        QString reportedPolicy;
        QString reportedSpins;
    } cases[] = {
        {{"OMP_WAIT_POLICY=active"}, "active", "ACTIVE", "30000000000"},
        {{"OMP_WAIT_POLICY=passive"}, "passive", "PASSIVE", "0"},
        {{"OMP_WAIT_POLICY=ACTIVE"}, "ACTIVE", "ACTIVE", "30000000000"},
        {{"GOMP_SPINCOUNT=1000"}, "(unset)", "", "1000"},
        {{"OMP_WAIT_POLICY=active", "GOMP_SPINCOUNT=5"}, "active", "ACTIVE", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set.join(' ').toStdString());
        const ProbeRun run = runProbe(c.set);
        ASSERT_FALSE(run.output.isEmpty()) << run.settings.toStdString();
        EXPECT_EQ(run.starts, 1) << run.settings.toStdString();
        EXPECT_TRUE(
            run.output.startsWith("policy=" + c.seenPolicy + " args=one|two words|--three "))
            << run.output.toStdString();
        if (!c.reportedPolicy.isEmpty()) {
            EXPECT_EQ(lastSetting(run.settings, "OMP_WAIT_POLICY"), c.reportedPolicy);
        }
        EXPECT_EQ(lastSetting(run.settings, "GOMP_SPINCOUNT"), c.reportedSpins);
    }
}

} // namespace
