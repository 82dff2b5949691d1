#include "model/Graphics.h"

#include "model/JsonFields.h"

QJsonObject Graphics::toJson() const
{
    QJsonObject o;
    o["name"] = name;
    o["id"] = id;
    o["type"] = static_cast<int>(type);
    o["color"] =
        color.name(color.isValid() && color.alpha() != 255 ? QColor::HexArgb : QColor::HexRgb);
    o["activeState"] = activeState;
    o["showState"] = showState;
    o["list_meshes_uuids"] = JsonFields::fromUtf8List(meshesUuidList);
    return o;
}

void Graphics::fromJson(const QJsonObject& o)
{
    using namespace JsonFields;
    name = toText(o["name"]);
    id = toInt32(o["id"]);
    type = static_cast<GraphicsType>(toInt32(o["type"]));
    color = QColor(toText(o["color"]));
    activeState = toBool(o["activeState"]);
    showState = toBool(o["showState"]);
    meshesUuidList = toUtf8List(o["list_meshes_uuids"]);
}
