/*
 * Answers the three library sync requests from two in-memory stores, official rows and user rows,
 * each a map from table to key to stamped row. Publishing and pushing write rows under the column
 * that keyOf picks, so a known key is overwritten and takes the newer stamp. The two read requests
 * gather rows whose stamp is greater, as text, than the caller's. Every request lets the fault
 * counter answer first.
 */
#include "tests/support/fakecloud/FakeCloud.h"

#include "library/DeletionQueue.h"
#include "library/TableJsonExchange.h"

#include <QDateTime>

namespace fakecloud {

namespace {

// Rows stamped after `since`, as {"table": [rows]}; dates compare as text,
// as the library compares them.
QJsonObject since(const QMap<QString, QMap<QString, QJsonObject>>& byTable)
{
    QJsonObject tables;
    for (auto table = byTable.begin(); table != byTable.end(); ++table) {
        QJsonArray rows;
        for (const QJsonObject& row : table.value())
            rows.append(row);
        // A table without rows is left out, so an empty object means that nothing changed; both
        // read requests derive hasUpdates from that.
        if (!rows.isEmpty())
            tables.insert(table.key(), rows);
    }
    return tables;
}

} // namespace

QString FakeCloud::keyOf(const QString& table)
{
    if (table == QLatin1String("t_DeletionQueue"))
        return QStringLiteral("deletionQueueID");
    // An empty column name here means the deletion queue has none for this table, and the
    // exchange's primary key decides.
    const QString user = DeletionQueue::keyColumnOf(table);
    return user.isEmpty() ? TableJsonExchange::determinePrimaryKey(table) : user;
}

// The counter rises before use, so the first stored push gets 2090-01-01T00:00:01Z and the next
// one ends in 02Z. The fixed-width form keeps text order equal to time order, which the filters on
// since rely on.
QString FakeCloud::nextStamp()
{
    // The cloud's clock runs in a year of its own, after every local date
    // the tests write, one second per stored push.
    return QDateTime(QDate(2090, 1, 1), QTime(0, 0), Qt::UTC)
        .addSecs(++stamps)
        .toString(Qt::ISODate);
}

// True means the request has been answered and the caller must return at once, or it would answer
// twice. With failRequests at 2, two requests fail and the third goes through.
bool FakeCloud::failing(const Answer& answer)
{
    if (faults.failRequests <= 0)
        return false;
    --faults.failRequests;
    CloudLibraryAnswer failed;
    // FakeCloudApi picks its 503 by the word "reached" in this text.
    failed.error = QStringLiteral("The cloud could not be reached.");
    answer(failed);
    return true;
}

void FakeCloud::publishOfficial(const QString& table, const QJsonArray& rows, const QString& time,
                                const QString& version)
{
    const QString key = keyOf(table);
    for (const QJsonValue& row : rows)
        official[table][row.toObject().value(key).toString()] = {row.toObject(), time};
    // Time and version are replaced even when rows is empty, while rows published earlier stay.
    officialTime = time;
    officialVersion = version;
}

void FakeCloud::requestOfficial(const QString& since_, Answer answer)
{
    if (failing(answer))
        return;
    QMap<QString, QMap<QString, QJsonObject>> changed;
    for (auto table = official.begin(); table != official.end(); ++table)
        for (const Stamped& row : table.value())
            if (row.time > since_)
                changed[table.key()][row.row.value(keyOf(table.key())).toString()] = row.row;
    CloudLibraryAnswer reply;
    reply.ok = true;
    reply.data = since(changed);
    reply.hasUpdates = !reply.data.isEmpty();
    reply.lastUpdatedAt = officialTime;
    reply.version = officialVersion;
    answer(reply);
}

void FakeCloud::pullUser(const QString& since_, Answer answer)
{
    if (failing(answer))
        return;
    QMap<QString, QMap<QString, QJsonObject>> changed;
    for (auto table = user.begin(); table != user.end(); ++table)
        for (auto row = table.value().begin(); row != table.value().end(); ++row)
            if (row.value().time > since_)
                changed[table.key()][row.key()] = row.value().row;
    CloudLibraryAnswer reply;
    reply.ok = true;
    const QJsonObject tables = since(changed);
    reply.hasUpdates = !tables.isEmpty();
    // Rows sit one level deeper than in the official answer, in the shape that pushUser reads.
    if (reply.hasUpdates)
        reply.data.insert(QStringLiteral("tables"), tables);
    answer(reply);
}

void FakeCloud::pushUser(const QString&, const QJsonObject& data, Answer answer)
{
    if (failing(answer))
        return;
    CloudLibraryAnswer reply;
    // Refused before a stamp is drawn, so the clock and the stored rows stay as they were.
    if (faults.refuseNextPush) {
        faults.refuseNextPush = false;
        reply.error = QStringLiteral("The upload was refused.");
        answer(reply);
        return;
    }
    // One stamp covers the whole push, so a later pull returns either all of its rows or none,
    // unless newer pushes replaced some.
    const QString stamp = nextStamp();
    const QJsonObject tables = data.value(QStringLiteral("tables")).toObject();
    for (auto table = tables.begin(); table != tables.end(); ++table) {
        const QString key = keyOf(table.key());
        for (const QJsonValue& row : table.value().toArray())
            user[table.key()][row.toObject().value(key).toString()] = {row.toObject(), stamp};
    }
    ++pushesStored;
    // Storing is already done here, so a client that repeats the push overwrites the same keys
    // under a later stamp.
    if (faults.loseNextPushAnswer) {
        faults.loseNextPushAnswer = false;
        reply.error = QStringLiteral("The answer was lost.");
        answer(reply);
        return;
    }
    reply.ok = true;
    reply.updatedAt = stamp;
    answer(reply);
}

QMap<QString, QJsonObject> FakeCloud::userRows(const QString& table) const
{
    QMap<QString, QJsonObject> rows;
    const QMap<QString, Stamped> stored = user.value(table);
    for (auto row = stored.begin(); row != stored.end(); ++row)
        rows.insert(row.key(), row.value().row);
    return rows;
}

} // namespace fakecloud
