#pragma once

#include <QJsonObject>
#include <QString>

// Checks of the two vision-calibration files a camera machine keeps: that
// each is a usable calibration of the version this program reads. Only the
// shape is checked, not the values.
namespace vision_calibration {

inline constexpr const char* kRemoteDirectory = "/sd/.VCal";
inline constexpr const char* kInputName = "VCalInput.json";
inline constexpr const char* kResultName = "VCalResult.json";

// The file as a JSON object; an empty object when it cannot be read or parsed.
QJsonObject readObject(const QString& path);

bool cameraParametersValid(const QJsonObject& input);
bool calibrationResultValid(const QJsonObject& result);

} // namespace vision_calibration
