// The Home page's side of the cloud login: the login button, the login road
// (browser login, profile request or token refresh), the user shown on the
// button and the check of the stored login at the first show.
#include "app/window/HomeWidget.h"

#include "app/window/HomeWidgetForm.h"
#include "base/AppSettings.h"
#include "cloud/ApiClient.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LibrarySyncRunner.h"
#include "cloud/NetworkState.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QPushButton>

#include <memory>

namespace {

// Removed together when the user is gone. sltUpdateAllDataBase reads the first of them to decide
// whether a login was ever stored.
const char* const kUserKeys[] = {"UserInfor/user_name", "UserInfor/user_id", "UserInfor/user_email",
                                 "UserInfor/auth0_id"};

} // namespace

// Tests the connection first and the configuration second, and shows a warning only for the first
// that fails. The user has been told by the time it returns false, so callers simply return.
bool HomeWidget::__checkNetwork()
{
    const NetworkState& network = NetworkState::current();
    if (!network.isOnline()) {
        MyMessageBox::warning(
            this, tr("Network Error"),
            tr("Currently not connected to the Internet, please check your network settings."),
            QMessageBox::Ok);
        return false;
    }
    if (!network.isConfigurationActive()) {
        MyMessageBox::warning(this, tr("Network Error"),
                              tr("Network configuration is not activated."), QMessageBox::Ok);
        return false;
    }
    return true;
}

void HomeWidget::on_btnTxtLoginOrRegister_clicked()
{
    // The button text is the login state: the translated "Login/Register" means no user, and any
    // other text is taken for a user name, so the click logs out. sltUpdateUserInfo compares with
    // the same string, so the two must change together.
    if (ui->btnTxtLoginOrRegister->text() == tr("Login/Register"))
        startLoginFlow();
    else
        Auth0Manager::instance()->userLogout();
}

// Takes one of three roads: no valid refresh token starts the browser login, two valid tokens ask
// for the profile at once, and a valid refresh token alone renews the access token first.
void HomeWidget::startLoginFlow()
{
    if (!__checkNetwork())
        return;
    Auth0Manager* account = Auth0Manager::instance();
    auto* client = new ApiClient(this);
    connect(client, &ApiClient::sigGetUserInfo, this, &HomeWidget::sltUpdateUserInfo);
    // The client lives for one answer. Deletion is deferred because the client is still emitting,
    // and it also drops the account connections made below, so a later login or refresh does not
    // ask through this client again.
    connect(client, &ApiClient::sigGetUserInfo, client, &QObject::deleteLater);
    if (!account->isRefreshtokenValid()) {
        connect(account, &Auth0Manager::authorizationSuccess, client, &ApiClient::getUserInfo);
        account->startAuthorization(false);
    } else if (account->isTokenValid()) {
        client->getUserInfo();
    } else {
        connect(account, &Auth0Manager::tokenRefreshed, client, &ApiClient::getUserInfo);
        account->refreshToken();
    }
}

void HomeWidget::sltUpdateUserInfo(const QString& userName, const QString&)
{
    // Set before the test, since the same signal carries a user name or the "Login/Register" text;
    // the latter puts the button back to its logged-out state and clears the stored user.
    ui->btnTxtLoginOrRegister->setText(userName);
    if (userName != tr("Login/Register"))
        return;
    auto settings = AppSettings::openConfig();
    for (const char* key : kUserKeys)
        settings->remove(QString::fromLatin1(key));
    settings->sync();
}

void HomeWidget::sltUpdateAllDataBase()
{
    const QString user =
        AppSettings::openConfig()->value(QStringLiteral("UserInfor/user_name")).toString();
    // Without a stored name there is nothing to check, so neither a network warning nor the login
    // question appears.
    if (user.isEmpty())
        return;
    if (!__checkNetwork())
        return;
    Auth0Manager* account = Auth0Manager::instance();
    if (account->isRefreshtokenValid()) {
        if (account->isTokenValid()) {
            LibrarySyncRunner::instance()->request();
            return;
        }
        // The connection handle exists only after connect returns, yet the lambda needs it to
        // disconnect itself, so both share it on the heap. Without the disconnect, each later
        // token refresh would request another sync.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(account, &Auth0Manager::tokenRefreshed, this, [once] {
            disconnect(*once);
            LibrarySyncRunner::instance()->request();
        });
        account->refreshToken();
        return;
    }
    MyMessageBox box(MyMessageBox::Information, tr("Tips"),
                     tr("No user is logged in. Clicking \"Ok\" will initiate a login request, "
                        "while clicking \"Cancel\" will cancel the login request."),
                     QMessageBox::NoButton, nullptr, Qt::MSWindowsFixedSizeDialogHint);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    if (ModalSeam::execBox(box, box.modalRecord()) != QMessageBox::Ok)
        return;
    // After the login: the profile for the button, then a sync cycle.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(account, &Auth0Manager::authorizationSuccess, this, [this, once] {
        // Dropped first, so a later login from the button does not create a second client and
        // another sync here.
        disconnect(*once);
        auto* client = new ApiClient(this);
        connect(client, &ApiClient::sigGetUserInfo, this, &HomeWidget::sltUpdateUserInfo);
        connect(client, &ApiClient::sigGetUserInfo, client, &QObject::deleteLater);
        client->getUserInfo();
        LibrarySyncRunner::instance()->request();
    });
    // Started only after the connection above is in place, so the success signal finds its
    // receiver.
    account->startAuthorization(false);
}
