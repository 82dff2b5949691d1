/*
 * Reads a calibration file into a JSON object and judges its shape by field types, array lengths
 * and version numbers. A file that cannot be read gives an empty object, which both checks refuse
 * because its schema_version falls back to 0.
 */
#include "machine/control/VisionCalibrationCheck.h"

#include "base/BoundedFileRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace vision_calibration {

namespace {

bool arrayOf(const QJsonObject& object, const char* key, int size)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isArray() && value.toArray().size() == size;
}

// A missing key, a null or the number 0 does not pass: the file has to state false outright.
bool falseBoolean(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && !value.toBool();
}

// A fraction such as 4.5 or a non-number also gives `absent`, so callers pass a value that fails
// their own test: 0 where 1 or 4 is needed, -1 where 0 or more is.
int integer(const QJsonObject& object, const char* key, int absent)
{
    return object.value(QLatin1String(key)).toInt(absent);
}

} // namespace

QJsonObject readObject(const QString& path)
{
    QByteArray contents;
    if (readFileBounded(path, kMaxFileBytes, &contents) != BoundedFileRead::Read)
        return {};
    return QJsonDocument::fromJson(contents).object();
}

bool cameraParametersValid(const QJsonObject& input)
{
    return integer(input, "schema_version", 0) == 1 && falseBoolean(input, "demo_only") &&
           arrayOf(input, "K", 9) && arrayOf(input, "D", 5);
}

bool calibrationResultValid(const QJsonObject& result)
{
    return integer(result, "schema_version", 0) == 1 && integer(result, "param_version", 0) == 4 &&
           result.value(QLatin1String("valid")).toBool(false) &&
           falseBoolean(result, "demo_only") && integer(result, "generation", -1) >= 0 &&
           arrayOf(result, "homography_view0", 9) && arrayOf(result, "homography_view1", 9) &&
           arrayOf(result, "machine_xy_matrix", 9) && arrayOf(result, "captures", 2) &&
           result.value(QLatin1String("measured_baseline_mm")).isDouble();
}

} // namespace vision_calibration
