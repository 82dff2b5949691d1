#pragma once
// Reading and writing single JSON members the way every record of the model
// does: a missing key, a null or a value of another JSON type gives the
// type's empty value, never the value the field held before.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace JsonFields {

// A JSON number with an exact integral value inside the 32-bit range; any
// other value (a fraction, a string, a bool, a missing key) gives 0.
int32_t toInt32(const QJsonValue& value);
// A JSON number, else 0.0.
double toDouble(const QJsonValue& value);
// A JSON number narrowed to the nearest float (beyond the float range, the
// largest float of that sign), else 0.0f.
float toFloat(const QJsonValue& value);
// True only for a JSON true.
bool toBool(const QJsonValue& value);
// A JSON string, else the empty text.
QString toText(const QJsonValue& value);
// A JSON string as UTF-8 bytes, else the empty string.
std::string toUtf8(const QJsonValue& value);
// A JSON object or array, else an empty one.
QJsonObject toObject(const QJsonValue& value);
QJsonArray toArray(const QJsonValue& value);

// Strings of an array as UTF-8 (non-strings give empty strings); a missing
// key or a non-array value gives an empty list.
std::vector<std::string> toUtf8List(const QJsonValue& value);
QJsonArray fromUtf8List(const std::vector<std::string>& list);

// Per-stage lists: numbers (non-numbers give 0.0) and flags (true only for
// a JSON true).
QList<double> toDoubleList(const QJsonValue& value);
QJsonArray fromDoubleList(const QList<double>& list);
QList<bool> toBoolList(const QJsonValue& value);
QJsonArray fromBoolList(const QList<bool>& list);

inline QString utf8Text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace JsonFields
