#include "base/AppLog.h"

#include "base/AppLogState.h"

#include <QLocale>

#include <cstdio>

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

// The local time of this message with its text "yyyy-MM-dd hh:mm:ss ddd"
// (C-locale day names). The wall clock is read as UTC, which is cheap, and
// turned into local time and text once per second: the conversion looks at
// the time-zone file on every call. An injected clock is used as it is.
// The caller holds the log's mutex.
const AppLog::detail::Stamp& stampNow(AppLog::detail::State& s)
{
    AppLog::detail::Stamp& stamp = s.stamp;
    QDateTime when;
    qint64 second = 0;
    if (s.clock) {
        when = s.clock();
        second = when.toMSecsSinceEpoch() / 1000;
    } else {
        second = QDateTime::currentMSecsSinceEpoch() / 1000;
    }
    if (s.clock || second != stamp.second) {
        stamp.second = second;
        stamp.when = s.clock ? when : QDateTime::fromSecsSinceEpoch(second);
        stamp.text =
            QLocale::c().toString(stamp.when, QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")).toUtf8();
    }
    return stamp;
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
        const AppLog::detail::Stamp& now = stampNow(s);
        const QDate today = now.when.date();
        if (s.currentDay.isValid() && s.currentDay != today && !s.prefix.isEmpty()) {
            s.file = AppLog::detail::openLogFile(s.prefix, now.when); // the old one is deleted
            if (!s.file) {
                static const char failed[] = "open log failed";
                std::fwrite(failed, 1, sizeof failed - 1, stderr);
                std::fflush(stderr);
            }
        }
        s.currentDay = today;
        if (s.file) {
            s.file->write(parts.head + now.text + parts.tail);
            s.file->flush();
        }
    }
    insideHandler = false;
}
