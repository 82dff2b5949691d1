#pragma once
// Runs the library's sync cycles with the cloud, one at a time: a cycle
// asked for while one runs starts once after it. Each cycle gets a thread
// of its own with a LibrarySync on it (its database connection is that
// thread's), talking to the cloud through ApiLibraryTransport and an
// ApiClient on this (the user-interface) thread.
//
// Whoever connects cycleStarted takes over the thread and its worker and
// stops them when the cycle ends (the Home page does); without one, the
// runner stops them itself. libraryChanged comes queued on this thread.
//
// One instance for the program (instance()); tests make their own.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

class ApiClient;
class Auth0Manager;

class LibrarySyncRunner : public QObject
{
    Q_OBJECT

public:
    static LibrarySyncRunner* instance();

    // `account` null: the program's login manager.
    explicit LibrarySyncRunner(Auth0Manager* account = nullptr, QObject* parent = nullptr);
    ~LibrarySyncRunner() override;

    // Starts a cycle, or marks one to run after the current one.
    void request();
    bool running() const { return thread != nullptr; }
    int cyclesStarted() const { return started; }

signals:
    // The cycle's thread and the worker on it (deleted when the cycle ends).
    void cycleStarted(QThread* thread, QObject* worker);
    void cycleFinished(bool success, QString text);
    void libraryChanged(bool official, bool user);

private:
    void start();
    void onFinished(bool success, const QString& text);

    Auth0Manager* account;
    QPointer<QThread> thread;
    QPointer<QObject> worker;
    QPointer<ApiClient> client;
    bool adopted = false;
    bool again = false;
    int started = 0;
};
