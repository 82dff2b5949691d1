#pragma once
// The JSON form of the placed tabs, shared by the contour operations.

#include "model/JsonFields.h"
#include "model/Support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace ContourKeys {

QJsonArray supportListToJson(const QList<support>& list);
QList<support> supportListFromJson(const QJsonValue& value);

} // namespace ContourKeys
