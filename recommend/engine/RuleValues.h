#pragma once
// The value model the rule engine evaluates in: JSON turned into QVariant
// with null kept apart from missing (an invalid QVariant is a missing path,
// a QVariant holding nullptr a present null member).

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QVariant>

namespace rulevalues {

QVariant fromJson(const QJsonValue& value);
QMap<QString, QVariant> mapFromJson(const QJsonObject& object);

inline bool isMissing(const QVariant& v)
{
    return !v.isValid();
}
bool isNull(const QVariant& v);
// Integer or floating-point; booleans and texts are not numbers.
bool isNumber(const QVariant& v);
// Numbers as themselves, numeric texts read in the C locale, booleans 1/0,
// everything else 0.
double looseNumber(const QVariant& v);
// The truth of a presence operator's operand.
bool truthy(const QVariant& v);

} // namespace rulevalues
