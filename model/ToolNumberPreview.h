#pragma once
// What a renumbering of cutters would touch.

#include <QList>

class Paths;

struct ToolNumberPreview
{
    // Two different cutters would end up with the same number.
    bool hasConflict = false;
    // Operations whose cutters would change, in walk order, no duplicates.
    QList<Paths*> affectedPaths;
};
