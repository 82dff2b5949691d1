/*
 * Ties a database transaction to the lifetime of an object. The constructor opens the connection
 * and begins, the other methods run statements inside that transaction, and commit ends it. The
 * flag named open links them: it is true while a transaction is pending, and the destructor rolls
 * back if it still is. A caller does its writes and the stamp first and commits last.
 */
#include "library/UserWriteSession.h"

#include "library/CutterLibraryDatabase.h"
#include "library/DeletionQueue.h"

#include <QDebug>
#include <QSqlError>
#include <QUuid>

UserWriteSession::UserWriteSession()
{
    if (!CutterLibraryDatabase::open()) {
        // The destructor does not run when a constructor throws, so both failure paths here close
        // the connection themselves.
        CutterLibraryDatabase::close();
        throw UserWriteFailure(QStringLiteral("The library database could not be opened."));
    }
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    if (!database.transaction()) {
        // Read before close(), so the text belongs to the failed start.
        const QString reason = database.lastError().text();
        qDebug().noquote() << "Error: Failed to start transaction." << reason;
        CutterLibraryDatabase::close();
        throw UserWriteFailure(reason);
    }
    open = true;
}

UserWriteSession::~UserWriteSession()
{
    if (open)
        CutterLibraryDatabase::handle().rollback();
    CutterLibraryDatabase::close();
}

QSqlQuery UserWriteSession::query() const
{
    return QSqlQuery(CutterLibraryDatabase::handle());
}

// The keys of values must carry the colon, as in ":customerLastUpdate", because they go to
// bindValue unchanged. The failure text goes to the log; the exception carries the database's
// reason.
QSqlQuery UserWriteSession::run(const QString& statement, const QVariantMap& values,
                                const char* failure)
{
    QSqlQuery q = query();
    if (!q.prepare(statement)) {
        qDebug().noquote() << failure << q.lastError().text();
        throw UserWriteFailure(q.lastError().text());
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    exec(q, failure);
    return q;
}

void UserWriteSession::exec(QSqlQuery& prepared, const char* failure)
{
    if (!prepared.exec()) {
        qDebug().noquote() << failure << prepared.lastError().text();
        throw UserWriteFailure(prepared.lastError().text());
    }
}

void UserWriteSession::enqueue(const QString& table, const QString& keyColumn, const QString& key,
                               const QDateTime& when)
{
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    if (!DeletionQueue::enqueue(database, table, keyColumn, key, when)) {
        qDebug().noquote() << "Error: Fail to Insert t_DeletionQueue data. "
                           << database.lastError().text();
        throw UserWriteFailure(QStringLiteral("The deletion of %1 could not be queued.").arg(key));
    }
    qDebug().noquote() << "Insert t_DeletionQueue data!";
}

void UserWriteSession::stamp(const QDateTime& when)
{
    // There is no WHERE clause, so each row of t_SystemParameters gets the stamp.
    run(QStringLiteral("UPDATE t_SystemParameters SET customerLastUpdate = :customerLastUpdate"),
        {{QStringLiteral(":customerLastUpdate"), userWriteTime(when)}},
        "Error: Fail to update table t_SystemParameters. ");
    qDebug().noquote() << "Table update t_SystemParameters! ";
}

void UserWriteSession::commit()
{
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    if (!database.commit()) {
        const QString reason = database.lastError().text();
        qDebug().noquote() << "Error: Failed to commit transaction." << reason;
        throw UserWriteFailure(reason);
    }
    // Cleared after success alone, so a failed commit is still rolled back by the destructor.
    open = false;
}

QString userWriteTime(const QDateTime& when)
{
    // 10:30 at UTC+2 becomes a text ending in T08:30:00Z. One zone and a fixed width make text
    // order equal time order, which the merge's comparisons depend on.
    return when.toUTC().toString(Qt::ISODate);
}

QString newUserRowId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}
