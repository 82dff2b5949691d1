#pragma once
// A work coordinate system of the project: one machined side with its work
// origin, the layers of objects and the operations that belong to it.

#include "model/Graphics.h"
#include "model/Paths.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <string>

// Where the work origin lies on the stock: 0 to 4 top face (front left,
// front right, centre, back left, back right), 5 to 9 the same on the
// bottom face, 10 none, 11 to 14 centre of the left end (rotary stock).
enum OriginPoint : int32_t {};

class Coordinates
{
public:
    Coordinates() = default;
    // Owns its layers and operations, so it is not copied.
    Coordinates(const Coordinates&) = delete;
    Coordinates& operator=(const Coordinates&) = delete;
    // Deletes every layer and operation.
    ~Coordinates();

    int32_t getId() const { return id; }
    void setId(int32_t value) { id = value; }
    QString getName() const { return name; }
    void setName(const QString& value) { name = value; }
    OriginPoint getOriginPoint() const { return originPoint; }
    void setOriginPoint(const OriginPoint& value) { originPoint = value; }
    // The layers and operations themselves; the setters take ownership of
    // the new objects and delete none of the old ones.
    QList<Graphics*> getGraphics() const { return graphics; }
    void setGraphics(const QList<Graphics*>& value) { graphics = value; }
    QString getFileName() const { return fileName; }
    void setFileName(const QString& value) { fileName = value; }
    QList<Paths*> getPath() const { return paths; }
    void setPath(const QList<Paths*>& value) { paths = value; }
    bool getGraphicsShow() const { return graphicsShow; }
    void setGraphicsShow(bool value) { graphicsShow = value; }
    bool getPathssShow() const { return pathsShow; }
    void setPathsShow(bool value) { pathsShow = value; }
    bool getActiveState() const { return activeState; }
    void setActiveState(bool value) { activeState = value; }
    std::string getUuid() const { return uuid; }
    void setUuid(std::string value) { uuid = std::move(value); }

    // Operations of a kind outside 0 to 17 are left out.
    QJsonObject toJson() const;
    // Replaces the layers and operations (deleting those held before); each
    // operation is rebuilt as the class of its "type", and one without an
    // identity gets a fresh one. Elements of an unknown type are skipped.
    void fromJson(const QJsonObject& object);

private:
    void deleteContent();

    int32_t id = 0; // the side: 0 top, 1 bottom, 2 front, 3 back
    QString name;
    OriginPoint originPoint{};
    QList<Graphics*> graphics; // owned
    QString fileName;
    QList<Paths*> paths; // owned
    bool graphicsShow = false;
    bool pathsShow = false;
    bool activeState = false;
    std::string uuid; // the scene's coordinate-system node
};
