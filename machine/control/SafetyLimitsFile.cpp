/*
 * Turns the limits file into a SafetyLimitsRecord, with defaults standing in for single values
 * that are absent or of the wrong type. readSafetyLimitsFile runs the whole path: it checks that
 * the file exists, has readSafetyLimitsJson parse it, passes the top object to
 * safetyLimitsFromJson, and reports the result as an outcome instead of an exception.
 */
#include "machine/control/SafetyLimitsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Nothing is converted: a number written as a string, such as "500", gives the fallback just as an
// absent key does.
double limitOr(const QJsonObject& object, const char* key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

int wholeLimitOr(const QJsonObject& object, const char* key, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const double real = value.toDouble();
    // 12.0 is accepted as 12, while 20.5 gives the fallback. The range test has to precede the
    // cast, since converting a double that does not fit an int is undefined.
    if (real != std::floor(real) || real < std::numeric_limits<int>::min() ||
        real > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(real);
}

} // namespace

QJsonObject readSafetyLimitsJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("Cannot open file: " + path.toStdString());
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::runtime_error("JSON parse error: " + parseError.errorString().toStdString());
    // A top-level array is valid JSON and parses without error, so it needs its own refusal.
    if (!document.isObject())
        throw std::runtime_error("JSON document is not an object");
    return document.object();
}

bool safetyLimitsFromJson(const QJsonObject& root, SafetyLimitsRecord& limits)
{
    const QJsonValue limitsValue = root.value(QLatin1String("safety_limits"));
    if (!limitsValue.isObject())
        return false;
    const QJsonObject object = limitsValue.toObject();
    const QJsonValue axesValue = object.value(QLatin1String("axes"));
    // Without an "axes" object the record's axes stay as they are and the other limits are still
    // read.
    if (axesValue.isObject()) {
        const QJsonObject axes = axesValue.toObject();
        for (auto it = axes.begin(); it != axes.end(); ++it) {
            if (!it.value().isObject())
                continue;
            const QJsonObject axis = it.value().toObject();
            // Each side falls back on its own: an axis giving only a min of 0 becomes 0 to 10000.
            limits.axes.insert(it.key().toUtf8(), AxisLimits{limitOr(axis, "min", -10000.0),
                                                             limitOr(axis, "max", 10000.0)});
        }
    }
    // The fallbacks are fixed numbers, not what the record held before, so these four fields are
    // overwritten on every successful read.
    limits.feedrateLimit = limitOr(object, "max_feedrate", 100000.0);
    limits.spindleRpmLimit = limitOr(object, "max_spindle_rpm", 24000.0);
    limits.toolNumberLimit = wholeLimitOr(object, "max_tool_number", 20);
    limits.safeZHeight = limitOr(object, "safe_z_height", 10.0);
    return true;
}

SafetyLimitsRead readSafetyLimitsFile(const QString& path)
{
    SafetyLimitsRead read;
    if (!QFileInfo::exists(path))
        return read;
    try {
        const QJsonObject root = readSafetyLimitsJson(path);
        // An empty object is thrown into the handler below, so "{}" is reported as Unreadable,
        // whereas a filled object without "safety_limits" is Invalid.
        if (root.isEmpty())
            throw std::runtime_error("Failed to parse JSON file");
        if (!safetyLimitsFromJson(root, read.limits)) {
            read.outcome = SafetyLimitsRead::Outcome::Invalid;
            read.error = "Invalid JSON structure";
            return read;
        }
        read.outcome = SafetyLimitsRead::Outcome::Loaded;
    } catch (const std::exception& error) {
        read.outcome = SafetyLimitsRead::Outcome::Unreadable;
        read.error = error.what();
    }
    return read;
}
