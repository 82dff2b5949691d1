#pragma once
// One write of the user's library data as a single transaction on Qt's
// default connection (through CutterLibraryDatabase): the rows, their
// deletion-queue rows and the change stamp land together or not at all.
// Every failing step logs its text with the database's reason and throws
// UserWriteFailure; leaving the session without commit() rolls back, and
// leaving it in any way closes the connection.
//
// User-interface thread only.

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <stdexcept>

struct UserWriteFailure : std::runtime_error
{
    explicit UserWriteFailure(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

class UserWriteSession
{
public:
    UserWriteSession();
    ~UserWriteSession();
    UserWriteSession(const UserWriteSession&) = delete;
    UserWriteSession& operator=(const UserWriteSession&) = delete;

    // A query of the session's connection, not prepared.
    QSqlQuery query() const;
    // Prepares and runs the statement with its named values bound; the
    // query holds the rows read or the count of rows changed.
    QSqlQuery run(const QString& statement, const QVariantMap& values, const char* failure);
    // Runs a query the caller prepared and bound on query().
    void exec(QSqlQuery& prepared, const char* failure);
    // The deletion-queue row of one deleted user row.
    void enqueue(const QString& table, const QString& keyColumn, const QString& key,
                 const QDateTime& when);
    // The change stamp of the user data (t_SystemParameters).
    void stamp(const QDateTime& when);
    void commit();

private:
    bool open = false;
};

// The time as the user tables store it: UTC, ISO 8601 to the second, "Z".
QString userWriteTime(const QDateTime& when);
// A new row id: a random UUID in braces.
QString newUserRowId();
