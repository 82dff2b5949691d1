/*
 * Turns a layer into a JSON object and back under the same keys; reading overwrites every field,
 * so a key absent from the object clears what the layer held.
 */
#include "model/Graphics.h"

#include "model/JsonFields.h"

QJsonObject Graphics::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("type"), static_cast<int>(type));
    // Opaque red becomes "#ff0000" and red with alpha 128 "#80ff0000"; QColor reads both forms
    // back.
    o[QStringLiteral("color")] =
        color.name(color.isValid() && color.alpha() != 255 ? QColor::HexArgb : QColor::HexRgb);
    o.insert(QStringLiteral("activeState"), activeState);
    o.insert(QStringLiteral("showState"), showState);
    o.insert(QStringLiteral("list_meshes_uuids"), JsonFields::fromUtf8List(meshesUuidList));
    return o;
}

void Graphics::fromJson(const QJsonObject& o)
{
    using namespace JsonFields;
    name = toText(o[QStringLiteral("name")]);
    id = toInt32(o[QStringLiteral("id")]);
    type = static_cast<GraphicsType>(toInt32(o[QStringLiteral("type")]));
    // A missing colour reads as empty text, which makes the QColor invalid, as in a layer that was
    // never given one.
    color = QColor(toText(o[QStringLiteral("color")]));
    activeState = toBool(o[QStringLiteral("activeState")]);
    showState = toBool(o[QStringLiteral("showState")]);
    meshesUuidList = toUtf8List(o[QStringLiteral("list_meshes_uuids")]);
}
