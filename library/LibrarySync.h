#pragma once
// One sync cycle of the library database with the cloud: the official
// request (merged, or only its time and version recorded), the pull of the
// user's data into the "temp_" copies, the push of those copies and, once
// the cloud confirmed it, their write-back. It drives DatabaseControl's
// merge slots through a CloudLibraryTransport and works on a controller of
// its own, on the connection "SyncThreadDB_" + the owning thread's identity
// in hexadecimal, so it lives and runs on one thread.
//
// A refused or lost push leaves the copies in place and the tables as
// before the finish; the next cycle's pull recreates them from both sides
// and its finish writes them back.

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CloudLibraryTransport;
struct CloudLibraryAnswer;
class DatabaseControl;

class LibrarySync : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // The transport must outlive the sync. `connectionName` empty: the
    // thread's own "SyncThreadDB_" name. The clock gives the "since" time
    // sent when the database holds none (UTC now by default).
    explicit LibrarySync(CloudLibraryTransport& transport, QObject* parent = nullptr,
                         const QString& connectionName = QString(), Clock clock = Clock());
    ~LibrarySync() override;

    // The default connection name for the calling thread.
    static QString threadConnectionName();

    // Starts one cycle; false (nothing started) while one runs.
    bool start();
    bool running() const { return bRunning; }

signals:
    // The cycle ended: success, and the text a page may show.
    void finished(bool success, const QString& text);
    // Rows of the official or the user tables were committed.
    void libraryChanged(bool official, bool user);

private:
    void officialAnswered(const CloudLibraryAnswer& answer);
    void pullAnswered(const CloudLibraryAnswer& answer);
    void pushAnswered(const CloudLibraryAnswer& answer);
    void end(bool success, const QString& reason);
    QString sinceText(const QString& stored) const;
    // A transport callback that does nothing once this object is gone.
    std::function<void(const CloudLibraryAnswer&)>
    bound(void (LibrarySync::*step)(const CloudLibraryAnswer&));

    CloudLibraryTransport& transport;
    std::unique_ptr<DatabaseControl> control;
    Clock clock;
    QString strUserSince;
    bool bRunning = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
