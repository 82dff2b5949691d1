/*
 * Turns a list of placed tabs into a JSON array and back, one element per tab in list order,
 * leaving each tab's own fields to supportToJson and supportFromJson.
 */
#include "model/ContourKeys.h"

namespace ContourKeys {

QJsonArray supportListToJson(const QList<support>& list)
{
    QJsonArray array;
    for (const support& tab : list)
        array.append(supportToJson(tab));
    return array;
}

QList<support> supportListFromJson(const QJsonValue& value)
{
    QList<support> list;
    for (const QJsonValue element : JsonFields::toArray(value))
        list.append(supportFromJson(JsonFields::toObject(element)));
    return list;
}

} // namespace ContourKeys
