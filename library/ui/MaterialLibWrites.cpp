/*
 * Carries out the changes to the user's material tables, each as one transaction on the default
 * connection, and reports the result as an Outcome instead of letting a failure escape. inSession
 * opens a WriteSession, runs the operation's body in it, stamps the time of the change if rows
 * changed, and commits. A failing step throws, which rolls the whole transaction back and becomes
 * the Outcome's error text. Deletions also queue the removed keys in that same transaction.
 * saveCategories stands apart: it inserts row by row without a transaction and returns a count.
 */
#include "library/ui/MaterialLibWrites.h"

#include "library/DeletionQueue.h"
#include "library/LibrarySqlOpen.h"
#include "library/MaterialInfo.h"
#include "library/MaterialSpec.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace {

// A failed step: its log line and the database's reason.
struct WriteFailure : std::runtime_error
{
    // toStdString encodes as UTF-8 and inSession decodes with fromStdString, so database messages
    // with non-ASCII letters survive the trip through what().
    explicit WriteFailure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Converts to UTC first, so times written in different zones compare correctly: 12:30 at UTC+2 is
// stored with 10:30:00 and a trailing Z. Fractions of a second are dropped.
QString isoText(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

// Opens the default connection and starts the transaction; on leaving, rolls
// back whatever was not committed and closes the connection.
class WriteSession
{
public:
    // Either leaves a running transaction behind or throws, so a body never runs without one. The
    // error text is taken before throwing, while the connection still holds it.
    WriteSession() : database(LibrarySqlOpen::defaultConnection())
    {
        if (!database.open()) {
            qDebug() << "Error: Failed to connect database." << database.lastError().text();
            throw WriteFailure(database.lastError().text());
        }
        qDebug() << "connect database.";
        if (!database.transaction()) {
            qDebug() << "Error: Failed to start transaction." << database.lastError().text();
            throw WriteFailure(database.lastError().text());
        }
        // From here the destructor owes a rollback, until commit() clears the flag.
        open = true;
    }
    ~WriteSession()
    {
        if (open)
            database.rollback();
        // A QSqlDatabase is a handle to a shared connection, so this closes it for other holders
        // of the same connection too. Queries made in the session should be gone by now.
        database.close();
    }
    // A copy would roll back and close the same connection a second time, in the middle of the
    // other session's work.
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;

    // Runs a statement with its bound values; throws with `failure` and
    // the error on any failure. The query holds the rows or the count of
    // rows changed.
    QSqlQuery run(const QString& statement, const QVariantMap& values, const char* failure)
    {
        // Created on the session's connection, which is what makes the statement part of the open
        // transaction.
        QSqlQuery q(database);
        if (!q.prepare(statement)) {
            qDebug() << "Prepare failed:" << q.lastError().text();
            throw WriteFailure(q.lastError().text());
        }
        // The map's keys are the placeholders with their leading colon. They have to match those
        // in the statement, as each one is bound by name.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bindValue(it.key(), it.value());
        if (!q.exec()) {
            qDebug() << failure << q.lastError().text();
            throw WriteFailure(q.lastError().text());
        }
        return q;
    }

    void enqueue(const QString& table, const QString& keyColumn, const QString& key,
                 const QDateTime& when, const char* failure)
    {
        // Gets the session's own connection, so the queue entry and the deletion it records are
        // committed or rolled back together. The call yields only success or failure, so the
        // message for the user is put together here and the driver's text goes to the log.
        if (!DeletionQueue::enqueue(database, table, keyColumn, key, when)) {
            qDebug() << failure << database.lastError().text();
            throw WriteFailure(QStringLiteral("The deletion of %1 could not be queued.").arg(key));
        }
        qDebug() << "Insert t_DeletionQueue data!";
    }

    void stamp(const QDateTime& when)
    {
        // Has no WHERE clause, so each row of the table gets the time. The row count is not looked
        // at: an empty table changes nothing and is no failure.
        run(QStringLiteral(
                "UPDATE t_SystemParameters SET customerLastUpdate = :customerLastUpdate"),
            {{QStringLiteral(":customerLastUpdate"), isoText(when)}},
            "Error: Fail to update table t_SystemParameters. ");
        qDebug() << "Table update t_SystemParameters! ";
    }

    void commit()
    {
        // When the commit fails, the flag stays set and the destructor still rolls back.
        if (!database.commit()) {
            qDebug() << "Error: Failed to commit transaction." << database.lastError().text();
            throw WriteFailure(database.lastError().text());
        }
        open = false;
    }

private:
    QSqlDatabase database;
    bool open = false;
};

// Runs `body` in a session; `body` returns whether rows changed, and the
// stamp joins the transaction when they did.
template <typename Body> MaterialLibWrites::Outcome inSession(const QDateTime& when, Body body)
{
    MaterialLibWrites::Outcome outcome;
    try {
        // Declared inside the try block so that it is destroyed, with rollback and close, before
        // the handler below builds the Outcome.
        WriteSession session;
        outcome.changed = body(session);
        if (outcome.changed)
            session.stamp(when);
        // Also reached when nothing changed; it then just ends the transaction, without a stamp.
        session.commit();
    } catch (const std::exception& failure) {
        outcome.ok = false;
        // The body may already have reported changes when the stamp or the commit failed. They
        // were rolled back, so the caller must not see them as made.
        outcome.changed = false;
        outcome.error = QString::fromStdString(failure.what());
    }
    return outcome;
}

} // namespace

namespace MaterialLibWrites {

// Inserts the user material or, without `add`, updates the row with this id. An update that finds
// no such row is no error: the Outcome has no failure, but `changed` is false and nothing is
// stamped.
Outcome saveMaterial(const QString& categoryId, const QString& materialId, const QString& name,
                     bool add, const QDateTime& when)
{
    return inSession(when, [&](WriteSession& session) {
        // Both statements use the same four placeholders, so one set of values serves either; a
        // column added to one has to be added to the other.
        const QString statement =
            add ? QStringLiteral(
                      "INSERT INTO t_CustomerMaterialList (materialID, materialCategoryID, "
                      "materialSubcategoryName,lastUpdateDate) VALUES (:materialID, "
                      ":materialCategoryID, :materialSubcategoryName, :lastUpdateDate)")
                : QStringLiteral("UPDATE t_CustomerMaterialList SET materialCategoryID = "
                                 ":materialCategoryID, materialSubcategoryName = "
                                 ":materialSubcategoryName, lastUpdateDate = :lastUpdateDate "
                                 "WHERE materialID = :materialID");
        const int rows = session
                             .run(statement,
                                  {{QStringLiteral(":materialID"), materialId},
                                   {QStringLiteral(":materialCategoryID"), categoryId},
                                   {QStringLiteral(":materialSubcategoryName"), name},
                                   {QStringLiteral(":lastUpdateDate"), isoText(when)}},
                                  "Error: Fail to insert table tool. ")
                             .numRowsAffected();
        qDebug() << "Table insert tool! ";
        return rows > 0;
    });
}

// Removes a user material with its sizes and the user's cutter properties for it, and queues the
// property and material keys. With three property rows and the material present, four queue
// entries are written, all with the time `when`.
Outcome deleteMaterial(const QString& materialId, const QDateTime& when)
{
    return inSession(when, [&](WriteSession& session) {
        const QVariantMap id{{QStringLiteral(":id"), materialId}};
        // The ids have to be read before the rows go, since the queue entries below need them and
        // the DELETE does not return them.
        QSqlQuery cuttingData = session.run(
            QStringLiteral(
                "SELECT propertiesId FROM t_CustomerCutterProperties WHERE materialId=:id"),
            id, "Error: Fail to SELECT t_CustomerCutterProperties. ");
        QStringList properties;
        while (cuttingData.next())
            properties << cuttingData.value(0).toString();
        // Ends the read, so no open cursor is left on the table when its rows are deleted.
        cuttingData.finish();
        session.run(QStringLiteral("DELETE FROM t_CustomerCutterProperties WHERE materialId=:id"),
                    id, "Error: Fail to DELETE t_CustomerCutterProperties. ");
        // An empty list skips the loop, so a material without cutter properties queues nothing
        // here.
        for (const QString& property : properties)
            session.enqueue(
                QStringLiteral("t_CustomerCutterProperties"), QStringLiteral("propertiesId"),
                property, when,
                "Error: Fail to Insert t_DeletionQueue for t_CustomerCutterProperties. ");
        QSqlQuery material =
            session.run(QStringLiteral("SELECT materialID FROM t_CustomerMaterialList WHERE "
                                       "materialID=:id"),
                        id, "Error: Fail to SELECT data. ");
        // Sizes are removed only if the material is in the user table, and before the material row
        // itself, so no size is left pointing to a missing material.
        if (material.next()) {
            session.run(QStringLiteral("DELETE  FROM t_CustomerMaterialSpecs WHERE materialID=:id"),
                        id, "Error: Fail to DELETE data from t_CustomerMaterialSpecs. ");
            qDebug() << "DATA DELETE!";
        }
        material.finish();
        const int removed =
            session
                .run(QStringLiteral("DELETE FROM t_CustomerMaterialList WHERE materialID=:id"), id,
                     "Error: Fail to DELETE data. ")
                .numRowsAffected();
        qDebug() << "Table DELETE!";
        // A key is queued only if a row was really removed, so deleting an unknown id leaves no
        // entry for it.
        if (removed > 0)
            session.enqueue(QStringLiteral("t_CustomerMaterialList"), QStringLiteral("materialID"),
                            materialId, when, "Error: Fail to Insert t_DeletionQueue data. ");
        // Either part counts as a change. With no material row but two property rows, `removed` is
        // 0 and the result is still true, so the stamp is written.
        return removed > 0 || !properties.isEmpty();
    });
}

// Deletes one size by its id and queues that id. If the size is already gone, nothing is queued or
// stamped and the Outcome carries no error, so a repeated call does no harm.
Outcome deleteSpec(const QString& specId, const QDateTime& when)
{
    return inSession(when, [&](WriteSession& session) {
        const int removed =
            session
                .run(
                    QStringLiteral("DELETE FROM t_CustomerMaterialSpecs WHERE materialSpecsID=:id"),
                    {{QStringLiteral(":id"), specId}}, "Error: Fail to DELETE data. ")
                .numRowsAffected();
        qDebug() << "Table DELETE!";
        if (removed > 0)
            session.enqueue(QStringLiteral("t_CustomerMaterialSpecs"),
                            QStringLiteral("materialSpecsID"), specId, when,
                            "Error: Fail to Insert t_DeletionQueue data. ");
        return removed > 0;
    });
}

// Writes the full size entry, so on an update `spec` has to hold each field, not just the edited
// ones; a field left at its default overwrites the stored value.
Outcome saveSpec(const MaterialSpec& spec, bool add, const QDateTime& when)
{
    return inSession(when, [&](WriteSession& session) {
        const QString statement =
            add ? QStringLiteral(
                      "INSERT INTO t_CustomerMaterialSpecs (materialSpecsID, materialID, "
                      "materialName, materialShape, length, width, height, diameter, "
                      "lastUpdateDate) VALUES (:materialSpecsID, :materialID, :materialName, "
                      ":materialShape, :length, :width, :height, :diameter, :lastUpdateDate);")
                : QStringLiteral(
                      "UPDATE t_CustomerMaterialSpecs SET materialSpecsID = :materialSpecsID, "
                      "materialID = :materialID, materialName = :materialName, materialShape = "
                      ":materialShape, length = :length, width = :width, height = :height, "
                      "diameter = :diameter, lastUpdateDate = :lastUpdateDate WHERE "
                      "materialSpecsID = :key");
        // Shared by both statements. The date is `when`, not a date carried by `spec`, so the row
        // and the stamp get the same time.
        QVariantMap values{{QStringLiteral(":materialSpecsID"), spec.materialSpecId},
                           {QStringLiteral(":materialID"), spec.materialObjId},
                           {QStringLiteral(":materialName"), spec.materialName},
                           {QStringLiteral(":materialShape"), spec.materialShape},
                           {QStringLiteral(":length"), spec.length},
                           {QStringLiteral(":width"), spec.width},
                           {QStringLiteral(":height"), spec.height},
                           {QStringLiteral(":diameter"), spec.diameter},
                           {QStringLiteral(":lastUpdateDate"), isoText(when)}};
        // Only the UPDATE has the :key placeholder. It gets the same id as :materialSpecsID, so
        // the update finds the row by its id and leaves that id as it is.
        if (!add)
            values.insert(QStringLiteral(":key"), spec.materialSpecId);
        const int rows = session
                             .run(statement, values,
                                  add ? "Error: Fail to insert table t_CustomerMaterialSpecs. "
                                      : "Error: Fail to update table t_CustomerMaterialSpecs. ")
                             .numRowsAffected();
        qDebug() << (add ? "Table insert t_CustomerMaterialSpecs! "
                         : "Table update t_CustomerMaterialSpecs! ");
        // False after an update whose id is not stored, which tells the caller that there is
        // nothing to refresh.
        return rows > 0;
    });
}

// Inserts the categories one at a time, each standing alone: a failed row is logged and skipped,
// and the others stay. If two of five inserts fail, the result is 3.
int saveCategories(const QList<MaterialInfo>& categories)
{
    QSqlDatabase database = LibrarySqlOpen::defaultConnection();
    if (!database.open()) {
        qDebug() << "Error: Failed to connect database." << database.lastError().text();
        // The same 0 comes back for an empty list or when no insert succeeds; only the log tells
        // these cases apart.
        return 0;
    }
    qDebug() << "connect database.";
    int inserted = 0;
    for (const MaterialInfo& category : categories) {
        // Made anew on each pass, so the last query is destroyed before the connection is closed
        // below.
        QSqlQuery q(database);
        q.prepare(QStringLiteral(
            "INSERT INTO t_MaterialCategory (materialCategoryID, materialCategoryName, "
            "materialPic, metalDuty, lastUpdateDate) VALUES (:materialCategoryID, "
            ":materialCategoryName, :materialPic, :metalDuty, :lastUpdateDate)"));
        q.bindValue(QStringLiteral(":materialCategoryID"), category.id);
        q.bindValue(QStringLiteral(":materialCategoryName"), category.name);
        q.bindValue(QStringLiteral(":materialPic"), category.picture);
        q.bindValue(QStringLiteral(":metalDuty"), category.metalDuty);
        // Keeps the category's own date as it stands instead of the time of this write.
        q.bindValue(QStringLiteral(":lastUpdateDate"), category.lastUpdateDate);
        if (q.exec()) {
            qDebug() << "Table insert tool! ";
            ++inserted;
        } else {
            qDebug() << "Error: Fail to insert table tool. " << q.lastError().text();
        }
    }
    database.close();
    return inserted;
}

} // namespace MaterialLibWrites
