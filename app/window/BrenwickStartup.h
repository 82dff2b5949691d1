#pragma once
// The program's entry: toolkit set-up, the single-instance decision and
// hand-over, the log, the splash, the main window, the style, the delayed
// show with the handling of the program's own argument, and the relaunch
// that "App/restart" asks for when the event loop ends.
//
// The options are the seams tests use; the program passes the defaults.

#include "app/window/MainWindowPages.h"

#include <QString>

#include <functional>

class MainWindow;
class SingleApplication;

struct StartupOptions
{
    // Between entering the event loop and showing the main window.
    int startDelayMs = 5000;
    // The folder of the single-instance files; empty: the user's runtime
    // folder.
    QString runtimeFolder;
    MainWindowPages pages = MainWindowPages::standard();
    // Starts the program again (path, working folder); the default starts a
    // detached process.
    std::function<bool(const QString& program, const QString& folder)> startDetached;
    // Runs just before the event loop starts (tests post events here).
    std::function<void(SingleApplication& app)> beforeEventLoop;
    // Runs once the window is shown and the argument handled (tests look and
    // quit here).
    std::function<void(SingleApplication& app, MainWindow& window)> afterContinuation;
};

// The application identifier of the single-instance guard.
extern const char* const kApplicationKey;

// Runs the program; returns 0 for a second copy, else the event loop's code.
int brenwickMain(int argc, char** argv, const StartupOptions& options = StartupOptions());
