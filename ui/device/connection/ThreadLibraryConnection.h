#pragma once
// A connection to the library file for one statement, owned by the calling
// thread: a Qt SQL connection may be used only by the thread that made it,
// and the known-machine writes run on more than one thread. Registered as
// "qt_sql_connection_" + the thread's identifier in decimal; closed and
// unregistered when it goes. A connection that failed to open stays
// registered, so the next call of the thread takes it up again.

#include <QSqlDatabase>
#include <QString>

class ThreadLibraryConnection
{
public:
    ThreadLibraryConnection();
    ~ThreadLibraryConnection();
    ThreadLibraryConnection(const ThreadLibraryConnection&) = delete;
    ThreadLibraryConnection& operator=(const ThreadLibraryConnection&) = delete;

    static QString nameForCurrentThread();

    bool isOpen() const { return m_opened; }
    QString lastErrorText() const;
    QSqlDatabase& database() { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
    bool m_opened = false;
};
