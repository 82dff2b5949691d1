#include "base/AppLog.h"

#include "base/AppLogState.h"
#include "base/AppSettings.h"
#include "base/LogStreamBuf.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <iostream>

namespace AppLog::detail {

State& state()
{
    static State instance;
    return instance;
}

State::~State()
{
    // A message from a later static destructor must not reach a dead state.
    if (installed)
        qInstallMessageHandler(previous);
}

std::unique_ptr<QFile> openLogFile(const QString& prefix, const QDateTime& when)
{
    const QString name =
        prefix + QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd-hh-mm-ss")) + ".txt";
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return nullptr;
    return file;
}

} // namespace AppLog::detail

namespace {

using AppLog::detail::State;

// Lives until exit once made; constructed after the state (see State).
LogStreamBuf& stdoutBuffer()
{
    static LogStreamBuf buffer(AppLog::detail::state().mutex);
    return buffer;
}

// Any ".txt" file (suffix exactly "txt") last modified before a week ago.
void purgeOldLogs(const QString& folder, const QDateTime& now)
{
    const QDateTime cutOff = now.addDays(-7);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        if (info.suffix() == QLatin1String("txt") && info.lastModified() < cutOff)
            QFile::remove(info.absoluteFilePath()); // one that stays is left silently
    }
}

} // namespace

void logSysInit()
{
    State& s = AppLog::detail::state();
    const QString folder = AppLog::logFolder();
    QDir().mkpath(folder); // a failure shows as the failed open below
    QDateTime now;
    {
        std::lock_guard lock(s.mutex);
        now = s.now();
    }
    purgeOldLogs(folder, now);
    const QString prefix = folder + QStringLiteral("log_");
    std::unique_ptr<QFile> file = AppLog::detail::openLogFile(prefix, now);
    if (!file)
        return; // messages keep going to the toolkit's default output
    {
        std::lock_guard lock(s.mutex);
        s.prefix = prefix;
        s.file = std::move(file);
        s.currentDay = QDate();
        if (!s.installed) {
            s.previous = qInstallMessageHandler(myMessageOutput);
            s.installed = true;
        }
    }
    stdoutBuffer().attachTo(std::cout);
}

namespace AppLog {

void setClock(Clock clock)
{
    State& s = detail::state();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
    s.stamp = detail::Stamp();
}

QString logFolder()
{
    return AppSettings::appDataDir() + QStringLiteral("/logs/");
}

QString currentFile()
{
    State& s = detail::state();
    std::lock_guard lock(s.mutex);
    return s.file ? s.file->fileName() : QString();
}

void shutdown()
{
    stdoutBuffer().detach(); // logs a pending partial line while installed
    State& s = detail::state();
    std::lock_guard lock(s.mutex);
    if (s.installed) {
        qInstallMessageHandler(s.previous);
        s.installed = false;
        s.previous = nullptr;
    }
    s.file.reset();
    s.prefix.clear();
    s.currentDay = QDate();
}

} // namespace AppLog
