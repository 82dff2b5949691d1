#include "ui/jobsetup/MachineRecognitionCalibrationReader.h"

#include "base/BoundedFileRead.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr std::int64_t kMaxImagePixels = 20'000'000;
constexpr double kMinCaptureDistanceMm = 5.0;
constexpr double kMinDeterminant = 1e-12;

QString calibrationText(const char* text)
{
    return QCoreApplication::translate("Probe3DTaskManager", text);
}

// A JSON number with an integral value; doubles hold integers exactly up
// to 2^53, beyond which none of these keys can be right anyway.
std::int64_t integer(const QJsonObject& object, const char* key, std::int64_t absent)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return absent;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || std::abs(number) > 9.0e15)
        return absent;
    return static_cast<std::int64_t>(number);
}

bool isFalseBoolean(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && !value.toBool();
}

double finiteNumberOrNan(const QJsonValue& value)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : std::nan("");
}

// An array of exactly count finite JSON numbers.
std::optional<QJsonArray> numbers(const QJsonObject& object, const char* key, int count)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    if (array.size() != count)
        return std::nullopt;
    for (const QJsonValue& element : array) {
        if (!element.isDouble() || !std::isfinite(element.toDouble()))
            return std::nullopt;
    }
    return array;
}

bool invertibleMatrix(const QJsonObject& object, const char* key)
{
    const std::optional<QJsonArray> array = numbers(object, key, 9);
    if (!array)
        return false;
    double m[9];
    for (int i = 0; i < 9; ++i)
        m[i] = array->at(i).toDouble();
    const double det = m[0] * (m[4] * m[8] - m[7] * m[5]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[6] * m[4]);
    return std::isfinite(det) && std::abs(det) > kMinDeterminant;
}

bool zeroOrOne(std::int64_t value)
{
    return value == 0 || value == 1;
}

class CalibrationReader
{
public:
    CalibrationReader(const MachineRecognitionRequest& request, QString* error)
        : request(request), error(error)
    {
    }

    bool read(MachineRecognitionCalibration* calibration)
    {
        if (!sourcesAgree(calibration))
            return fail(QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                          "Supply two calibration JSON files or two complete JSON "
                                          "documents, without mixing them."));
        if (!readDocument(request.firstCalibrationJson, request.firstCalibrationPath, &camera) ||
            !readDocument(request.secondCalibrationJson, request.secondCalibrationPath,
                          &parameters))
            return false;
        if (!versionsAndPurpose())
            return fail(QT_TRANSLATE_NOOP(
                "Probe3DTaskManager", "Unsupported, invalid or demonstration calibration JSON."));
        if (!geometry())
            return fail(QT_TRANSLATE_NOOP(
                "Probe3DTaskManager",
                "Invalid calibration matrices, capture orientation or baseline."));
        const std::int64_t width = integer(camera, "image_width_px", 0);
        const std::int64_t height = integer(camera, "image_height_px", 0);
        if (width < 1 || height < 1 || width > kMaxImagePixels / height)
            return fail(QT_TRANSLATE_NOOP("Probe3DTaskManager", "Invalid calibration image size."));
        double tableY[2] = {0.0, 0.0};
        if (!captures(tableY))
            return false;
        calibration->imageWidth = static_cast<std::int32_t>(width);
        calibration->imageHeight = static_cast<std::int32_t>(height);
        calibration->view0TableY = tableY[0];
        calibration->view1TableY = tableY[1];
        return true;
    }

private:
    bool fail(const char* text)
    {
        if (error)
            *error = calibrationText(text);
        return false;
    }

    bool sourcesAgree(const MachineRecognitionCalibration* calibration) const
    {
        if (!calibration)
            return false;
        const bool pathsEmpty =
            request.firstCalibrationPath.isEmpty() && request.secondCalibrationPath.isEmpty();
        const bool pathsGiven =
            !request.firstCalibrationPath.isEmpty() && !request.secondCalibrationPath.isEmpty();
        if (!request.firstCalibrationJson.isEmpty())
            return !request.secondCalibrationJson.isEmpty() && pathsEmpty;
        return request.secondCalibrationJson.isEmpty() && pathsGiven;
    }

    bool readDocument(const QByteArray& given, const QString& path, QJsonObject* object)
    {
        QByteArray bytes = given;
        if (bytes.isEmpty() && readFileBounded(path, kMaxMachineRecognitionCalibrationBytes,
                                               &bytes) != BoundedFileRead::Read) {
            if (error)
                *error = calibrationText(QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                                           "Cannot read calibration JSON: %1"))
                             .arg(path);
            return false;
        }
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
        if (parse.error != QJsonParseError::NoError || !document.isObject()) {
            if (error)
                *error = calibrationText(QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                                           "Invalid calibration JSON: %1"))
                             .arg(path.isEmpty() ? parse.errorString() : path);
            return false;
        }
        *object = document.object();
        return true;
    }

    bool versionsAndPurpose() const
    {
        return integer(camera, "schema_version", -1) == 1 &&
               integer(parameters, "schema_version", -1) == 1 &&
               integer(parameters, "param_version", -1) == 4 &&
               parameters.value(QLatin1String("valid")) == QJsonValue(true) &&
               isFalseBoolean(camera, "demo_only") && isFalseBoolean(parameters, "demo_only");
    }

    bool geometry() const
    {
        const double baseline =
            finiteNumberOrNan(parameters.value(QLatin1String("measured_baseline_mm")));
        return zeroOrOne(integer(camera, "hmirror", -1)) &&
               zeroOrOne(integer(camera, "vflip", -1)) &&
               integer(parameters, "generation", -1) >= 0 && invertibleMatrix(camera, "K") &&
               numbers(camera, "D", 5).has_value() &&
               invertibleMatrix(parameters, "homography_view0") &&
               invertibleMatrix(parameters, "homography_view1") &&
               invertibleMatrix(parameters, "machine_xy_matrix") && std::isfinite(baseline) &&
               baseline > 0.0;
    }

    bool captures(double tableY[2])
    {
        const QJsonArray list = parameters.value(QLatin1String("captures")).toArray();
        bool seen[2] = {false, false};
        for (const QJsonValue& element : list) {
            const QJsonObject capture = element.toObject();
            const std::int64_t id = integer(capture, "capture_id", -1);
            const double y = finiteNumberOrNan(capture.value(QLatin1String("actual_table_y_mm")));
            if (!zeroOrOne(id) || seen[id] || !std::isfinite(y) ||
                capture.value(QLatin1String("position")).toString() !=
                    QStringLiteral("view%1").arg(id))
                return fail(QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                              "Invalid calibrated capture positions."));
            seen[id] = true;
            tableY[id] = y;
        }
        if (list.size() != 2 || !seen[0] || !seen[1] ||
            std::abs(tableY[0] - tableY[1]) < kMinCaptureDistanceMm)
            return fail(QT_TRANSLATE_NOOP(
                "Probe3DTaskManager", "Calibration must contain two distinct capture positions."));
        return true;
    }

    const MachineRecognitionRequest& request;
    QString* error;
    QJsonObject camera;
    QJsonObject parameters;
};

} // namespace

bool readMachineRecognitionCalibration(const MachineRecognitionRequest& request,
                                       MachineRecognitionCalibration* calibration, QString* error)
{
    if (error)
        error->clear();
    return CalibrationReader(request, error).read(calibration);
}
