#pragma once
// The program's daily log. Every toolkit message (debug, info, warning,
// critical, fatal) and every line written to std::cout goes, one line per
// message, into "logs/log_<yyyy-MM-dd-hh-mm-ss>.txt" in the application data
// folder; a message on a new calendar day opens a new file, and ".txt" files
// older than seven days are deleted when the log starts.
//
// Threads: the handler runs on whichever thread emits a message. One mutex
// guards the file, the day of the last message and the std::cout line
// buffer, so lines never interleave and a day change opens one file only.
// The log text is UTF-8 whatever the locale, and the day names are the C
// locale's, so the file reads the same on every machine.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

// Prepares the folder, deletes old files, opens the first file and, only if
// that open succeeded, installs myMessageOutput and takes over std::cout's
// buffer (std::cerr is left alone). Called once by start-up, after the
// application object has its name.
void logSysInit();

// The toolkit message handler installed by logSysInit.
void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

namespace AppLog {

// The log's notion of now; tests inject theirs. An empty clock restores the
// local wall clock.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);

// The "logs" folder of the application data folder, ending with "/".
QString logFolder();
// The path of the file being written, empty when none is open.
QString currentFile();

// Uninstalls the handler, hands std::cout its own buffer back (after logging
// a pending partial line) and closes the file. The log may be started again.
void shutdown();

} // namespace AppLog
