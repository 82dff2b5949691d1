/*
 * Turns the asynchronous keychain jobs into blocking calls with a time limit. Each operation first
 * checks for a session bus, then builds a job for one entry and passes it to runJob(), which waits
 * in a local event loop and returns the job's error. That error is reduced to Done or Unreachable.
 */
#include "cloud/KeychainCredentialStore.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <qt5keychain/keychain.h>

#include <cstdlib>
#include <memory>

namespace {

// Runs `job` until it finishes or the wait ends; the job's error, or
// OtherError when it did not finish in time (it is then left to end and
// delete itself). A read job's text goes to `text`.
QKeychain::Error runJob(QKeychain::Job* job, int waitMs, QString* text = nullptr)
{
    // The job must outlive its finished() signal, as its error and text are read afterwards.
    job->setAutoDelete(false);
    // Without a secure store the job fails rather than keep the secret in plain text.
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    // The loop is the connection's context, so a job finishing after a timeout no longer reaches
    // these local variables.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish within start(); its quit() would then come before exec() and be lost,
    // leaving the loop to wait for the timer.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        job->setAutoDelete(true);
        return QKeychain::OtherError;
    }
    const QKeychain::Error error = job->error();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job); read && text)
        *text = read->textData();
    delete job;
    return error;
}

// No session bus, no secret service: never start one behind the user's back.
bool noSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address == nullptr || *address == '\0';
}

bool reached(QKeychain::Error error)
{
    // A missing entry still proves that the store answered.
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& service_, int waitMs_)
    : service(service_), waitMs(waitMs_)
{
}

CredentialStore::Result KeychainCredentialStore::readAll(const QStringList& names,
                                                         QMap<QString, QString>& found)
{
    if (noSessionBus()) {
        qWarning() << "Credential store not reachable: no session bus";
        return Result::Unreachable;
    }
    // Entries are read one by one, each with its own wait, so three names can take up to three
    // times waitMs. On a failure, found keeps what was read before it.
    for (const QString& name : names) {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(name);
        QString text;
        const QKeychain::Error error = runJob(job, waitMs, &text);
        if (!reached(error)) {
            qWarning() << "Credential store not reachable, error" << int(error);
            return Result::Unreachable;
        }
        if (error == QKeychain::NoError)
            found.insert(name, text);
    }
    return Result::Done;
}

CredentialStore::Result KeychainCredentialStore::write(const QString& name, const QString& secret)
{
    if (noSessionBus())
        return Result::Unreachable;
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(name);
    job->setTextData(secret);
    const QKeychain::Error error = runJob(job, waitMs);
    return error == QKeychain::NoError ? Result::Done : Result::Unreachable;
}

CredentialStore::Result KeychainCredentialStore::remove(const QString& name)
{
    if (noSessionBus())
        return Result::Unreachable;
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(name);
    return reached(runJob(job, waitMs)) ? Result::Done : Result::Unreachable;
}
