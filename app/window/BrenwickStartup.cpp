/*
 * Runs the program from the first Qt attribute to the exit code. A second copy passes on its
 * argument and ends early; the first prepares settings, library and operation defaults behind a
 * splash screen and builds the main window hidden. A delayed step inside the event loop shows the
 * window and handles the argument and the files received meanwhile. After the loop the window is
 * deleted, a requested restart is carried out and the log is closed.
 */
#include "app/window/BrenwickStartup.h"

#include "BrenwickVersion.h"
#include "app/shell/Translator.h"
#include "app/window/ApplicationStyle.h"
#include "app/window/InstanceRequests.h"
#include "app/window/MainWindow.h"
#include "app/window/ScopedStepTimer.h"
#include "app/window/SingleApplication.h"
#include "app/window/SystemFacts.h"
#include "app/window/TerminationSignal.h"
#include "app/window/WebHandoffWiring.h"
#include "base/AppLog.h"
#include "base/AppPaths.h"
#include "base/AppSettings.h"
#include "cloud/LocalModelController.h"
#include "library/LibraryProvisioning.h"
#include "model/DefaultParamFiles.h"
#include "project/ProjectManager.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSplashScreen>
#include <QSurfaceFormat>
#include <QTextCodec>
#include <QTimer>

// Identifies the running program to SingleApplication; copies must use the same key to find each
// other.
const char* const kApplicationKey = "com.tovrin.brenwick";

namespace {

constexpr int kSplashWidth = 600;
constexpr int kSplashHeight = 513;

// Sets what later OpenGL surfaces request by default: a 4.1 core profile with a 24-bit depth
// buffer. It runs before the application object exists because shared contexts are switched on,
// and Qt creates the global one with the application.
void setDefaultSurfaceFormat()
{
    QSurfaceFormat format;
    format.setVersion(4, 1);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

// Only argv[1] is looked at; further arguments are ignored.
QString firstArgument(int argc, char** argv)
{
    return argc > 1 ? QString::fromUtf8(argv[1]) : QString();
}

// A second copy hands its argument to the first and ends.
int runSecondCopy(SingleApplication& app, int argc, char** argv)
{
    qDebug() << "second start";
    if (argc > 1) {
        const QString argument = firstArgument(argc, argv);
        qDebug() << "argument:" << InstanceRequests::forLog(argument);
        const QString message = InstanceRequests::messageForArgument(argument);
        // An argument that yields no message is dropped, and the copy still ends with 0.
        if (!message.isEmpty())
            app.sendMessage(message, 1000);
    }
    return 0;
}

// The library database must exist in its current layout before the main
// window fills the material cache from it. What went wrong (a damaged file
// set aside, a folder that cannot be written) is told once, here.
void provisionLibrary()
{
    const LibraryProvisioning::Result result = LibraryProvisioning().ensure();
    // An empty text means there is nothing to report. A problem does not stop the start: the user
    // confirms the box and start-up goes on.
    if (!result.text.isEmpty()) {
        qWarning().noquote() << result.text;
        MyMessageBox::warning(nullptr, QCoreApplication::translate("MainWindow", "Library"),
                              result.text, QMessageBox::Ok);
    }
}

// Without the shipped operation defaults every new operation would start at
// the stock top, so a folder that cannot take them is told at start.
void provisionOperationDefaults()
{
    QString error;
    if (DefaultParamFiles::installShippedDefaults(&error))
        return;
    qWarning().noquote() << error;
    MyMessageBox::warning(nullptr, QCoreApplication::translate("MainWindow", "Operation defaults"),
                          error, QMessageBox::Ok);
}

// The program's own first argument, once the window shows.
void handleArgument(SingleApplication& app, MainWindow& window, const QString& argument,
                    bool bridgeDispatched)
{
    if (argument.startsWith(QLatin1String("brenwick://callback"))) {
        // A callback without a code is dropped silently.
        if (!InstanceRequests::codeOf(argument).isEmpty())
            app.handleNewMessage(argument);
    } else if (argument.startsWith(QLatin1String("brenwick://logout"))) {
        // The argument's own text is replaced by the fixed logout message, so anything after the
        // prefix is ignored.
        app.handleNewMessage(QString::fromLatin1(InstanceRequests::kLogoutMessage));
    } else if (argument.startsWith(QLatin1String("brenwick://bridge/start"))) {
        // brenwickMain may already have sent this request before the window existed; the flag
        // keeps it from being handled twice.
        if (!bridgeDispatched) {
            qDebug() << "brenwick://bridge/start";
            app.handleNewMessage(argument);
        }
    } else if (argument.startsWith(QLatin1String("brenwick://open"))) {
        qDebug() << "brenwick://open";
        app.handleNewMessage(argument);
    } else {
        QString path = argument;
        // "jobs\part.nc" becomes "jobs/part.nc".
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        qDebug() << path;
        window.sltOpenProject(path);
    }
}

void relaunchIfAsked(const StartupOptions& options)
{
    auto settings = AppSettings::openConfig();
    if (!settings->value(QStringLiteral("App/restart"), false).toBool())
        return;
    // The flag is removed and written out before the new copy starts, so that copy does not find
    // it and restart again at its own end.
    settings->remove(QStringLiteral("App/restart"));
    settings->sync();
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return;
    const QString folder = QFileInfo(program).absolutePath();
    // A caller can supply its own launcher; otherwise Qt starts the program without arguments in
    // its own folder.
    if (options.startDetached)
        options.startDetached(program, folder);
    else
        QProcess::startDetached(program, {}, folder);
}

} // namespace

int brenwickMain(int argc, char** argv, const StartupOptions& options)
{
    // These attributes take effect only if set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    setDefaultSurfaceFormat();

    SingleApplication app(argc, argv, QString::fromLatin1(kApplicationKey), options.runtimeFolder);
    QApplication::setApplicationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationVersion(QStringLiteral(BRENWICK_VERSION_STRING));
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    qDebug() << "first start";
    // Checked before the log, the library and the window are set up, so a second copy touches none
    // of them.
    if (app.isRunning())
        return runSecondCopy(app, argc, argv);

    WebHandoffWiring::connectAccountServices(app);
    const QString argument = firstArgument(argc, argv);
    bool bridgeDispatched = false;
    // This request does not wait for the window; the flag tells handleArgument later that it is
    // done.
    if (argument.startsWith(QLatin1String("brenwick://bridge/start"))) {
        qDebug() << "cold start: early dispatch bridge/start";
        app.handleNewMessage(argument);
        bridgeDispatched = true;
    }

    logSysInit();
    logSystemAndGlFacts();
    TerminationSignal termination;

    QSplashScreen splash(QPixmap(QStringLiteral(":/images/splash.png")));
    splash.setWindowIcon(QIcon(QStringLiteral(":/images/logo.png")));
    splash.setFixedSize(kSplashWidth, kSplashHeight);
    QLabel animationLabel(&splash);
    animationLabel.setFixedSize(kSplashWidth, kSplashHeight);
    animationLabel.setAlignment(Qt::AlignCenter);
    QMovie animation(QStringLiteral(":/images/splash.gif"));
    animation.setScaledSize(QSize(kSplashWidth, kSplashHeight));
    animationLabel.setMovie(&animation);
    animationLabel.move((splash.width() - animationLabel.width()) / 2,
                        (splash.height() - animationLabel.height()) / 2);
    // On a 1920 by 1040 work area the offsets are (1920-600)/2 = 660 and (1040-513)/2 = 263,
    // rounded down. Without a screen the splash keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        splash.move((available.width() - kSplashWidth) / 2,
                    (available.height() - kSplashHeight) / 2);
    }
    splash.show();

    Translator translator;
    // Must precede the provisioning steps and the window, whose texts are looked up as they are
    // created.
    translator.setUILangFromConfig();
    provisionLibrary();
    provisionOperationDefaults();
    ProjectManager::getInstance().services().showWarning = [](const QString& title,
                                                              const QString& text) {
        MyMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    };
    // The QPointer turns null if the window is destroyed elsewhere, which the delayed steps below
    // test before using it.
    QPointer<MainWindow> window = new MainWindow(&translator, nullptr, options.pages);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/logo.png")));
    WebHandoffWiring::attachWindow(window);
    animation.start();
    applyApplicationStyle(app);

    // Files the desktop opens before the window shows wait for it.
    bool continued = false;
    // Filled while `continued` is false and emptied once by the delayed step; later requests
    // bypass it.
    QStringList earlyFiles;
    auto openDeferred = [&window](const QString& path) {
        // The zero delay lets the current event finish before a project opens. The window is the
        // timer's context, so the call is dropped if the window is gone.
        QTimer::singleShot(0, window, [&window, path] {
            if (!window)
                return;
            qDebug() << "延迟执行：打开本地文件" << path;
            window->raise();
            window->activateWindow();
            window->sltOpenProject(path);
        });
    };
    QObject::connect(&app, &SingleApplication::sigOpenProject, &app, [&](const QString& path) {
        if (continued)
            openDeferred(path);
        else
            earlyFiles << path;
    });

    // Capturing locals by reference works because this runs inside exec() below, while
    // brenwickMain's frame is still alive.
    QTimer::singleShot(options.startDelayMs, &app, [&] {
        // Handles pending events first. A file request delivered here is still queued, since
        // `continued` is false, and the window could also close, hence the test that follows.
        QCoreApplication::processEvents();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/logo.png")));
        if (!window)
            return;
        {
            ScopedStepTimer timer(QStringLiteral("创建主窗口"));
            qDebug() << "argc" << argc;
            window->showMaximized();
            splash.finish(window);
            // Set before the queue is drained, so a request arriving from now on is scheduled
            // directly. The queued files open by zero timers, so normally after this step returns
            // and thus after a project named on the command line.
            continued = true;
            for (const QString& path : qAsConst(earlyFiles))
                openDeferred(path);
            earlyFiles.clear();
            if (argc > 1)
                handleArgument(app, *window, argument, bridgeDispatched);
        }
        window->CheckUpdate();
        LocalModelController::instance()->setAppReady();
        if (options.afterContinuation)
            options.afterContinuation(app, *window);
    });

    // Runs after the window is built but before the delayed step, which needs the event loop.
    if (options.beforeEventLoop)
        options.beforeEventLoop(app);
    const int code = QApplication::exec();
    // Deleted by hand while the translator and the application object still exist. If the window
    // is already gone the pointer is null and the delete does nothing.
    delete window.data();
    relaunchIfAsked(options);
    // Comes last, so messages logged while the window is destroyed or the program restarts are
    // made before the log closes.
    AppLog::shutdown();
    return code;
}
