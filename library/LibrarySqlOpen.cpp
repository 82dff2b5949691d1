#include "library/LibrarySqlOpen.h"

#include "library/LibraryPaths.h"

#include <QUrl>

namespace LibrarySqlOpen {

namespace {

const char* const kDriver = "QSQLITE";

} // namespace

QString uriFor(const QString& path)
{
    // Everything but the unreserved characters and "/" is escaped, so the
    // path's own "%", "?" and "#" never end it early.
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=rw");
}

void configure(QSqlDatabase& database, const QString& path)
{
    database.setDatabaseName(uriFor(path));
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                   .arg(QString::number(kBusyTimeoutMs)));
}

QSqlDatabase connection(const QString& name)
{
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    QSqlDatabase database = QSqlDatabase::addDatabase(QLatin1String(kDriver), name);
    configure(database, LibraryPaths::databaseFile());
    return database;
}

QSqlDatabase defaultConnection()
{
    return connection(QLatin1String(QSqlDatabase::defaultConnection));
}

} // namespace LibrarySqlOpen
