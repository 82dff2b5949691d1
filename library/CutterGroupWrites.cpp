/*
 * Copies, imports, exports and edits the user's cutter groups in the library database. Each write
 * runs its body through inUserWrite, which opens a UserWriteSession, commits once the body returns
 * and turns a thrown failure into an Outcome. Inside a body, rows are written first and
 * session.stamp is called only if something changed. Groups travel as flat lists whose entries
 * name their parent by index, and the ids of new rows are made here before they are inserted.
 * Results reach the caller's output arguments only after success. readForExport reads through the
 * database handle instead of a session.
 */
#include "library/CutterGroupWrites.h"

#include "library/CutterLibraryDatabase.h"
#include "library/CutterRows.h"
#include "library/CutterStatements.h"
#include "library/UserWriteSession.h"

#include <QDebug>
#include <QSqlError>
#include <QVariant>

namespace {

// The tools of the group as stored, under fresh ids, each with its cutting
// data under fresh entry ids dated `stamp`.
QList<Tool> readGroupCopies(UserWriteSession& session, const QString& groupId,
                            const QString& newGroupId, const QString& stamp)
{
    // Reads from the database and not from the lists in memory, so the copy matches what is
    // stored. The lookup is by the old group id; rows already written under the new one are not
    // picked up.
    QSqlQuery rows =
        session.run(QStringLiteral("SELECT * FROM t_CustomCutterList WHERE groupId=:id"),
                    {{QStringLiteral(":id"), groupId}}, "Error: Fail to SELECT data. ");
    QList<Tool> tools;
    while (rows.next()) {
        Tool tool;
        CutterRows::readToolRow(rows, tool);
        // The old id has to be saved before setId replaces it, because the cutting data below is
        // still filed under it.
        const QString sourceId = tool.getId();
        tool.setId(newUserRowId());
        tool.setGroupId(newGroupId);
        QSqlQuery data =
            session.run(CutterRows::cuttingDataWithAllMaterialsStatement(false),
                        {{QStringLiteral(":id"), sourceId}}, "Error: Fail to SELECT data. ");
        QList<ToolProperties> entries;
        while (data.next()) {
            ToolProperties entry = CutterRows::readCuttingDataRow(data);
            // Only the entry's id and date change; its material and cutting values are carried
            // over as read.
            entry.propertiesId = newUserRowId();
            entry.lastUpdateDate = stamp;
            entries << entry;
        }
        tool.setToolProperties(entries);
        tools << tool;
    }
    return tools;
}

// Inserts one cutting-data entry of the cutter; true when a row was stored.
bool insertCuttingData(UserWriteSession& session, const ToolProperties& entry,
                       const QString& cutterId)
{
    // A plain INSERT: unlike replaceCuttingData, it does not put aside a row that already holds
    // the same unique key but fails on it.
    QSqlQuery query = session.query();
    query.prepare(QStringLiteral(
        "INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, cutterId, "
        "spindleSpeed, feedRate, plungeFeedRate, stepDown, stepOver, stepOverPercent, coolant, "
        "lastUpdateDate) VALUES (:propertiesId, :materialId, :cutterId, :spindleSpeed, "
        ":feedRate, :plungeFeedRate, :stepDown, :stepOver, :stepOverPercent, :coolant, "
        ":lastUpdateDate)"));
    query.bindValue(QStringLiteral(":propertiesId"), entry.propertiesId);
    query.bindValue(QStringLiteral(":materialId"), entry.materialId);
    // The owner comes from the argument, so entries taken from another cutter can be stored under
    // a new one without being altered.
    query.bindValue(QStringLiteral(":cutterId"), cutterId);
    query.bindValue(QStringLiteral(":spindleSpeed"), entry.spindleSpeed);
    query.bindValue(QStringLiteral(":feedRate"), entry.feedRate);
    query.bindValue(QStringLiteral(":plungeFeedRate"), entry.plungeFeedRate);
    query.bindValue(QStringLiteral(":stepDown"), entry.stepDown);
    query.bindValue(QStringLiteral(":stepOver"), entry.stepOver);
    query.bindValue(QStringLiteral(":stepOverPercent"), entry.stepOverPercent);
    query.bindValue(QStringLiteral(":coolant"), entry.coolant);
    query.bindValue(QStringLiteral(":lastUpdateDate"), entry.lastUpdateDate);
    session.exec(query, "Error: Fail to insert data tool_cutter. ");
    qDebug().noquote() << "Success: insert data tool_cutter.";
    return query.numRowsAffected() > 0;
}

// Inserts or replaces one cutting-data entry of the cutter, keeping the
// entry's own date; true when a row was stored.
bool replaceCuttingData(UserWriteSession& session, const ToolProperties& entry,
                        const QString& cutterId)
{
    // On a clash with a unique key, SQLite removes the old row and inserts this one, so the result
    // counts as a stored row even when no value differs. updateCutter therefore reports a change
    // whenever the cutter has a live entry.
    QSqlQuery query = session.run(
        QStringLiteral("INSERT OR REPLACE INTO t_CustomerCutterProperties (propertiesId, "
                       "materialId, cutterId, spindleSpeed, feedRate, plungeFeedRate, stepDown, "
                       "stepOver, stepOverPercent, coolant, lastUpdateDate) VALUES "
                       "(:propertiesId, :materialId, :cutterId, :spindleSpeed, :feedRate, "
                       ":plungeFeedRate, :stepDown, :stepOver, :stepOverPercent, :coolant, "
                       ":lastUpdateDate)"),
        {{QStringLiteral(":propertiesId"), entry.propertiesId},
         {QStringLiteral(":materialId"), entry.materialId},
         {QStringLiteral(":cutterId"), cutterId},
         {QStringLiteral(":spindleSpeed"), entry.spindleSpeed},
         {QStringLiteral(":feedRate"), entry.feedRate},
         {QStringLiteral(":plungeFeedRate"), entry.plungeFeedRate},
         {QStringLiteral(":stepDown"), entry.stepDown},
         {QStringLiteral(":stepOver"), entry.stepOver},
         {QStringLiteral(":stepOverPercent"), entry.stepOverPercent},
         {QStringLiteral(":coolant"), entry.coolant},
         {QStringLiteral(":lastUpdateDate"), entry.lastUpdateDate}},
        "Error: Fail to INSERT OR REPLACE INTO t_CustomerCutterProperties. ");
    qDebug().noquote() << "INSERT OR REPLACE INTO t_CustomerCutterProperties Data. ";
    return query.numRowsAffected() > 0;
}

// Inserts a user group row; NULL parent under the user root. True when a
// row was stored.
bool insertGroupRow(UserWriteSession& session, const Tools& group, const QString& stamp)
{
    // A null QVariant of string type is bound as SQL NULL; an empty string would be stored as ''
    // and would not be found by an IS NULL test.
    const QVariant parent =
        group.getParentId().isEmpty() ? QVariant(QVariant::String) : QVariant(group.getParentId());
    const bool stored =
        session
            .run(QStringLiteral("INSERT INTO t_CustomerCutterGroup (cutterGroupid, name, "
                                "parentId,lastUpdateDate) VALUES (:id, :name, :parentId, "
                                ":lastUpdateDate)"),
                 {{QStringLiteral(":id"), group.getId()},
                  {QStringLiteral(":name"), group.getName()},
                  {QStringLiteral(":parentId"), parent},
                  {QStringLiteral(":lastUpdateDate"), stamp}},
                 "Error: Fail to insert t_CustomerCutterGroup. ")
            .numRowsAffected() > 0;
    qDebug().noquote() << "t_CustomerCutterGroup insert!";
    return stored;
}

// Inserts the group's cutters (their ids already fresh) with their cutting
// data; true when any row was stored.
bool insertCutters(UserWriteSession& session, const QList<Tool>& tools, const QString& groupId,
                   const char* failure)
{
    bool changed = false;
    for (int i = 0; i < tools.size(); ++i) {
        QSqlQuery insert = session.query();
        BindSQL(insert, tools, i, groupId, QString());
        session.exec(insert, failure);
        // Keeps a change seen earlier: one cutter whose insert affects no row does not reset the
        // result.
        changed = insert.numRowsAffected() > 0 || changed;
        // The insert stands to the left of the || on purpose. The other way round, the first
        // stored row would short-circuit the expression and the remaining entries would not be
        // written.
        for (const ToolProperties& entry : tools[i].getToolProperties())
            changed = insertCuttingData(session, entry, tools[i].getId()) || changed;
    }
    return changed;
}

// Brings back each material that neither material table holds, as a user
// material dated `stamp`, and withdraws its queued deletion.
int restoreMaterials(UserWriteSession& session, const QMap<QString, MaterialObj>& materials,
                     const QString& stamp)
{
    int restored = 0;
    for (auto it = materials.cbegin(); it != materials.cend(); ++it) {
        const QVariantMap key{{QStringLiteral(":id"), it.key()}};
        // Looks in the official and the user table at once; a material found in either is left as
        // it is, so existing data is not overwritten by the import.
        QSqlQuery exists =
            session.run(QStringLiteral("SELECT 1 FROM (SELECT materialID FROM t_MaterialList "
                                       "WHERE materialID = :id UNION SELECT materialID FROM "
                                       "t_CustomerMaterialList WHERE materialID = :id)"),
                        key, "Error: Fail to check material existence. ");
        const bool found = exists.next();
        // Ends the read before the same table is written to; an open SELECT can stand in the way
        // of later statements in SQLite.
        exists.finish();
        if (found)
            continue;
        // The row goes into the user table even if the material was official where it was
        // exported, and it carries the time of this write instead of its former date.
        session.run(
            QStringLiteral("INSERT INTO t_CustomerMaterialList (materialID, "
                           "materialCategoryID, materialSubcategoryName, lastUpdateDate) "
                           "VALUES (:materialID, :materialCategoryID, "
                           ":materialSubcategoryName, :lastUpdateDate)"),
            {{QStringLiteral(":materialID"), it.key()},
             {QStringLiteral(":materialCategoryID"), it.value().materialInfoId},
             {QStringLiteral(":materialSubcategoryName"), it.value().materialSubcategoryName},
             {QStringLiteral(":lastUpdateDate"), stamp}},
            "Error: Fail to restore t_CustomerMaterialList. ");
        // Runs after the insert and in the same session. A deletion left in the queue would name a
        // row that exists again.
        session.run(QStringLiteral("DELETE FROM t_DeletionQueue WHERE tableName = :tableName AND "
                                   "pkValue = :pkValue"),
                    {{QStringLiteral(":tableName"), QStringLiteral("t_CustomerMaterialList")},
                     {QStringLiteral(":pkValue"), it.key()}},
                    "Error: Fail to clear t_DeletionQueue for restored material. ");
        qDebug().noquote() << "Restored customer material:" << it.key();
        ++restored;
    }
    return restored;
}

// Runs one write from start to finish. The body returns whether it changed anything and reports
// failure by throwing. Only exceptions derived from std::exception are turned into an Outcome;
// others pass through to the caller.
template <typename Body> CutterGroupWrites::Outcome inUserWrite(Body body)
{
    CutterGroupWrites::Outcome outcome;
    try {
        UserWriteSession session;
        outcome.changed = body(session);
        // Reached only when the body did not throw, and also run when it returned false. A throw
        // skips it and destroys the session while the stack unwinds.
        session.commit();
    } catch (const std::exception& failure) {
        outcome.ok = false;
        // Needs resetting because the commit itself may throw after the body has already set
        // changed to true.
        outcome.changed = false;
        outcome.error = QString::fromStdString(failure.what());
    }
    return outcome;
}

} // namespace

namespace CutterGroupWrites {

// Copies stored groups with their cutters under new ids. The list has to put each parent before
// its children, since a child looks up its parent's new id among the copies already made.
Outcome copySubtree(const QList<SubtreeGroup>& subtree, const QString& targetParentId,
                    const QDateTime& when, QList<Tools>& copies)
{
    // Declared outside the body so that it outlives the session; the caller's list is not touched
    // until the outcome is known.
    QList<Tools> made;
    const Outcome outcome = inUserWrite([&](UserWriteSession& session) {
        const QString stamp = userWriteTime(when);
        bool anyChanged = false;
        for (const SubtreeGroup& source : subtree) {
            Tools copy;
            copy.setId(newUserRowId());
            copy.setName(source.name);
            // For entries A (parent -1), B (parent 0) and C (parent 1), A goes under the target, B
            // under the copy of A and C under the copy of B. This works because made gains one
            // entry per source, in the same order. An index not yet filled would give a default
            // Tools and with it the wrong parent.
            copy.setParentId(source.parent < 0 ? targetParentId
                                               : made.value(source.parent).getId());
            // The group row is written ahead of its cutters, and its result is kept so that an
            // empty group still counts as a change.
            bool changed = insertGroupRow(session, copy, stamp);
            const QList<Tool> tools = readGroupCopies(session, source.id, copy.getId(), stamp);
            // insertCutters comes first in the || so that it runs even though the group row has
            // already set changed.
            changed = insertCutters(session, tools, copy.getId(),
                                    "Error: Fail to insert data tool_cutter. ") ||
                      changed;
            copy.setTools(tools);
            // Each group that wrote rows records the change, as one group
            // added alone would.
            if (changed)
                session.stamp(when);
            anyChanged = anyChanged || changed;
            made << copy;
        }
        return anyChanged;
    });
    // On failure the caller's list keeps what it held before, so it does not show ids that were
    // not stored.
    if (outcome.ok)
        copies = made;
    return outcome;
}

// Writes imported groups, whose tree comes from placed and whose cutters come from sources. As in
// copySubtree, parents must stand before their children in placed.
Outcome storeImported(const QList<SubtreeGroup>& placed, const QList<Tools>& sources,
                      const QMap<QString, MaterialObj>& materials, const QString& targetParentId,
                      const QDateTime& when, QList<Tools>& stored, int& restoredMaterials)
{
    QList<Tools> made;
    int restored = 0;
    const Outcome outcome = inUserWrite([&](UserWriteSession& session) {
        const QString stamp = userWriteTime(when);
        // Materials come first, so the cutting data inserted below refers to materials that are
        // already present.
        restored = restoreMaterials(session, materials, stamp);
        if (restored > 0)
            session.stamp(when);
        // Starts out true when materials were restored, so an import whose groups add nothing
        // still reports a change.
        bool anyChanged = restored > 0;
        for (const SubtreeGroup& source : placed) {
            Tools group;
            group.setId(newUserRowId());
            group.setName(source.name);
            group.setParentId(source.parent < 0 ? targetParentId
                                                : made.value(source.parent).getId());
            QList<Tool> tools;
            // The two lists are joined by the id the group had in the imported data. The first
            // match is used, and a group without one is stored with no cutters.
            for (const Tools& candidate : sources) {
                if (candidate.getId() == source.id) {
                    tools = candidate.getTools();
                    break;
                }
            }
            // tools is a copy, so the new ids do not reach the caller's sources. The imported ids
            // are dropped, which lets the same file be imported twice without the rows clashing.
            for (Tool& tool : tools) {
                tool.setId(newUserRowId());
                tool.setGroupId(group.getId());
                QList<ToolProperties> entries = tool.getToolProperties();
                // Only the id is renewed; the entry keeps the date it came with, whereas
                // readGroupCopies sets a new one.
                for (ToolProperties& entry : entries)
                    entry.propertiesId = newUserRowId();
                tool.setToolProperties(entries);
            }
            bool changed = insertGroupRow(session, group, stamp);
            changed = insertCutters(session, tools, group.getId(),
                                    "Error: Fail to insert data t_CustomCutterList. ") ||
                      changed;
            // The list is handed back with the new ids, so the caller can show the groups without
            // reading them again.
            group.setTools(tools);
            if (changed)
                session.stamp(when);
            anyChanged = anyChanged || changed;
            made << group;
        }
        return anyChanged;
    });
    // The count is passed on together with the groups; after a failure the caller's number stays
    // as it was, whatever the body had counted.
    if (outcome.ok) {
        stored = made;
        restoredMaterials = restored;
    }
    return outcome;
}

// Collects the given groups, their cutters and the materials those cutters name. It opens the
// database and closes it again on every return, so a caller must not count on the connection
// staying open afterwards.
bool readForExport(const QList<SubtreeGroup>& groups, QList<Tools>& out,
                   QMap<QString, MaterialObj>& materials, QString& error)
{
    // close is called even after a failed open, so both ways out leave the connection in the same
    // state.
    if (!CutterLibraryDatabase::open()) {
        CutterLibraryDatabase::close();
        error = QStringLiteral("The library database could not be opened.");
        return false;
    }
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    // Returns false so that a failing query can be logged, put into error and left in one return
    // statement.
    const auto failed = [&](const QSqlQuery& query, const char* text) {
        qDebug().noquote() << text << query.lastError().text();
        error = query.lastError().text();
        return false;
    };
    // A lambda called on the spot: its early returns all lead to the close below, and the queries
    // inside it are destroyed first. Qt expects no query to be in use on a connection that is
    // being closed.
    const bool ok = [&] {
        QList<Tools> read;
        QMap<QString, MaterialObj> named;
        for (const SubtreeGroup& source : groups) {
            Tools group;
            group.setId(source.id);
            group.setName(source.name);
            // The parent is looked up in the input list, so unlike in copySubtree the order does
            // not matter, but the index must lie within the list. A top group gets an empty parent
            // id.
            group.setParentId(source.parent < 0 ? QString() : groups[source.parent].id);
            QSqlQuery rows(database);
            rows.setForwardOnly(true);
            // The user root's cutters are those without a group, as the
            // library shows them: no group id, or an empty one.
            rows.prepare(source.id.isEmpty()
                             ? QStringLiteral("SELECT * FROM t_CustomCutterList WHERE groupId "
                                              "IS NULL OR groupId = ''")
                             : QStringLiteral("SELECT * FROM t_CustomCutterList WHERE "
                                              "groupId=:id"));
            // The statement for the user root has no placeholder, so there is nothing to bind in
            // that case.
            if (!source.id.isEmpty())
                rows.bindValue(QStringLiteral(":id"), source.id);
            if (!rows.exec())
                return failed(rows, "Error: Fail to select data. ");
            QList<Tool> tools;
            while (rows.next()) {
                Tool tool;
                CutterRows::readToolRow(rows, tool);
                QSqlQuery data(database);
                data.setForwardOnly(true);
                data.prepare(CutterRows::cuttingDataWithAllMaterialsStatement(false));
                data.bindValue(QStringLiteral(":id"), tool.getId());
                if (!data.exec())
                    return failed(data, "Error: Fail to select data. ");
                QList<ToolProperties> entries;
                while (data.next())
                    entries << CutterRows::readCuttingDataRow(data);
                // The materials are looked up after the entries have been read in full, so that
                // query does not run inside the cutting-data loop.
                for (const ToolProperties& entry : entries) {
                    // Each material found is looked up once, however many entries name it. An id
                    // in neither table is not remembered and is asked for again by the next entry
                    // that uses it.
                    if (named.contains(entry.materialId))
                        continue;
                    QSqlQuery material(database);
                    material.setForwardOnly(true);
                    // The source column marks user rows 0 and official rows 1. Sorting by it puts
                    // the user's row first, so that one is taken when both tables hold the id.
                    material.prepare(QStringLiteral(
                        "SELECT materialID, materialCategoryID, materialSubcategoryName, "
                        "lastUpdateDate, source FROM (SELECT materialID, materialCategoryID, "
                        "materialSubcategoryName, lastUpdateDate, 0 AS source FROM "
                        "t_CustomerMaterialList UNION ALL SELECT materialID, "
                        "materialCategoryID, materialSubcategoryName, lastUpdateDate, 1 AS "
                        "source FROM t_MaterialList) AS MaterialList WHERE materialID = :id "
                        "ORDER BY source ASC"));
                    material.bindValue(QStringLiteral(":id"), entry.materialId);
                    if (!material.exec())
                        return failed(material, "Error: Fail to select material data. ");
                    if (material.next()) {
                        MaterialObj found;
                        found.materialId = material.value(0).toString();
                        found.materialInfoId = material.value(1).toString();
                        found.materialSubcategoryName = material.value(2).toString();
                        found.lastUpdateDate = material.value(3).toString();
                        // True for a row from t_MaterialList, which the statement above tags with
                        // 1.
                        found.official = material.value(4).toInt() == 1;
                        named.insert(entry.materialId, found);
                    }
                }
                tool.setToolProperties(entries);
                tools << tool;
            }
            group.setTools(tools);
            read << group;
        }
        // Set only after every query has succeeded; a failure halfway leaves both output arguments
        // untouched.
        out = read;
        materials = named;
        return true;
    }();
    CutterLibraryDatabase::close();
    return ok;
}

// Stores a cutter under the id it already has. The caller has to give it one, since only missing
// entry ids are filled in here.
Outcome insertCutter(const Tool& tool, const QString& groupId, const QDateTime& when)
{
    return inUserWrite([&](UserWriteSession& session) {
        QSqlQuery insert = session.query();
        // BindSQL is handed a pointer to a modifiable Tool, so it gets a copy and the caller's
        // const cutter stays out of reach.
        Tool row = tool;
        BindSQL(insert, &row, groupId);
        session.exec(insert, "Error: Fail to insert data t_CustomCutterList. ");
        qDebug().noquote() << "Success: insert data t_CustomCutterList.";
        bool changed = insert.numRowsAffected() > 0;
        // The entry is taken by value because it may be given an id. That id is not passed back,
        // so a caller who needs it has to read the cutter again.
        for (ToolProperties entry : tool.getToolProperties()) {
            // An entry marked deleted has no row yet for a new cutter, so leaving it out is
            // enough.
            if (entry.deleted)
                continue;
            if (entry.propertiesId.isEmpty())
                entry.propertiesId = newUserRowId();
            changed = insertCuttingData(session, entry, tool.getId()) || changed;
        }
        if (changed)
            session.stamp(when);
        return changed;
    });
}

// Brings the stored cutter and its entries in line with tool, and writes new entry ids back into
// tool on success.
Outcome updateCutter(Tool& tool, const QDateTime& when)
{
    // All work is done on this copy; if anything throws, the caller's cutter keeps its old state.
    Tool stored = tool;
    const Outcome outcome = inUserWrite([&](UserWriteSession& session) {
        QSqlQuery update = session.query();
        BindUpdateSQL(update, stored);
        session.exec(update, "Error: Fail to update data t_CustomCutterList. ");
        qDebug().noquote() << "Success: update data tool_cutter.";
        // SQLite counts the rows an UPDATE matches, not those whose values differ, so saving an
        // unchanged cutter still counts as a change. Zero means that no row matched.
        bool changed = update.numRowsAffected() > 0;
        QList<ToolProperties> entries = stored.getToolProperties();
        for (ToolProperties& entry : entries) {
            // Deleted entries are removed here and skip the store below; without the continue they
            // would be written back.
            if (entry.deleted) {
                const int removed =
                    session
                        .run(QStringLiteral("DELETE FROM t_CustomerCutterProperties WHERE "
                                            "propertiesId=:id"),
                             {{QStringLiteral(":id"), entry.propertiesId}},
                             "Error: Fail to DELETE t_CustomerCutterProperties. ")
                        .numRowsAffected();
                // Only a row that was really there is queued for deletion. An entry added and
                // removed before it was ever saved matches no row and leaves no trace.
                if (removed > 0) {
                    session.enqueue(QStringLiteral("t_CustomerCutterProperties"),
                                    QStringLiteral("propertiesId"), entry.propertiesId, when);
                    changed = true;
                }
                continue;
            }
            // An empty id marks an entry that is new in the editor. It gets its id before the
            // write so that the row and the list handed back agree.
            if (entry.propertiesId.isEmpty())
                entry.propertiesId = newUserRowId();
            changed = replaceCuttingData(session, entry, stored.getId()) || changed;
        }
        // Takes over the new ids. Entries marked deleted stay in the list with their mark, so a
        // caller that shows the list has to pass over them.
        stored.setToolProperties(entries);
        if (changed)
            session.stamp(when);
        return changed;
    });
    if (outcome.ok)
        tool = stored;
    return outcome;
}

// Removes one cutter and its cutting data. The result depends on the cutter's row alone: for an
// unknown id, leftover entries are still cleared but no change is reported.
Outcome deleteCutter(const QString& cutterId, const QDateTime& when)
{
    return inUserWrite([&](UserWriteSession& session) {
        const QVariantMap id{{QStringLiteral(":id"), cutterId}};
        const int removed =
            session
                .run(QStringLiteral("DELETE FROM t_CustomCutterList WHERE cutterId=:id"), id,
                     "Error: Fail to DELETE t_CustomCutterList. ")
                .numRowsAffected();
        qDebug().noquote() << "t_CustomCutterList DELETE!";
        // Queued only if a row went, so a repeated delete does not add a second record.
        if (removed > 0)
            session.enqueue(QStringLiteral("t_CustomCutterList"), QStringLiteral("cutterId"),
                            cutterId, when);
        // The column is spelt cutterID here and cutterId elsewhere; SQLite does not distinguish
        // case in column names.
        session.run(QStringLiteral("DELETE FROM t_CustomerCutterProperties WHERE cutterID=:id"), id,
                    "Error: Fail to DELETE t_CustomerCutterProperties. ");
        qDebug().noquote() << "t_CustomerCutterProperties DELETE!";
        if (removed > 0)
            session.stamp(when);
        return removed > 0;
    });
}

// Deletes exactly the groups listed and does not look for subgroups, so the caller has to pass the
// ids of the whole subtree. All of them share one session: a failure at the third group skips the
// commit for the first two as well.
Outcome deleteGroups(const QStringList& groupIds, const QDateTime& when)
{
    return inUserWrite([&](UserWriteSession& session) {
        bool anyChanged = false;
        for (const QString& groupId : groupIds) {
            const QVariantMap id{{QStringLiteral(":id"), groupId}};
            bool changed = false;
            // The cutter ids are collected first, because the cutting data is tied to its cutter
            // and not to the group. Once the cutter rows are gone, nothing would lead from the
            // group to those entries.
            QSqlQuery tools =
                session.run(QStringLiteral("SELECT cutterId FROM t_CustomCutterList WHERE "
                                           "groupId=:id"),
                            id, "Error: Fail to SELECT data. ");
            QStringList toolIds;
            while (tools.next())
                toolIds << tools.value(0).toString();
            // Closes the SELECT before rows of the table it reads are deleted.
            tools.finish();
            for (const QString& toolId : toolIds) {
                const int removed =
                    session
                        .run(QStringLiteral(
                                 "DELETE FROM t_CustomerCutterProperties WHERE cutterId=:id"),
                             {{QStringLiteral(":id"), toolId}},
                             "Error: Fail to DELETE data from t_CustomerCutterProperties. ")
                        .numRowsAffected();
                qDebug().noquote() << "DATA DELETE!";
                changed = changed || removed > 0;
            }
            // Runs after the loop over cutting data, so a cutter's entries go before the cutter
            // does.
            const int toolsRemoved =
                session
                    .run(QStringLiteral("DELETE FROM t_CustomCutterList WHERE groupId=:id"), id,
                         "Error: Fail to DELETE data. ")
                    .numRowsAffected();
            qDebug().noquote() << "Table DELETE!";
            const int groupRemoved =
                session
                    .run(
                        QStringLiteral("DELETE FROM t_CustomerCutterGroup WHERE cutterGroupid=:id"),
                        id, "Error: Fail to DELETE data. ")
                    .numRowsAffected();
            qDebug().noquote() << "Table DELETE!";
            // The group is queued under its own id, and only if its row was there.
            if (groupRemoved > 0)
                session.enqueue(QStringLiteral("t_CustomerCutterGroup"),
                                QStringLiteral("cutterGroupid"), groupId, when);
            // Cutters or cutting data removed under an id that has no group row still count as a
            // change and are stamped.
            changed = changed || toolsRemoved > 0 || groupRemoved > 0;
            if (changed)
                session.stamp(when);
            anyChanged = anyChanged || changed;
        }
        return anyChanged;
    });
}

} // namespace CutterGroupWrites
