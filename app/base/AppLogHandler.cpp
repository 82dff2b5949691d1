#include "AppLog.h"

#include "AppLogState.h"

#include <QLocale>

#include <cstdio>
#include <limits>

namespace {

// Level words by message type, eight characters each.
const char* levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug   ";
    case QtWarningMsg:
        return "Warning ";
    case QtCriticalMsg:
        return "Critical";
    case QtFatalMsg:
        return "Fatal   ";
    case QtInfoMsg:
        return "Info    ";
    }
    return "Debug   ";
}

// The parts of a line around the time, in UTF-8: "level | " and
// " | file:line, function | message\n". Made before the lock is taken.
struct LineParts
{
    QByteArray head;
    QByteArray tail;
};

LineParts lineParts(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LineParts parts;
    parts.head = QByteArray(levelWord(type)) + " | ";
    parts.tail = " | " + QByteArray(context.file ? context.file : "") + ':' +
                 QByteArray::number(context.line) + ", " +
                 QByteArray(context.function ? context.function : "") + " | " + message.toUtf8() +
                 '\n';
    return parts;
}

// "yyyy-MM-dd hh:mm:ss ddd" with the C locale's day names, formatted once
// per second (the caller holds the log's mutex).
const QByteArray& timeText(const QDateTime& when)
{
    static qint64 second = std::numeric_limits<qint64>::min();
    static QByteArray text;
    const qint64 now = when.toMSecsSinceEpoch() / 1000;
    if (now != second) {
        second = now;
        text = QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")).toUtf8();
    }
    return text;
}

// Set while this thread is inside the handler: a message raised by the
// handler's own work goes to stderr instead of deadlocking on the mutex.
thread_local bool insideHandler = false;

} // namespace

void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (insideHandler) {
        const QByteArray text = message.toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
        return;
    }
    insideHandler = true;
    const LineParts parts = lineParts(type, context, message);
    AppLog::detail::State& s = AppLog::detail::state();
    {
        std::lock_guard lock(s.mutex);
        const QDateTime now = s.now();
        if (s.currentDay.isValid() && s.currentDay != now.date() && !s.prefix.isEmpty()) {
            s.file = AppLog::detail::openLogFile(s.prefix, now); // the old one is deleted
            if (!s.file) {
                static const char failed[] = "open log failed";
                std::fwrite(failed, 1, sizeof failed - 1, stderr);
                std::fflush(stderr);
            }
        }
        s.currentDay = now.date();
        if (s.file) {
            s.file->write(parts.head + timeText(now) + parts.tail);
            s.file->flush();
        }
    }
    insideHandler = false;
}
