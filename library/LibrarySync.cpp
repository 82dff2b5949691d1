#include "library/LibrarySync.h"

#include "library/CloudLibraryTransport.h"
#include "library/DatabaseControl.h"

#include <QSqlDatabase>
#include <QThread>

namespace {

const char* const kSuccessText = "Database synchronization successful!";

// Runs a slot of the controller and tells whether it emitted its signal.
template <typename Signal, typename Call>
bool signalled(DatabaseControl& control, Signal signal, Call call)
{
    bool emitted = false;
    const QMetaObject::Connection connection =
        QObject::connect(&control, signal, [&emitted] { emitted = true; });
    call();
    QObject::disconnect(connection);
    return emitted;
}

} // namespace

LibrarySync::LibrarySync(CloudLibraryTransport& transport_, QObject* parent,
                         const QString& connectionName, Clock clock_)
    : QObject(parent), transport(transport_),
      control(std::make_unique<DatabaseControl>(connectionName.isEmpty() ? threadConnectionName()
                                                                         : connectionName)),
      clock(clock_ ? std::move(clock_) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

LibrarySync::~LibrarySync()
{
    *alive = false;
}

QString LibrarySync::threadConnectionName()
{
    return QStringLiteral("SyncThreadDB_") +
           QString::number(reinterpret_cast<quintptr>(QThread::currentThread()), 16);
}

std::function<void(const CloudLibraryAnswer&)>
LibrarySync::bound(void (LibrarySync::*step)(const CloudLibraryAnswer&))
{
    std::weak_ptr<bool> guard = alive;
    return [this, guard, step](const CloudLibraryAnswer& answer) {
        if (auto living = guard.lock(); living && *living)
            (this->*step)(answer);
    };
}

QString LibrarySync::sinceText(const QString& stored) const
{
    if (!stored.isEmpty())
        return stored;
    return clock().toUTC().toString(Qt::ISODate);
}

bool LibrarySync::start()
{
    if (bRunning)
        return false;
    bRunning = true;
    transport.requestOfficial(sinceText(control->getstrTovrinLastUpdate()),
                              bound(&LibrarySync::officialAnswered));
    return true;
}

void LibrarySync::officialAnswered(const CloudLibraryAnswer& answer)
{
    if (!answer.ok)
        return end(false, answer.error);
    if (answer.hasUpdates) {
        if (!signalled(*control, &DatabaseControl::sigProcessOfficalTablesDataFinshed,
                       [&] { control->processData(answer.data); }))
            return end(false, tr("The official library data could not be stored."));
        emit libraryChanged(true, false);
    }
    // The time (and version) of the official data now held, so the next
    // request asks only for what changed after it.
    if (!answer.hasUpdates || !answer.lastUpdatedAt.isEmpty())
        control->processOfficalTimeAndVersion(answer.lastUpdatedAt, answer.version);
    strUserSince = sinceText(control->getstrCustomerLastUpdate());
    transport.pullUser(strUserSince, bound(&LibrarySync::pullAnswered));
}

void LibrarySync::pullAnswered(const CloudLibraryAnswer& answer)
{
    if (!answer.ok)
        return end(false, answer.error);
    const QJsonObject pulled = answer.hasUpdates ? answer.data : QJsonObject();
    if (pulled.isEmpty()) {
        QSqlDatabase database = QSqlDatabase::database(control->connectionName(), true);
        const bool nothingLocal = control->getHasDataTables(control->userTables()).isEmpty();
        database.close();
        if (nothingLocal)
            return end(true, QString());
    }
    if (!signalled(*control, &DatabaseControl::sigProcessCustomerTablesDataFinshed,
                   [&] { control->processCustomerTablesData(pulled); }))
        return end(false, tr("The pulled library data could not be merged."));
    emit libraryChanged(false, true);
    transport.pushUser(strUserSince, control->exportTablesToJson(control->userTables()),
                       bound(&LibrarySync::pushAnswered));
}

void LibrarySync::pushAnswered(const CloudLibraryAnswer& answer)
{
    if (!answer.ok)
        return end(false, answer.error);
    control->processCustomerTablesDataFinshed(answer.updatedAt);
    // A committed finish consumed every copy of the user tables.
    QSqlDatabase database = QSqlDatabase::database(control->connectionName(), true);
    const QStringList present = database.tables(QSql::Tables);
    database.close();
    for (const QString& table : control->userTables())
        if (present.contains(QStringLiteral("temp_") + table))
            return end(false, tr("The synchronized library data could not be written back."));
    emit libraryChanged(false, true);
    end(true, QString());
}

void LibrarySync::end(bool success, const QString& reason)
{
    bRunning = false;
    emit finished(success,
                  success ? tr(kSuccessText)
                          : tr("An error occurred during the synchronization process：") + reason);
}
