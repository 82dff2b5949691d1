#pragma once
// The machining order behind the operation list: a block of rows moved by
// a drop, and the operations of every machining face for export.

#include <QList>
#include <QMap>

class Paths;
struct ProjectInfo;

// Moves the block start..end of `order` before row `row` (rows counted
// before the move), keeping the block's order. False, with `order`
// unchanged, when the arguments do not fit the list (0 <= start <= end < n,
// 0 <= row <= n).
bool movedOrder(QList<Paths*>& order, int start, int end, int row);

// Machining face -> its operations in machining order, each given the path
// angle of its face: on the rotary axis every face 0 to 3 that has a
// coordinate system (top 0, bottom 180, front 270, back 90 degrees);
// otherwise only the current face, with angle -1.
QMap<int, QList<Paths*>> exportMapOf(const ProjectInfo& project);
