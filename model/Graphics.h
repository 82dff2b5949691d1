#pragma once
// A layer of imported objects in a work coordinate system or the project.

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// 0 raster image, 1 vector drawing, 2 PCB layer, 3 3D model, 4 support
// models; 0 to 2 are the flat layers.
enum GraphicsType : int32_t {};

class Graphics
{
public:
    Graphics() = default;

    int32_t getId() const { return id; }
    void setId(int32_t value) { id = value; }
    QString getName() const { return name; }
    void setName(const QString& value) { name = value; }
    GraphicsType getType() const { return type; }
    void setType(const GraphicsType& value) { type = value; }
    QColor getColor() const { return color; }
    void setColor(const QColor& value) { color = value; }
    bool getActiveState() const { return activeState; }
    void setActiveState(bool value) { activeState = value; }
    bool getShowState() const { return showState; }
    void setShowState(bool value) { showState = value; }
    std::vector<std::string> getMeshesUuidList() const { return meshesUuidList; }
    void setMeshesUuidList(std::vector<std::string> value) { meshesUuidList = std::move(value); }

    // The colour as "#rrggbb", or "#aarrggbb" when it is not fully opaque.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    int32_t id = 0;
    QString name;
    GraphicsType type{};
    QColor color; // invalid until set
    bool activeState = false;
    bool showState = false;
    std::vector<std::string> meshesUuidList;
};
