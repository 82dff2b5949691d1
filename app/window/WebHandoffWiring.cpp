/*
 * Joins the application object's signals to the two cloud singletons and gives them a window to
 * work with. The signal connections need no window, so they can be made first; attachWindow()
 * later supplies the prompts and the callback that brings the window forward. Both hold the window
 * through a QPointer, because the singletons may keep them longer than the window lives.
 */
#include "app/window/WebHandoffWiring.h"

#include "app/window/SingleApplication.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LocalModelController.h"
#include "widgets/MyMessageBox.h"
#include "widgets/NoticeText.h"

#include <QPointer>
#include <QWidget>

namespace WebHandoffWiring {

void connectAccountServices(SingleApplication& app)
{
    QObject::connect(&app, &SingleApplication::messageAvailable, Auth0Manager::instance(),
                     &Auth0Manager::onCodeReceived);
    QObject::connect(&app, &SingleApplication::sigReceivedUrlAndName, Auth0Manager::instance(),
                     &Auth0Manager::sltProcessingDownLoadFile);
    QObject::connect(&app, &SingleApplication::sigLogoutUserInfo, Auth0Manager::instance(),
                     &Auth0Manager::sltLogoutUaserInfo);
    QObject::connect(&app, &SingleApplication::sigLocalModelUpload,
                     LocalModelController::instance(), &LocalModelController::startUpload);
}

CloudPrompts cloudPrompts(QWidget* window)
{
    // Becomes null when the window is destroyed, so a later prompt opens without a parent instead
    // of using a dangling pointer.
    const QPointer<QWidget> parent(window);
    CloudPrompts prompts;
    // No is the default button, and any result other than Yes counts as a refusal.
    prompts.ask = [parent](const QString& title, const QString& text) {
        return MyMessageBox::question(
                   parent, title, text,
                   QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                   QMessageBox::No) == QMessageBox::Yes;
    };
    prompts.warn = [parent](const QString& title, const QString& text) {
        MyMessageBox::warning(parent, title, text, QMessageBox::Ok);
    };
    prompts.openBrowser = &BrowserSeam::openUrl;
    return prompts;
}

void bringToFront(QWidget* window)
{
    // Null arrives here when the callback from attachWindow() runs after its window has gone.
    if (!window)
        return;
    window->setWindowState((window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) |
                           Qt::WindowActive);
    // Also leaves full screen, which the mask above does not clear.
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void attachWindow(QWidget* window)
{
    Auth0Manager::instance()->setPrompts(cloudPrompts(window));
    const QPointer<QWidget> shown(window);
    Auth0Manager::instance()->setMainWindow(window, [shown] { bringToFront(shown); });
    LocalModelController::instance()->setMainWindow(window);
}

} // namespace WebHandoffWiring
