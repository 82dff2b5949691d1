/*
 * Relays the guard's signals one to one, so receivers can connect to the application object alone.
 * File-open events are offered to the guard first, and those it declines take Qt's usual path.
 */
#include "app/window/SingleApplication.h"

#include <QFileOpenEvent>

SingleApplication::SingleApplication(int& argc, char** argv, const QString& key,
                                     const QString& runtimeFolder)
    : QApplication(argc, argv)
{
    // Made in the body, once the QApplication base is complete, and before the connections that
    // need it.
    guard = new InstanceGuard(key, runtimeFolder, this);
    connect(guard, &InstanceGuard::messageAvailable, this, &SingleApplication::messageAvailable);
    connect(guard, &InstanceGuard::sigReceivedUrlAndName, this,
            &SingleApplication::sigReceivedUrlAndName);
    connect(guard, &InstanceGuard::sigLogoutUserInfo, this, &SingleApplication::sigLogoutUserInfo);
    connect(guard, &InstanceGuard::sigOpenProject, this, &SingleApplication::sigOpenProject);
    connect(guard, &InstanceGuard::sigLocalModelUpload, this,
            &SingleApplication::sigLocalModelUpload);
}

bool SingleApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen &&
        guard->handleFileOpenEvent(static_cast<QFileOpenEvent*>(event)))
        return true;
    return QApplication::event(event);
}
