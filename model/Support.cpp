#include "model/Support.h"

#include "model/JsonFields.h"

namespace {

void writeVec3(QJsonObject& object, const char* prefix, const glm::vec3& value)
{
    const QString name = QString::fromLatin1(prefix);
    object[name + "x"] = static_cast<double>(value.x);
    object[name + "y"] = static_cast<double>(value.y);
    object[name + "z"] = static_cast<double>(value.z);
}

float readFloat(const QJsonObject& object, const QString& key)
{
    return static_cast<float>(JsonFields::toDouble(object[key]));
}

glm::vec3 readVec3(const QJsonObject& object, const char* prefix)
{
    const QString name = QString::fromLatin1(prefix);
    return {readFloat(object, name + "x"), readFloat(object, name + "y"),
            readFloat(object, name + "z")};
}

} // namespace

QJsonObject supportToJson(const support& tab)
{
    QJsonObject object;
    object.insert(QStringLiteral("shape"), tab.shape);
    object.insert(QStringLiteral("type"), tab.type);
    object.insert(QStringLiteral("distancenum"), tab.distancenum);
    object.insert(QStringLiteral("length"), static_cast<double>(tab.length));
    object.insert(QStringLiteral("width"), static_cast<double>(tab.width));
    writeVec3(object, "position", tab.position);
    object.insert(QStringLiteral("idmesh"), JsonFields::utf8Text(tab.idmesh));
    object.insert(QStringLiteral("mesh_uuid"), JsonFields::utf8Text(tab.mesh_uuid));
    writeVec3(object, "lineseg_start", tab.lineseg_start);
    writeVec3(object, "lineseg_end", tab.lineseg_end);
    writeVec3(object, "intersect_point", tab.intersect_point);
    writeVec3(object, "normal", tab.normal);
    return object;
}

support supportFromJson(const QJsonObject& object)
{
    support tab;
    tab.shape = JsonFields::toInt32(object[QStringLiteral("shape")]);
    tab.type = JsonFields::toInt32(object[QStringLiteral("type")]);
    tab.distancenum = JsonFields::toDouble(object[QStringLiteral("distancenum")]);
    tab.length = readFloat(object, "length");
    tab.width = readFloat(object, "width");
    tab.position = readVec3(object, "position");
    tab.idmesh = JsonFields::toUtf8(object[QStringLiteral("idmesh")]);
    tab.mesh_uuid = JsonFields::toUtf8(object[QStringLiteral("mesh_uuid")]);
    tab.lineseg_start = readVec3(object, "lineseg_start");
    tab.lineseg_end = readVec3(object, "lineseg_end");
    tab.intersect_point = readVec3(object, "intersect_point");
    tab.normal = readVec3(object, "normal");
    return tab;
}
