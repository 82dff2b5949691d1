#include "model/Tools.h"

#include "model/JsonFields.h"

#include <QJsonArray>

QJsonObject Tools::toJson() const
{
    QJsonArray array;
    for (const Tool& tool : tools)
        array.append(tool.toJson());
    QJsonObject object;
    object["name"] = name;
    object["tools"] = array;
    return object;
}

void Tools::fromJson(const QJsonObject& object)
{
    name = JsonFields::toText(object["name"]);
    tools.clear();
    for (const QJsonValue element : JsonFields::toArray(object["tools"])) {
        Tool tool;
        tool.fromJson(JsonFields::toObject(element));
        tools.append(tool);
    }
}
