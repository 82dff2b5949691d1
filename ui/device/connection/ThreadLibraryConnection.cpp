/*
 * Opens the library under a name made from the thread's identifier and takes it down again on
 * destruction. Objects on one thread share that name, so one must be gone before the next is made.
 */
#include "ui/device/connection/ThreadLibraryConnection.h"

#include "library/LibraryPaths.h"
#include "library/LibrarySqlOpen.h"

#include <QSqlError>
#include <QThread>

ThreadLibraryConnection::ThreadLibraryConnection() : m_name(nameForCurrentThread())
{
    const QString expected = LibrarySqlOpen::uriFor(LibraryPaths::databaseFile());
    if (QSqlDatabase::contains(m_name)) {
        // Passing false fetches the registration without opening it, so its file can be compared
        // first.
        m_database = QSqlDatabase::database(m_name, false);
        // A registration left behind for another file (the library was
        // moved since) is replaced rather than written through.
        if (m_database.databaseName() != expected) {
            // The handle is let go before removal, because Qt warns about a connection that is
            // still in use.
            m_database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
        }
    }
    m_database = LibrarySqlOpen::connection(m_name);
    m_opened = m_database.isOpen() || m_database.open();
}

ThreadLibraryConnection::~ThreadLibraryConnection()
{
    if (!m_opened)
        return;
    m_database.close();
    // Again the handle goes first, then the name.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString ThreadLibraryConnection::nameForCurrentThread()
{
    return QStringLiteral("qt_sql_connection_") +
           QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

QString ThreadLibraryConnection::lastErrorText() const
{
    return m_database.lastError().text();
}
