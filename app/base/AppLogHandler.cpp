#include "AppLog.h"

#include "AppLogState.h"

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

QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                      const QDateTime& when)
{
    // One pass of arg(): a "%1" inside the message stays as it is.
    return QStringLiteral("%1 | %6 | %2:%3, %4 | %5\n")
        .arg(QLatin1String(levelWord(type)),
             context.file ? QString::fromUtf8(context.file) : QString(),
             QString::number(context.line),
             context.function ? QString::fromUtf8(context.function) : QString(), message,
             QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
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
            s.file->write(formatLogLine(type, context, message, now).toUtf8());
            s.file->flush();
        }
    }
    insideHandler = false;
}
