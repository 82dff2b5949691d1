#pragma once
// A library database file of the test's own: a temporary folder, the
// library pointed at "tovrin_library.db" inside it, and a plain connection
// for arranging rows. Every connection registered meanwhile is removed at
// the end, so the next test's controllers bind afresh; the library's
// default connection left by a test without a file of its own is pointed
// at this file.

#include "library/LibraryPaths.h"
#include "library/LibrarySqlOpen.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace librarytest {

class LibraryFile
{
public:
    LibraryFile()
    {
        LibraryPaths::setDatabaseFileOverride(path());
        // Made before the override, it would still read the other file.
        const QString library = QLatin1String(QSqlDatabase::defaultConnection);
        if (QSqlDatabase::contains(library)) {
            QSqlDatabase database = QSqlDatabase::database(library, false);
            database.close();
            LibrarySqlOpen::configure(database, path());
        }
    }
    ~LibraryFile()
    {
        if (QSqlDatabase::contains(kArrange))
            QSqlDatabase::database(kArrange, false).close();
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
        LibraryPaths::setDatabaseFileOverride(QString());
    }
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;

    QString folder() const { return dir.path(); }
    QString path() const { return dir.filePath(QStringLiteral("tovrin_library.db")); }

    // An empty file: SQLite reads it as a database without tables.
    void touch() const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The arranging connection, open on the file (made empty when missing).
    QSqlDatabase arrange()
    {
        if (!QFile::exists(path()))
            touch();
        QSqlDatabase database =
            QSqlDatabase::contains(kArrange)
                ? QSqlDatabase::database(kArrange, false)
                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kArrange);
        LibrarySqlOpen::configure(database, path());
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
        return database;
    }

    // Runs statements on the arranging connection, failing the test on an
    // error.
    void exec(const QStringList& statements)
    {
        QSqlDatabase database = arrange();
        QSqlQuery query(database);
        for (const QString& statement : statements)
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }

    // The first column of every row of a select.
    QStringList column(const QString& statement)
    {
        QSqlDatabase database = arrange();
        QSqlQuery query(database);
        QStringList values;
        EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    QStringList tablesInCreationOrder()
    {
        return column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    }

    QStringList columnsOf(const QString& table)
    {
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    }

private:
    const QString kArrange = QStringLiteral("test_arrange");
    QTemporaryDir dir;
};

} // namespace librarytest
