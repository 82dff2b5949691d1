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

// The files come from the machine; a calibration is a few kilobytes, so a
// larger file than this is not one and is not read.
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The file as a JSON object; an empty object when it cannot be read or
// parsed, or is larger than kMaxFileBytes.
QJsonObject readObject(const QString& path);

bool cameraParametersValid(const QJsonObject& input);
bool calibrationResultValid(const QJsonObject& result);

} // namespace vision_calibration
