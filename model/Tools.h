#pragma once
// A named cutter group of the cutter library.

#include "model/Tool.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class Tools
{
public:
    QList<Tool> getTools() const { return tools; }
    void setTools(const QList<Tool>& value) { tools = value; }
    QString getName() const { return name; }
    void setName(const QString& value) { name = value; }
    QString getId() const { return id; }
    void setId(const QString& value) { id = value; }
    QString getParentId() const { return parentId; }
    void setParentId(const QString& value) { parentId = value; }

    // {"name", "tools"}; the ids are neither written nor read.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    QList<Tool> tools;
    QString name;
    QString id;
    QString parentId; // empty for a top-level group
};
