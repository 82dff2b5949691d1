#pragma once
// What the representation cache remembers of one preview: the input it was
// built from (its key) and the meshes it names.

#include <QString>

struct PCBOutlineRepresentationEntry
{
    QString key;
    QString meshId;
    // Single line: the selected contour, hidden while its preview lying on
    // top of it is shown. Empty for a double line.
    QString sourceMeshId;
    bool sameSide = false;
};
