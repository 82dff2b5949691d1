// The built program as a user starts it, in a private home: the splash in
// the middle of the screen, then the main window on the Home page, found in
// grabs of the X screen; the start-up lines in its log; SIGTERM ends it.
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <vector>

namespace {

constexpr int kTolerance = 24;

bool close(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= kTolerance &&
           std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

// The share of pixels of `frame` that `shot` shows at `at`.
double matchingShare(const QImage& shot, const QImage& frame, const QPoint& at)
{
    long matching = 0;
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = 0; x < frame.width(); x += 3)
            if (close(shot.pixelColor(at.x() + x, at.y() + y), frame.pixelColor(x, y)))
                ++matching;
    const long all = ((frame.height() + 2) / 3) * ((frame.width() + 2) / 3);
    return static_cast<double>(matching) / all;
}

// Where the opaque pixels of `mark` appear in the top band of `shot`.
bool findMark(const QImage& shot, const QImage& mark, int band, QPoint* found)
{
    for (int y = 0; y + mark.height() <= std::min(band, shot.height()); ++y)
        for (int x = 0; x + mark.width() <= shot.width(); ++x) {
            bool all = true;
            for (int my = 0; my < mark.height() && all; ++my)
                for (int mx = 0; mx < mark.width() && all; ++mx) {
                    const QColor want = mark.pixelColor(mx, my);
                    if (want.alpha() == 255 && !close(shot.pixelColor(x + mx, y + my), want))
                        all = false;
                }
            if (all) {
                *found = QPoint(x, y);
                return true;
            }
        }
    return false;
}

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_ARGB32);
}

// Waits, grabbing the screen at most every 50 ms, until `seen` holds.
testing::AssertionResult waitForScreen(const std::string& what,
                                       const std::function<bool(const QImage&)>& seen)
{
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    return testwait::pumpUntil(what, [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::milliseconds(50))
            return false;
        last = now;
        return seen(grabScreen());
    });
}

TEST(AppWindow, TheProgramShowsItsSplashThenItsWindowAndEndsOnSigterm)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.remove("XDG_DATA_HOME");
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(BRENWICK_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted());

    std::vector<QImage> frames;
    QImageReader gif(QStringLiteral(SPLASH_GIF));
    for (QImage frame = gif.read(); !frame.isNull(); frame = gif.read())
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    ASSERT_FALSE(frames.empty());
    const QPoint splashAt(340, 255);
    EXPECT_TRUE(waitForScreen("the splash at (340, 255)", [&](const QImage& shot) {
        for (const QImage& frame : frames)
            if (matchingShare(shot, frame, splashAt) > 0.98)
                return true;
        return false;
    }));

    QImage logo(QStringLiteral(HOME_LOGO));
    ASSERT_FALSE(logo.isNull());
    logo = logo.convertToFormat(QImage::Format_ARGB32);
    QPoint logoAt;
    EXPECT_TRUE(waitForScreen("the main window's Home button", [&](const QImage& shot) {
        return findMark(shot, logo, 60, &logoAt);
    }));
    // The Home button leads the title bar in the window's top-left corner.
    EXPECT_LT(logoAt.x(), 40);
    EXPECT_LT(logoAt.y(), 40);

    // The window is on screen before the program writes its last start-up
    // line (the window step's time, logged once the splash has handed
    // over): the lines are waited for, not read once.
    const QDir logs(home.path() + "/.local/share/Brenwick/logs");
    const std::vector<QString> lines = {QStringLiteral("======= System & OpenGL Info ======="),
                                        QStringLiteral("OpenGL Version:"),
                                        QStringLiteral("Requested GL Format: 4.1"),
                                        QString::fromUtf8("加载QSS文件"),
                                        QStringLiteral("Loaded font family:"),
                                        QStringLiteral("argc 1"),
                                        QString::fromUtf8("创建主窗口")};
    QStringList files;
    QString text;
    const auto missingLine = [&]() -> int {
        int at = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int next = text.indexOf(lines[i], at);
            if (next < 0)
                return int(i);
            at = next;
        }
        return -1;
    };
    EXPECT_TRUE(testwait::pumpUntil("the start-up lines in the log", [&] {
        files = logs.entryList({"log_*.txt"}, QDir::Files);
        if (files.size() != 1)
            return false;
        QFile log(logs.filePath(files[0]));
        if (!log.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(log.readAll());
        return missingLine() < 0;
    }));
    EXPECT_EQ(files.size(), 1);
    const int missing = missingLine();
    EXPECT_EQ(missing, -1) << "missing or out of order: "
                           << lines[size_t(std::max(missing, 0))].toStdString();

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    EXPECT_TRUE(testwait::pumpUntil("the program ended",
                                    [&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // Timers of process-wide objects are stopped on their own thread before
    // the application goes, so none is killed at exit from elsewhere.
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_FALSE(output.contains(QLatin1String("killTimer"))) << output.toStdString();
}

} // namespace
