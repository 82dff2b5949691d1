/*
 * Converts the library's groups to and from a JSON object with one "tool_list" array, leaving each
 * group's content to Tools; groupId and toolId are not written, and reading leaves them unchanged.
 */
#include "model/Tool_list.h"

#include "model/JsonFields.h"

#include <QJsonArray>

QJsonObject Tool_list::toJson() const
{
    QJsonArray array;
    for (const Tools& group : tool_list)
        array.append(group.toJson());
    QJsonObject object;
    object.insert(QStringLiteral("tool_list"), array);
    return object;
}

void Tool_list::fromJson(const QJsonObject& object)
{
    tool_list.clear();
    for (const QJsonValue element : JsonFields::toArray(object[QStringLiteral("tool_list")])) {
        Tools group;
        group.fromJson(JsonFields::toObject(element));
        tool_list.append(group);
    }
}
