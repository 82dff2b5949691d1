#pragma once
// The program's application object and its single-instance guard (see
// InstanceGuard): a second copy finds the first through the guard and hands
// it its argument; the desktop's file-open events (URLs of the program's
// scheme, documents) come out as the guard's signals too.

#include "app/window/InstanceGuard.h"

#include <QApplication>

class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    // `runtimeFolder` empty: the user's runtime folder.
    SingleApplication(int& argc, char** argv, const QString& key,
                      const QString& runtimeFolder = QString());

    bool isRunning() const { return guard->isRunning(); }
    bool sendMessage(const QString& message, int timeout)
    {
        return guard->sendMessage(message, timeout);
    }
    void handleNewMessage(const QString& message) { guard->handleNewMessage(message); }
    bool handleLocalModelStartMessage(const QString& message)
    {
        return guard->handleLocalModelStartMessage(message);
    }
    InstanceGuard* instanceGuard() const { return guard; }

signals:
    void messageAvailable(QString message);
    void sigReceivedUrlAndName(QString url, QString strName);
    void sigLogoutUserInfo();
    void sigOpenProject(QString filepath);
    void sigLocalModelUpload(int protocolVersion, QString requestId, QString token, QString origin);

protected:
    bool event(QEvent* event) override;

private:
    InstanceGuard* guard = nullptr;
};
