#pragma once
// The export dialog's check tree: one group item per machined face (keys
// ascending), one child per toolpath of that face. Only generated toolpaths
// can be checked; the tree never computes tristates by itself. The i-th
// group stands for the i-th key and its j-th child for that key's j-th
// toolpath, which is how checks are read back.

#include <QList>
#include <QMap>
#include <QString>

class Paths;
class QTreeWidget;
class QTreeWidgetItem;

// "Stock Surface Top" (0), Bottom (1), Front (2), Back (3); empty otherwise.
QString surfaceGroupText(int key);

// A tool tip showing `text` as it stands, markup included.
QString plainToolTip(const QString& text);

// Whether an item is enabled and user-checkable.
bool isCheckableTreeItem(const QTreeWidgetItem* item);

// One group item, not yet in the tree: its children from `paths`, checked
// when `selectAll` (then appended to `checked`) or already in `checked`.
QTreeWidgetItem* makeSurfaceGroupItem(int key, const QList<Paths*>& paths, bool selectAll,
                                      QList<Paths*>& checked);

// The checked toolpaths in tree order.
QList<Paths*> checkedPathsOfTree(const QTreeWidget& tree, const QMap<int, QList<Paths*>>& groups);
