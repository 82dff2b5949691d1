#pragma once
// The outcome of resolving one side's board-outline choice: whether a
// preview mesh exists for it, the sentence for the user, and the mesh's id.

#include <QString>

struct PCBOutlineRepresentation
{
    bool resolved = false;
    QString message;
    // Empty unless `resolved`.
    QString meshId;
};
