#include "model/MaterialData.h"

#include "model/JsonFields.h"

#include <QJsonValue>

MaterialData::MaterialData(const MaterialData* other)
    : MaterialData(other ? *other : MaterialData())
{
}

QJsonObject MaterialData::toJson() const
{
    QJsonObject object;
    object["id"] = id;
    object["name"] = name;
    object["image"] = image.isEmpty() ? QJsonValue(QJsonValue::Null)
                                      : QJsonValue(QString::fromLatin1(image.toBase64()));
    return object;
}

void MaterialData::fromJson(const QJsonObject& object)
{
    id = JsonFields::toText(object["id"]);
    name = JsonFields::toText(object["name"]);
    image = QByteArray::fromBase64(JsonFields::toText(object["image"]).toLatin1());
}
