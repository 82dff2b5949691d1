#include "cloud/LibrarySyncRunner.h"

#include "cloud/ApiClient.h"
#include "cloud/ApiLibraryTransport.h"
#include "cloud/Auth0Manager.h"
#include "library/LibrarySync.h"

#include <QDebug>
#include <QThread>

#include <memory>

namespace {

constexpr int kQuitWaitMs = 5000;

// Lives on the cycle's thread: makes the transport and the sync there, so
// the sync's database connection belongs to that thread.
class SyncWorker : public QObject
{
    Q_OBJECT
public:
    explicit SyncWorker(ApiClient* client) : transport(client) {}

    void run()
    {
        sync = new LibrarySync(transport, this);
        connect(sync, &LibrarySync::libraryChanged, this, &SyncWorker::libraryChanged);
        connect(sync, &LibrarySync::finished, this, &SyncWorker::finished);
        if (!sync->start())
            emit finished(false, QStringLiteral("A sync cycle is already running."));
    }

signals:
    void libraryChanged(bool official, bool user);
    void finished(bool success, QString text);

private:
    ApiLibraryTransport transport;
    LibrarySync* sync = nullptr;
};

} // namespace

LibrarySyncRunner* LibrarySyncRunner::instance()
{
    static LibrarySyncRunner* runner = new LibrarySyncRunner;
    return runner;
}

LibrarySyncRunner::LibrarySyncRunner(Auth0Manager* account_, QObject* parent)
    : QObject(parent), account(account_ ? account_ : Auth0Manager::instance())
{
}

LibrarySyncRunner::~LibrarySyncRunner()
{
    if (thread && !adopted) {
        thread->quit();
        thread->wait(kQuitWaitMs);
    }
}

void LibrarySyncRunner::request()
{
    if (running()) {
        again = true;
        return;
    }
    start();
}

void LibrarySyncRunner::start()
{
    ++started;
    client = new ApiClient(this, account);
    thread = new QThread;
    thread->setObjectName(QStringLiteral("LibrarySync"));
    auto* job = new SyncWorker(client);
    worker = job;
    job->moveToThread(thread);
    connect(thread, &QThread::started, job, &SyncWorker::run);
    connect(job, &SyncWorker::libraryChanged, this, &LibrarySyncRunner::libraryChanged);
    connect(job, &SyncWorker::finished, this, &LibrarySyncRunner::onFinished);
    adopted = receivers(SIGNAL(cycleStarted(QThread*, QObject*))) > 0;
    qDebug() << "LibrarySyncRunner: sync cycle" << started << "starts";
    thread->start();
    emit cycleStarted(thread, job);
}

void LibrarySyncRunner::onFinished(bool success, const QString& text)
{
    qDebug() << "LibrarySyncRunner: sync cycle" << started << (success ? "done" : "failed");
    if (client)
        client->deleteLater();
    QThread* ended = thread;
    QObject* job = worker;
    thread = nullptr;
    worker = nullptr;
    if (!adopted && ended) {
        if (job)
            job->deleteLater();
        ended->quit();
        connect(ended, &QThread::finished, ended, &QObject::deleteLater);
    }
    emit cycleFinished(success, text);
    if (again) {
        again = false;
        start();
    }
}

#include "LibrarySyncRunner.moc"
