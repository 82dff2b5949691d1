/*
 * Stores a group as its name and an array of cutters, each converted by Tool itself.
 */
#include "model/Tools.h"

#include "model/JsonFields.h"

#include <QJsonArray>

QJsonObject Tools::toJson() const
{
    QJsonArray array;
    for (const Tool& tool : tools)
        array.append(tool.toJson());
    QJsonObject object;
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("tools"), array);
    return object;
}

void Tools::fromJson(const QJsonObject& object)
{
    name = JsonFields::toText(object[QStringLiteral("name")]);
    // Reading replaces the old cutters instead of adding to them, while id and parentId keep the
    // values they had.
    tools.clear();
    for (const QJsonValue element : JsonFields::toArray(object[QStringLiteral("tools")])) {
        Tool tool;
        tool.fromJson(JsonFields::toObject(element));
        tools.append(tool);
    }
}
