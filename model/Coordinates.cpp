#include "model/Coordinates.h"

#include "model/JsonFields.h"
#include "model/NewUuid.h"
#include "model/PathFactory.h"

#include <QJsonArray>

Coordinates::~Coordinates()
{
    deleteContent();
}

void Coordinates::deleteContent()
{
    qDeleteAll(graphics);
    graphics.clear();
    qDeleteAll(paths);
    paths.clear();
}

QJsonObject Coordinates::toJson() const
{
    QJsonObject o;
    o["name"] = name;
    o["originPoint"] = static_cast<int>(originPoint);
    o["fileName"] = fileName;

    QJsonArray layers;
    for (const Graphics* layer : graphics)
        if (layer)
            layers.append(layer->toJson());
    o["images"] = layers;

    QJsonArray operations;
    for (const Paths* path : paths)
        if (path && isKnownPathType(static_cast<int32_t>(path->getType())))
            operations.append(path->toJson());
    o["path"] = operations;

    o["id"] = id;
    o["graphicsshow"] = graphicsShow;
    o["pathsshow"] = pathsShow;
    o["active"] = activeState;
    o["uuid"] = JsonFields::utf8Text(uuid);
    return o;
}

void Coordinates::fromJson(const QJsonObject& o)
{
    using namespace JsonFields;
    name = toText(o["name"]);
    originPoint = static_cast<OriginPoint>(toInt32(o["originPoint"]));
    fileName = toText(o["fileName"]);

    deleteContent();
    for (const QJsonValue element : toArray(o["images"])) {
        auto* layer = new Graphics;
        layer->fromJson(toObject(element));
        graphics.append(layer);
    }
    for (const QJsonValue element : toArray(o["path"])) {
        const QJsonObject object = toObject(element);
        std::unique_ptr<Paths> path = createPathForJson(object);
        if (!path)
            continue;
        path->fromJson(object);
        if (path->getId().empty())
            path->setId(newBracedUuid());
        paths.append(path.release());
    }

    id = toInt32(o["id"]);
    graphicsShow = toBool(o["graphicsshow"]);
    pathsShow = toBool(o["pathsshow"]);
    activeState = toBool(o["active"]);
    uuid = toUtf8(o["uuid"]);
}
