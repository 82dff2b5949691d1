#pragma once
// Writes of the user's tool groups and cutters: duplicating a group with
// its sub-groups, cutters and cutting data under fresh ids, storing groups
// from an exchange file, deleting a group with everything below it, and
// storing or deleting one cutter. Each call is one UserWriteSession: on any
// failed statement nothing is stored, and the caller leaves its tree and
// the store as they were.

#include "library/MaterialObj.h"
#include "model/Tools.h"

#include <QDateTime>
#include <QList>
#include <QMap>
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

// Stores groups read from elsewhere (an exchange file) below the group
// `targetParentId` under fresh ids: each group of `placed` takes the
// cutters of the first of `sources` with its id, each cutter and entry a
// fresh id, the entries keeping their dates. First the materials of
// `materials` that neither material table holds come back as user
// materials dated `when`, their pending deletions withdrawn;
// `restoredMaterials` counts them. `stored` receives the new groups.
Outcome storeImported(const QList<SubtreeGroup>& placed, const QList<Tools>& sources,
                      const QMap<QString, MaterialObj>& materials, const QString& targetParentId,
                      const QDateTime& when, QList<Tools>& stored, int& restoredMaterials);

// The groups (parents first) as an exchange file holds them: the cutters of
// each from the user's table (those without a group for an empty id), their
// cutting data of known materials, and every material that data names, the
// user's row before an official one. False with the reason when a read
// failed.
bool readForExport(const QList<SubtreeGroup>& groups, QList<Tools>& out,
                   QMap<QString, MaterialObj>& materials, QString& error);

// Deletes the groups (parents before children): for each its cutters'
// cutting data, its cutters, then its row, which alone is queued for the
// other installations (they drop the rest with it).
Outcome deleteGroups(const QStringList& groupIds, const QDateTime& when);

// Stores one cutter (its id already fresh) in the group with its cutting
// data; an entry without an id gets one, entries keep their dates, and
// entries marked deleted are not stored.
Outcome insertCutter(const Tool& tool, const QString& groupId, const QDateTime& when);

// Stores the edited cutter: its row dated `when`, each entry marked
// deleted removed (and queued when it was stored), every other entry
// inserted or replaced with its own date; an entry without an id gets a
// fresh one, written back into `tool` when the write committed.
Outcome updateCutter(Tool& tool, const QDateTime& when);

// Deletes one user cutter with its cutting data; only the cutter's row is
// queued (other installations drop its cutting data with it).
Outcome deleteCutter(const QString& cutterId, const QDateTime& when);

} // namespace CutterGroupWrites
