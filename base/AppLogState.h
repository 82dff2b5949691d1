#pragma once
// The log's process-wide state, shared by logSysInit and the handler. Every
// member is guarded by `mutex`.

#include "base/AppLog.h"

#include <QDate>
#include <QFile>

#include <limits>
#include <memory>
#include <mutex>

namespace AppLog::detail {

// The time of the last message and its text.
struct Stamp
{
    qint64 second = std::numeric_limits<qint64>::min();
    QDateTime when;
    QByteArray text;
};

struct State
{
    ~State();

    std::mutex mutex;
    // The file being written; the one replaced at a day change is deleted.
    std::unique_ptr<QFile> file;
    // Folder and file-name prefix, formed together once the application is
    // named ("<app data>/logs/log_").
    QString prefix;
    // Day of the last logged message; invalid before the first one.
    QDate currentDay;
    Clock clock;
    Stamp stamp;
    bool installed = false;
    QtMessageHandler previous = nullptr;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

// Function-local static: constructed before the std::cout buffer, so it is
// destroyed after it and the buffer's last flush still finds a handler.
State& state();

// Opens "<prefix><yyyy-MM-dd-hh-mm-ss>.txt" for appending; none on failure.
std::unique_ptr<QFile> openLogFile(const QString& prefix, const QDateTime& when);

} // namespace AppLog::detail
