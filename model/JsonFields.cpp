/*
 * Checks the JSON type of a value before converting it, so unusable input ends as an empty value
 * instead of an error. The list readers go through toArray and then use one scalar reader per
 * element. An element of the wrong type therefore still takes its place in the list, and those
 * after it keep their index.
 */
#include "model/JsonFields.h"

#include <cmath>
#include <limits>

namespace JsonFields {

int32_t toInt32(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 3.0 passes as 3, while 2.5 differs from its truncated 2 and gives 0.
    if (!std::isfinite(number) || number != std::trunc(number))
        return 0;
    // The range is tested on the double because casting one outside it to int32_t is undefined;
    // 2147483648 gives 0, not a wrapped negative number.
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(number);
}

double toDouble(const QJsonValue& value)
{
    return value.isDouble() ? value.toDouble() : 0.0;
}

float toFloat(const QJsonValue& value)
{
    const double number = toDouble(value);
    // The limits are compared as doubles before the cast, so 1e39 becomes the largest float, about
    // 3.4e38, and not infinity.
    constexpr double largest = std::numeric_limits<float>::max();
    if (number > largest)
        return std::numeric_limits<float>::max();
    if (number < -largest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(number);
}

bool toBool(const QJsonValue& value)
{
    return value.isBool() && value.toBool();
}

QString toText(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

std::string toUtf8(const QJsonValue& value)
{
    return toText(value).toUtf8().toStdString();
}

QJsonObject toObject(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonArray toArray(const QJsonValue& value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

std::vector<std::string> toUtf8List(const QJsonValue& value)
{
    std::vector<std::string> list;
    // Nothing is skipped: ["a", 5, "b"] gives "a", an empty string and "b".
    for (const QJsonValue element : toArray(value))
        list.push_back(toUtf8(element));
    return list;
}

QJsonArray fromUtf8List(const std::vector<std::string>& list)
{
    QJsonArray array;
    for (const std::string& text : list)
        array.append(utf8Text(text));
    return array;
}

QList<double> toDoubleList(const QJsonValue& value)
{
    QList<double> list;
    for (const QJsonValue element : toArray(value))
        list.append(toDouble(element));
    return list;
}

QJsonArray fromDoubleList(const QList<double>& list)
{
    QJsonArray array;
    for (double number : list)
        array.append(number);
    return array;
}

QList<bool> toBoolList(const QJsonValue& value)
{
    QList<bool> list;
    for (const QJsonValue element : toArray(value))
        list.append(toBool(element));
    return list;
}

QJsonArray fromBoolList(const QList<bool>& list)
{
    QJsonArray array;
    for (bool flag : list)
        array.append(flag);
    return array;
}

} // namespace JsonFields
