/*
 * Reorders the operation list by moving a block of rows, and collects the operations for export by
 * face. The collecting also writes to the operations: each one gets the angle of its face, or -1
 * when the project is not rotary.
 */
#include "ui/operations/list/OperationOrder.h"

#include "model/Coordinates.h"
#include "project/ProjectInfo.h"

#include <algorithm>

namespace {

// Degrees the rotary axis turns to bring each face up.
double rotaryAngleOf(int face)
{
    switch (face) {
    case 1:
        return 180.0;
    case 2:
        return 270.0;
    case 3:
        return 90.0;
    default:
        return 0.0;
    }
}

QList<Paths*> exportedOf(const Coordinates* system, double angle)
{
    QList<Paths*> paths;
    if (!system)
        return paths;
    for (Paths* path : system->getPath()) {
        if (!path)
            continue;
        path->setPathAngle(angle);
        paths.append(path);
    }
    return paths;
}

} // namespace

bool movedOrder(QList<Paths*>& order, int start, int end, int row)
{
    const int n = order.size();
    if (start < 0 || start > end || end >= n || row < 0 || row > n)
        return false;
    const int length = end - start + 1;
    // The target row counts positions before the block is taken out, so a move downwards subtracts
    // its length. Moving rows 1 to 2 of A B C D E to row 4 gives position 2 and A D B C E.
    const int position = std::clamp(start < row ? row - length : row, 0, n);
    QList<Paths*> block;
    for (int i = 0; i < length; ++i)
        block.append(order.takeAt(start));
    for (int i = 0; i < block.size(); ++i)
        order.insert(position + i, block[i]);
    return true;
}

QMap<int, QList<Paths*>> exportMapOf(const ProjectInfo& project)
{
    QMap<int, QList<Paths*>> faces;
    if (!project.b4DType) {
        const int face = project.emCurMachiningAngle;
        // A face without a coordinate system still gets an entry, with an empty list.
        faces.insert(face, exportedOf(project.lstCoordinate.value(face, nullptr), -1.0));
        return faces;
    }
    for (auto it = project.lstCoordinate.constBegin(); it != project.lstCoordinate.constEnd(); ++it)
        if (it.key() >= 0 && it.key() <= 3)
            faces.insert(it.key(), exportedOf(it.value(), rotaryAngleOf(it.key())));
    return faces;
}
