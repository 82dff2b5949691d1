/*
 * Saves and restores one coordinate system as a JSON object, with its layers and operations nested
 * as arrays. Loading frees the objects held before, then builds each operation as the class its
 * JSON asks for and lets it read its own fields. The destructor frees through the same helper.
 */
#include "model/Coordinates.h"

#include "model/JsonFields.h"
#include "model/NewUuid.h"
#include "model/PathFactory.h"

#include <QJsonArray>

Coordinates::~Coordinates()
{
    deleteContent();
}

// The lists are emptied after the deletes, so a later call, such as the destructor after fromJson,
// finds no dangling pointers.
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
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("originPoint"), static_cast<int>(originPoint));
    o.insert(QStringLiteral("fileName"), fileName);

    QJsonArray layers;
    for (const Graphics* layer : graphics)
        if (layer)
            layers.append(layer->toJson());
    o.insert(QStringLiteral("images"), layers);

    QJsonArray operations;
    // A null or unknown kind is dropped, so the stored array can be shorter than the list and an
    // index into one need not match the other.
    for (const Paths* path : paths)
        if (path && isKnownPathType(static_cast<int32_t>(path->getType())))
            operations.append(path->toJson());
    o.insert(QStringLiteral("path"), operations);

    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("graphicsshow"), graphicsShow);
    o.insert(QStringLiteral("pathsshow"), pathsShow);
    o.insert(QStringLiteral("active"), activeState);
    o.insert(QStringLiteral("uuid"), JsonFields::utf8Text(uuid));
    return o;
}

void Coordinates::fromJson(const QJsonObject& o)
{
    using namespace JsonFields;
    name = toText(o[QStringLiteral("name")]);
    originPoint = static_cast<OriginPoint>(toInt32(o[QStringLiteral("originPoint")]));
    fileName = toText(o[QStringLiteral("fileName")]);

    // Pointers taken earlier from getGraphics or getPath dangle from here on.
    deleteContent();
    for (const QJsonValue element : toArray(o[QStringLiteral("images")])) {
        auto* layer = new Graphics;
        layer->fromJson(toObject(element));
        graphics.append(layer);
    }
    for (const QJsonValue element : toArray(o[QStringLiteral("path")])) {
        const QJsonObject object = toObject(element);
        std::unique_ptr<Paths> path = createPathForJson(object);
        if (!path)
            continue;
        path->fromJson(object);
        // Asked only after the operation has read its JSON, so a stored identity is kept and just
        // an empty one is replaced.
        if (path->getId().empty())
            path->setId(newBracedUuid());
        // From here the list owns the operation, and deleteContent deletes it.
        paths.append(path.release());
    }

    id = toInt32(o[QStringLiteral("id")]);
    graphicsShow = toBool(o[QStringLiteral("graphicsshow")]);
    pathsShow = toBool(o[QStringLiteral("pathsshow")]);
    activeState = toBool(o[QStringLiteral("active")]);
    uuid = toUtf8(o[QStringLiteral("uuid")]);
}
