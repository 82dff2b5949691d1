#include "app/window/WebHandoffWiring.h"

#include "app/window/SingleApplication.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LocalModelController.h"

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

void attachWindow(QWidget* window)
{
    Auth0Manager::instance()->setMainWindow(window);
    LocalModelController::instance()->setMainWindow(window);
}

} // namespace WebHandoffWiring
