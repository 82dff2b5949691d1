#pragma once
// Whole-subtree writes of the user's tool groups: duplicating a group with
// its sub-groups, cutters and cutting data under fresh ids, and deleting a
// group with everything below it. Each call is one UserWriteSession: on any
// failed statement nothing is stored, and the caller leaves its tree and
// the store as they were.

#include "Tools.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace CutterGroupWrites {

struct Outcome
{
    bool ok = true;       // every statement ran and the transaction committed
    bool changed = false; // rows changed and the stamp was stored with them
    QString error;        // the database's reason, when !ok
};

// One group of a subtree, listed parents before children.
struct SubtreeGroup
{
    QString id;
    QString name;
    int parent = -1; // index of the parent within the list; -1 for the top
};

// Copies the subtree under the group `targetParentId` (empty: the user
// root, stored as a NULL parent). The cutters and their cutting data are
// read from the user tables; cutting data of a material in neither material
// table is left out, and the copies are dated `when`. `copies` receives the
// new groups in the order of `subtree`, with their cutters.
Outcome copySubtree(const QList<SubtreeGroup>& subtree, const QString& targetParentId,
                    const QDateTime& when, QList<Tools>& copies);

// Deletes the groups (parents before children): for each its cutters'
// cutting data, its cutters, then its row, which alone is queued for the
// other installations (they drop the rest with it).
Outcome deleteGroups(const QStringList& groupIds, const QDateTime& when);

} // namespace CutterGroupWrites
