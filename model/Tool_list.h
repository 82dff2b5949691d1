#pragma once
// The groups of the cutter library.

#include "model/Tools.h"

#include <QJsonObject>
#include <QList>

#include <cstdint>

class Tool_list
{
public:
    QList<Tools> getTool_list() const { return tool_list; }
    void setTool_list(const QList<Tools>& value) { tool_list = value; }
    int32_t getGroupId() const { return groupId; }
    void setGroupId(int32_t value) { groupId = value; }
    int32_t getToolId() const { return toolId; }
    void setToolId(int32_t value) { toolId = value; }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    QList<Tools> tool_list;
    int32_t groupId = 0; // only carried through copies
    int32_t toolId = 0;  // only carried through copies
};
