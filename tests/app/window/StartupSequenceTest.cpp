// The program's start-up run in this process, with a short delay before the
// window shows: a second copy, the program's own argument, the relaunch,
// the facts in the log and what the window shows.
#include "app/window/BrenwickStartup.h"
#include "app/window/HomeWidget.h"
#include "app/window/HomeWidgetForm.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowForm.h"
#include "app/window/SingleApplication.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LocalModelController.h"
#include "tests/app/window/RecordingPages.h"
#include "tests/base/LogCollector.h"
#include "tests/support/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QLockFile>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Records whether the window was showing when a file reached the page.
class VisibilityRecordingControl : public RecordingControlWidget
{
public:
    using RecordingControlWidget::RecordingControlWidget;

    // Visibility is read before the recorder gets the path, so nothing done with the file can
    // change the answer. window() gives the top-level widget that holds the page, so this tells
    // whether the main window shows, not whether the page is the current one.
    void loadGCode(const QString& path) override
    {
        shownAtLoad = window()->isVisible();
        RecordingControlWidget::loadGCode(path);
    }
    // Stays false when no file arrives and holds the state of the last load only, so a test has to
    // check `calls` as well.
    bool shownAtLoad = false;
};

// Runs the program through brenwickMain inside the test process. SetUp fills `options` with hooks
// that record instead of act, a test may replace some of them, and run() then starts the program
// with the result. Two runs in one test share the folders, so settings and log files carry over
// from one to the next.
class StartupSequence : public ::testing::Test
{
protected:
    // A job opened at start loads into the Device page, whose busy dialog
    // and any warning are answered here instead of blocking.
    ModalScript script;

    void SetUp() override
    {
        // Each run starts as the program's first: the Home page lists its
        // recent projects (or its empty picture) on the first show of the
        // process, which an earlier test's run in this process has had.
        HomeWidget::resetFirstShow();
        // With both XDG variables unset, the data folder falls back to .local/share under HOME,
        // the path dataDir() spells out. A value left from the user's session would send the log
        // and config.ini elsewhere.
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        options.startDelayMs = 50;
        options.runtimeFolder = runtime.path();
        options.pages = recording.pages();
        // The page is kept under two pointers: the recorder's own and `control`, which has the
        // type that knows shownAtLoad.
        options.pages.controlWidget = [this](QWidget* stack) {
            recording.control = control = new VisibilityRecordingControl(stack);
            return control;
        };
        // No process is started: the program's path is noted and success reported, so a relaunch
        // can be counted.
        options.startDetached = [this](const QString& program, const QString&) {
            relaunched << program;
            return true;
        };
        // `look` runs while the window still exists. The quit is queued rather than called, so
        // this hook returns first and the event loop handles it; quit() does nothing when no loop
        // is running.
        options.afterContinuation = [this](SingleApplication&, MainWindow& window) {
            continued = true;
            if (look)
                look(window);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        };
    }

    // Builds argc and argv as the system would and returns the program's exit code. The count, the
    // pointer array and the texts live in this frame until brenwickMain returns, because a Qt
    // application needs them for its whole lifetime.
    int run(const QStringList& arguments)
    {
        static char program[] = "brenwick";
        std::vector<QByteArray> texts;
        for (const QString& argument : arguments)
            texts.push_back(argument.toUtf8());
        std::vector<char*> argv{program};
        // Pointers are taken only after `texts` has its final size, so growth of the vector cannot
        // disturb them.
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        // The closing null is not counted: run({job}) makes an array of three entries and argc 2,
        // the number the log test for a file argument expects.
        int argc = static_cast<int>(argv.size()) - 1;
        return brenwickMain(argc, argv.data(), options);
    }

    QString dataDir() const { return home.path() + "/.local/share/Brenwick"; }

    // The messages of the day's log file, in order.
    QStringList logMessages() const
    {
        QStringList messages;
        const QDir logs(dataDir() + "/logs");
        for (const QString& name : logs.entryList({"log_*.txt"}, QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            file.open(QIODevice::ReadOnly);
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
                // The message is what follows the last separator: "a | b | text" gives "text", and
                // the 3 skips the separator itself. Lines without one, such as the empty piece
                // after the final newline, are dropped.
                const int last = line.lastIndexOf(" | ");
                if (last >= 0)
                    messages << line.mid(last + 3);
            }
        }
        return messages;
    }

    QTemporaryDir home;
    QTemporaryDir runtime;
    StartupOptions options;
    RecordingPages recording;
    // Set when the program builds its pages and valid only while the window lives, so tests copy
    // what they need inside `look`.
    VisibilityRecordingControl* control = nullptr;
    QStringList relaunched;
    // Set by the hook from SetUp and not cleared by run(); a test that runs more than once resets
    // it, and one that replaces the hook cannot rely on it.
    bool continued = false;
    std::function<void(MainWindow&)> look;
};

// Whether `expected` appear in `messages` in this order, each as a prefix.
::testing::AssertionResult inOrder(const QStringList& messages, const QStringList& expected)
{
    // The position only moves forward, so messages in between are allowed. For messages a1, b2, a3
    // the list {b, a} matches b2 and then a3, while {b, b} fails because each match uses up its
    // message.
    int at = 0;
    for (const QString& prefix : expected) {
        while (at < messages.size() && !messages[at].startsWith(prefix))
            ++at;
        if (at == messages.size())
            return ::testing::AssertionFailure()
                   << "missing or out of order: " << prefix.toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(StartupSequence, ASecondCopyShowsNothingAndEndsWithZero)
{
    // The name has to be the lock the program itself uses in options.runtimeFolder. `held` keeps
    // it until the test ends, so the run finds it taken.
    QLockFile held(runtime.filePath("com.tovrin.brenwick.lock"));
    ASSERT_TRUE(held.tryLock(0));
    LogCollector log;
    EXPECT_EQ(run({}), 0);
    EXPECT_FALSE(continued);
    EXPECT_TRUE(inOrder(LogCollector::lines(), {"first start", "second start"}));
    // The copy ends before the log folder is made, so its messages are looked for in the
    // collector.
    EXPECT_FALSE(QDir(dataDir() + "/logs").exists());
}

TEST_F(StartupSequence, ABridgeStartIsDispatchedOnceBeforeTheLogAndTheWindow)
{
    LogCollector log;
    // The bridge listens on a free port, not on the program's own: another
    // test run or a running program may hold that one.
    LocalModelController::instance()->setServicePort(0);
    // The controller is one instance for the process and its count outlives a run, so the test
    // compares with the value before.
    const int before = LocalModelController::instance()->acceptedRequests();
    // Seen from here the request has already been counted once; the same check after the run shows
    // that it was not sent again later.
    look = [&](MainWindow&) {
        EXPECT_EQ(LocalModelController::instance()->acceptedRequests(), before + 1);
    };
    EXPECT_EQ(run({"brenwick://bridge/start?protocolVersion=1&requestId=cold-1&token=T0K3N"
                   "&origin=https%3A%2F%2Fshop.example.test"}),
              0);
    EXPECT_TRUE(continued);
    EXPECT_EQ(LocalModelController::instance()->acceptedRequests(), before + 1);
    EXPECT_EQ(LocalModelController::instance()->lastRequestId(), "cold-1");
    // It went out before the log file took the messages over.
    EXPECT_TRUE(
        inOrder(LogCollector::lines(), {"first start", "cold start: early dispatch bridge/start",
                                        "LocalModelController: start upload"}));
    const QStringList messages = logMessages();
    EXPECT_FALSE(messages.filter("LocalModelController: start upload").size());
    EXPECT_FALSE(messages.filter("T0K3N").size());
}

TEST_F(StartupSequence, AFileArgumentOpensOnlyOnceTheWindowShows)
{
    const QString job = home.filePath("job.nc");
    QFile(job).open(QIODevice::WriteOnly);
    // The pages go with the window when the run ends: look before.
    QStringList calls;
    bool shownAtLoad = false;
    look = [&](MainWindow&) {
        calls = control->calls;
        shownAtLoad = control->shownAtLoad;
    };
    EXPECT_EQ(run({job}), 0);
    // If the continuation never ran, `calls` would be empty for the wrong reason, so the test
    // stops here.
    ASSERT_TRUE(continued);
    EXPECT_EQ(calls, QStringList{"load " + job});
    EXPECT_TRUE(shownAtLoad);
    EXPECT_TRUE(inOrder(logMessages(), {"argc 2", "\"" + job + "\""}));
}

TEST_F(StartupSequence, AFileTheDesktopOpensBeforeTheWindowWaitsForIt)
{
    const QString job = home.filePath("early.nc");
    QFile(job).open(QIODevice::WriteOnly);
    // The event is only queued here and delivered once the loop turns, which is before the delayed
    // window shows. postEvent takes ownership of the event.
    options.beforeEventLoop = [&](SingleApplication& app) {
        QCoreApplication::postEvent(&app, new QFileOpenEvent(job));
    };
    QStringList calls;
    bool shownAtLoad = false;
    bool openedBeforeContinuation = false;
    look = [&](MainWindow&) {
        // Opened on the next turn of the event loop after the window shows.
        openedBeforeContinuation = !control->calls.isEmpty();
    };
    // Replaces the hook from SetUp, which would quit before the waiting file is opened; so `look`
    // is called by hand. The two nested zero timers give the loop a turn to open the file before
    // the result is copied and the program ends.
    options.afterContinuation = [&](SingleApplication&, MainWindow& window) {
        look(window);
        QTimer::singleShot(0, qApp, [&] {
            QTimer::singleShot(0, qApp, [&] {
                calls = control->calls;
                shownAtLoad = control->shownAtLoad;
                QCoreApplication::quit();
            });
        });
    };
    EXPECT_EQ(run({}), 0);
    EXPECT_FALSE(openedBeforeContinuation);
    EXPECT_EQ(calls, QStringList{"load " + job});
    EXPECT_TRUE(shownAtLoad);
}

TEST_F(StartupSequence, ACallbackHandsOverItsAddressOnlyWhenItHasACode)
{
    struct Case
    {
        const char* argument;
        bool handed;
    };
    // The handed case stands last: the runs share one log folder and logMessages() reads all of
    // it, so its message would also be found by a case that came after it.
    const Case cases[] = {
        {"brenwick://callback", false},
        {"brenwick://callback?code=", false},
        {"brenwick://callback?code=QZX123SECRET&state=STATE77", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QSignalSpy login(Auth0Manager::instance(), &Auth0Manager::sigUpdateUserInfo);
        continued = false;
        EXPECT_EQ(run({c.argument}), 0);
        EXPECT_TRUE(continued);
        // The login reads the whole address; no login was started in this
        // run, so it exchanges nothing and shows nothing.
        EXPECT_EQ(!logMessages().filter("login callback outside a pending attempt").isEmpty(),
                  c.handed);
        EXPECT_EQ(login.count(), 0);
        // Even when the address is handed over, neither its code nor its state may reach the log.
        EXPECT_TRUE(logMessages().filter("QZX123SECRET").isEmpty());
        EXPECT_TRUE(logMessages().filter("STATE77").isEmpty());
    }
}

TEST_F(StartupSequence, AppRestartStartsOneNewCopyAndIsRemoved)
{
    QDir().mkpath(dataDir());
    {
        // The inner scope matters: the settings are written to disk at the latest when `config` is
        // destroyed, before the program reads the file.
        QSettings config(dataDir() + "/config.ini", QSettings::IniFormat);
        config.setValue("App/restart", true);
    }
    EXPECT_EQ(run({}), 0);
    ASSERT_EQ(relaunched.size(), 1);
    EXPECT_FALSE(relaunched[0].isEmpty());
    EXPECT_FALSE(
        QSettings(dataDir() + "/config.ini", QSettings::IniFormat).contains("App/restart"));

    // The second run uses the same config.ini, so an unchanged count shows that the removed key no
    // longer triggers a relaunch.
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(relaunched.size(), 1);
}

TEST_F(StartupSequence, TheLogHoldsTheFactsInOrderAndTheFont)
{
    EXPECT_EQ(run({}), 0);
    const QStringList messages = logMessages();
    // Entries that stop at the colon leave the machine's own value open; those with a value, such
    // as the depth of 24 bits, must match it. The two Chinese texts are the timings of loading the
    // QSS file and of creating the main window.
    EXPECT_TRUE(inOrder(messages, {"======= System & OpenGL Info =======",
                                   "Screen: \"",
                                   "Resolution: 1280 x 1024",
                                   "Physical DPI:",
                                   "Logical DPI:",
                                   "OpenGL Version:",
                                   "OpenGL Renderer:",
                                   "OpenGL Vendor:",
                                   "GLSL Version:",
                                   "Max Texture Size:",
                                   "Max Viewport Size:",
                                   "Max MSAA Samples:",
                                   "Requested GL Format: 4.1",
                                   "Depth Buffer: 24 bits",
                                   "Stencil Buffer:",
                                   "Samples (MSAA):",
                                   "Swap Behavior:",
                                   "=======================================",
                                   "\"加载QSS文件\" 耗时:",
                                   "11111 Loaded font family: \"",
                                   "argc 1",
                                   "\"创建主窗口\" 耗时:"}));
}

// The largest per-channel difference of `expected` (opaque pixels only)
// against `shot` at `at`.
int worstDifference(const QImage& shot, const QImage& expected, const QPoint& at)
{
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QColor want = expected.pixelColor(x, y);
            // Partly transparent pixels are blended with whatever lies behind them, so they have
            // no fixed colour to compare. An image with no opaque pixel would return 0, the same
            // as a perfect match.
            if (want.alpha() < 255)
                continue;
            const QColor got = shot.pixelColor(at.x() + x, at.y() + y);
            // Wanted (200, 100, 50) against (203, 96, 50) differs by 3, 4 and 0, so this pixel
            // counts as 4.
            worst = std::max({worst, std::abs(got.red() - want.red()),
                              std::abs(got.green() - want.green()),
                              std::abs(got.blue() - want.blue())});
        }
    return worst;
}

TEST_F(StartupSequence, TheWindowShowsTheLogoAndTheEmptyHomePicture)
{
    QImage shot;
    QRect homeButton;
    QRect viewport;
    look = [&](MainWindow& window) {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.form()->stackedWidget->currentIndex(), 0);
        shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QPushButton* home = window.form()->btnHome;
        // Button and viewport are mapped to window coordinates, the ones the grabbed picture uses.
        homeButton = QRect(home->mapTo(&window, QPoint(0, 0)), home->size());
        QWidget* view = window.homeWidget()->form()->scrollArea->viewport();
        viewport = QRect(view->mapTo(&window, QPoint(0, 0)), view->size());
    };
    EXPECT_EQ(run({}), 0);
    ASSERT_FALSE(shot.isNull());

    QImage logo(":/images/title/home.png");
    ASSERT_FALSE(logo.isNull());
    logo = logo.convertToFormat(QImage::Format_ARGB32);
    // QRect::center() rounds down, hence the -1: a button 40 wide at x 0 has its centre at 19, and
    // a logo 20 wide starts at 19 - 9 = 10, exactly centred. Odd sizes can be a pixel off, which
    // the search around this point absorbs.
    const QPoint logoAt = homeButton.center() - QPoint(logo.width() / 2 - 1, logo.height() / 2 - 1);
    // Starts at the largest possible difference; the best of the 25 positions counts, so a small
    // shift passes but a wrong or absent picture does not.
    int best = 255;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            best = std::min(best, worstDifference(shot, logo, logoAt + QPoint(dx, dy)));
    EXPECT_LE(best, 8) << "the logo is not in the Home button";

    QSvgRenderer svg(QStringLiteral(":/images/HomeEmptyImg.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage picture(svg.defaultSize(), QImage::Format_ARGB32);
    // Whatever the drawing leaves uncovered stays transparent and is skipped by worstDifference().
    picture.fill(Qt::transparent);
    {
        // The painter has to be finished before the image is copied, hence the scope.
        QPainter painter(&picture);
        svg.render(&painter);
    }
    // The rounded corners are not opaque; compare the inner part.
    const QImage inner = picture.copy(picture.rect().adjusted(20, 20, -20, -20));
    // Centred like the logo, then moved by the 20 pixels cut from each side: with a viewport 400
    // wide at x 0 and a picture 200 wide, 199 - 99 + 20 = 120.
    const QPoint pictureAt = viewport.center() -
                             QPoint(picture.width() / 2 - 1, picture.height() / 2 - 1) +
                             QPoint(20, 20);
    best = 255;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            best = std::min(best, worstDifference(shot, inner, pictureAt + QPoint(dx, dy)));
    EXPECT_LE(best, 8) << "the empty-state picture is not in the middle of the Home page";
}

} // namespace
