#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The pieces of the machine's reports that the maintenance reminder reads,
// when it reminds, and where it keeps what it has recorded.
namespace maintenance {

inline constexpr qint64 kReminderIntervalSeconds = 180000; // 50 hours of running

// The state word of a status report "<Word|...>" or "<Word>", trimmed; empty
// when the payload is not such a report or the word is blank.
QString statusWord(const QByteArray& payload);

// The serial number of an information report holding "sn = ", trimmed and
// cut at a zero byte; empty otherwise.
QString serialNumber(const QByteArray& payload);

// The running seconds of an information report holding
// "sys-time-data = a,b,seconds"; nothing when absent, unreadable or negative.
std::optional<qint64> runningSeconds(const QByteArray& payload);

// More than the interval run since the recorded maintenance; a running time
// below the recorded one is never due.
bool reminderDue(qint64 runningSeconds, qint64 recordedSeconds);

// "maintenance/<hex of the serial's UTF-8 bytes>/last_completed_running_seconds"
QString runningSecondsKey(const QString& serial);

inline constexpr const char* kSchemaKey = "maintenance/schema_version";
inline constexpr const char* kFileName = "maintenance.ini";

} // namespace maintenance
