#pragma once
// Reading "safety_limits.json" without a SafetyManager: the safety manager
// loads through it, and the operation checks read the machine's limits
// afresh before every computation. Reading never writes or creates a file.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <string>

// Travel range of one axis. Nothing keeps min below max.
struct AxisLimits
{
    double min = -10000.0;
    double max = 10000.0;
};

// The limits a file holds; a value the file leaves out or mistypes keeps
// the default here. Axis names keep the case the file gives them.
struct SafetyLimitsRecord
{
    QHash<QByteArray, AxisLimits> axes;
    double feedrateLimit = 100000.0;
    double spindleRpmLimit = 24000.0;
    int toolNumberLimit = 20;
    double safeZHeight = 10.0;
};

struct SafetyLimitsRead
{
    enum class Outcome {
        Missing,    // no file at the path
        Loaded,     // `limits` holds what the file says
        Unreadable, // not opened, not JSON, not an object or empty: `error`
        Invalid,    // JSON without a "safety_limits" object
    };
    Outcome outcome = Outcome::Missing;
    SafetyLimitsRecord limits;
    std::string error;

    bool loaded() const { return outcome == Outcome::Loaded; }
};

SafetyLimitsRead readSafetyLimitsFile(const QString& path);

// The file's top object; throws std::runtime_error with the reason when the
// file cannot be opened, is no JSON or holds no object.
QJsonObject readSafetyLimitsJson(const QString& path);

// Fills `limits` from a file's top object; false, changing nothing, when it
// has no "safety_limits" object.
bool safetyLimitsFromJson(const QJsonObject& root, SafetyLimitsRecord& limits);
