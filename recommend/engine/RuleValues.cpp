/*
 * Converts JSON into QVariant trees and reads numbers and truth values out of them by fixed rules.
 * fromJson() and mapFromJson() call each other to descend through nested arrays and objects. The
 * result keeps null and undefined apart, which isNull() depends on, and looseNumber() and truthy()
 * both use isNumber() to recognise numeric types. No state is shared between calls.
 */
#include "recommend/engine/RuleValues.h"

#include <QJsonArray>
#include <QVariantList>

#include <cmath>

namespace rulevalues {

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        // A variant holding nullptr is valid, unlike the empty one returned at the end for
        // undefined. Returning {} here would make a null member look missing.
        return QVariant::fromValue(nullptr);
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::Double:
        return QVariant(value.toDouble());
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = value.toArray();
        list.reserve(array.size());
        for (const QJsonValue& element : array)
            list.append(fromJson(element));
        return list;
    }
    case QJsonValue::Object:
        return QVariant(mapFromJson(value.toObject()));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QMap<QString, QVariant> mapFromJson(const QJsonObject& object)
{
    QMap<QString, QVariant> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return map;
}

bool isNull(const QVariant& v)
{
    // Tests the stored type because QVariant::isNull() is also true for an invalid variant, which
    // here means missing.
    return v.isValid() && v.userType() == QMetaType::Nullptr;
}

bool isNumber(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double looseNumber(const QVariant& v)
{
    if (isNumber(v))
        return v.toDouble();
    if (v.userType() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (v.userType() == QMetaType::QString) {
        // QString::toDouble reads the C locale whatever the process locale.
        bool ok = false;
        // " 2.5 " reads as 2.5, while "2,5" and "6mm" fail to parse and count as 0.
        const double x = v.toString().trimmed().toDouble(&ok);
        return ok ? x : 0.0;
    }
    return 0.0;
}

bool truthy(const QVariant& v)
{
    if (v.userType() == QMetaType::Bool)
        return v.toBool();
    if (v.userType() == QMetaType::QString) {
        const QString text = v.toString();
        // Only an empty text, "0" and "false" in any case are false. The text is not parsed, so
        // "0.0" and "no" are true.
        return !text.isEmpty() && text != QLatin1String("0") &&
               text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    if (isNumber(v))
        return std::round(v.toDouble()) != 0.0;
    return false;
}

} // namespace rulevalues
