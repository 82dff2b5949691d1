#pragma once
// The JSON form of the placed tabs, shared by the contour operations.

#include "JsonFields.h"
#include "Support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace ContourKeys {

QJsonArray supportListToJson(const QList<support>& list);
QList<support> supportListFromJson(const QJsonValue& value);

} // namespace ContourKeys
