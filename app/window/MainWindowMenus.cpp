// What the title-bar menus' entries do besides the project commands (the
// menus themselves are TitleBarMenus): the language for the next start, the
// help entries, the message centre, the notices with their links, the
// update check and the material and cutter libraries with the account check
// after a change.
#include "MainWindow.h"

#include "AboutWidget.h"
#include "AppSettings.h"
#include "Auth0Manager.h"
#include "ControlWidget.h"
#include "CutterLibWgt.h"
#include "CutterPathDesignArea.h"
#include "MainWindowForm.h"
#include "MaterialLibDialog.h"
#include "MessageDrawerBox.h"
#include "ModalSeam.h"
#include "NetworkState.h"
#include "NoticeText.h"
#include "ProjectManager.h"
#include "ScreenPlacement.h"
#include "ToastNotification.h"
#include "UpdateManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QJsonObject>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

const char* const kFirmwareLinkPrefix = "firmware://";

// Help addresses are settings of setting.ini, empty until the maker's are
// filled in; an empty one opens nothing.
void openHelpAddress(const char* key)
{
    const QString address =
        AppSettings::openServerSettings()->value(QString::fromLatin1(key)).toString();
    if (address.isEmpty()) {
        qDebug() << "No address is set for" << key;
        return;
    }
    BrowserSeam::openUrl(QUrl(address));
}

} // namespace

void MainWindow::__sltLanguageChanged(QAction* action)
{
    m_titleMenus->chooseLanguage(action);
}

void MainWindow::on_actionGuide_triggered()
{
    ui->btnHome->click();
}

void MainWindow::on_actionWiki_triggered()
{
    openHelpAddress("Help/wiki");
}

void MainWindow::on_actionDiscord_triggered()
{
    openHelpAddress("Help/community");
}

void MainWindow::on_actionFB_triggered()
{
    // No address behind this entry.
}

void MainWindow::on_actionAbout_triggered()
{
    AboutWidget about;
    ModalSeam::execDialog(about);
}

void MainWindow::__sltbtnMsgDrawerClicked()
{
    if (!m_pMessageDrawerBox) {
        m_pMessageDrawerBox = new MessageDrawerBox(this);
        connect(m_pMessageDrawerBox, &MessageDrawerBox::sigOneItemlinkClicked, this,
                &MainWindow::__sltHandleMessageBoxLinkClicked);
    }
    const QPoint corner = ui->btnMessage->mapToGlobal(QPoint(0, ui->btnMessage->height()));
    QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect button(ui->btnMessage->mapToGlobal(QPoint(0, 0)), ui->btnMessage->size());
    m_pMessageDrawerBox->move(
        ScreenPlacement::boxUnderButton(button, m_pMessageDrawerBox->size(), available));
    m_pMessageDrawerBox->show();
    m_pMessageDrawerBox->raise();
    m_pMessageDrawerBox->activateWindow();
}

void MainWindow::__showMessageTip(const MessageType& type, const QString& text, const QString& link,
                                  const QString& linkText)
{
    auto* toast = new ToastNotification(type, text, link, linkText, this);
    connect(toast, &ToastNotification::linkClicked, this,
            &MainWindow::__sltHandleMessageLinkClicked);
    toast->showNotification();
    m_pMessageDrawerBox->addMessage(type, QStringLiteral("new version :"), text, link, linkText);
}

void MainWindow::__sltHandleMessageLinkClicked(const QString& link)
{
    if (link.startsWith(QLatin1String(kFirmwareLinkPrefix))) {
        ui->btnControl->click();
        QMetaObject::invokeMethod(ui->widgetControl, "setCurrentPage", Qt::QueuedConnection,
                                  Q_ARG(int, ControlWidget::kFirmwarePage));
        return;
    }
    // Notice links come from outside (update replies): only web addresses
    // leave the program; the browser seam logs and drops the rest.
    BrowserSeam::openUrl(QUrl(link));
}

void MainWindow::__sltHandleMessageBoxLinkClicked(const MessageItem&, const QString& link)
{
    __sltHandleMessageLinkClicked(link);
}

void MainWindow::__sltControlFirmwareUpdate()
{
    __showMessageTip(MsgInfo, tr("Firmware update is available."),
                     QStringLiteral("firmware://update"), tr("Go to Update"));
}

void MainWindow::CheckUpdate()
{
    if (m_pUpdateManager)
        return;
    m_pUpdateManager = new UpdateManager(this);
    connect(m_pUpdateManager, &UpdateManager::sigReplyFinished, this,
            &MainWindow::__checkBrenwickUpdate);
}

QString MainWindow::__getFileVersionInfo()
{
    const QString version =
        AppSettings::openServerSettings()->value(QStringLiteral("Version/version")).toString();
    qDebug() << "# strVersion" << version;
    return version;
}

void MainWindow::__checkBrenwickUpdate(const QJsonObject& reply)
{
    const QString version = __getFileVersionInfo();
    ui->widgetControl->setControllerVersion(version);
    const QString replyVersion = reply.value(QStringLiteral("Version")).toVariant().toString();
    const QString url = reply.value(QStringLiteral("URL")).toVariant().toString();
    if (url.isEmpty()) {
        qDebug() << "# reply url is Empty!";
        return;
    }
    if (replyVersion != version)
        __showMessageTip(MsgInfo, tr("A new version of Brenwick is available."), url,
                         tr("Go to Update"));
}

void MainWindow::on_actionMaterialLib_triggered()
{
    auto* dialog = new MaterialLibDialog(this);
    connect(dialog, &MaterialLibDialog::sigDataBaseChanged, this,
            &MainWindow::sltMaterialLibDataChanged);
    connect(dialog, &MaterialLibDialog::sigDataBaseChanged, this,
            &MainWindow::sltSyncCustomerDataBase);
    ModalSeam::execDialog(*dialog);
    dialog->deleteLater();
}

void MainWindow::on_actionCutterLib_triggered()
{
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(false);
    if (!m_bCutterLibConnected) {
        m_bCutterLibConnected = true;
        connect(library, &CutterLibWgt::sigDataBaseChanged, this,
                &MainWindow::sltSyncCustomerDataBase, Qt::UniqueConnection);
    }
    ModalSeam::execDialog(*library);
}

void MainWindow::sltMaterialLibDataChanged()
{
    CutterLibWgt::getInstance()->refreshMaterialAssociations();
    if (ProjectManager::getInstance().IsHaveProject())
        m_pDesignArea->refreshProjectMaterialWidgets();
}

void MainWindow::sltSyncCustomerDataBase()
{
    const QString user =
        AppSettings::openConfig()->value(QStringLiteral("UserInfor/user_name")).toString();
    if (user.isEmpty())
        return;
    const NetworkState& network = NetworkState::current();
    if (!network.isOnline()) {
        __warn(tr("Network Error"),
               tr("Currently not connected to the Internet, please check your network settings."));
        return;
    }
    if (!network.isConfigurationActive()) {
        __warn(tr("Network Error"), tr("Network configuration is not activated."));
        return;
    }
    Auth0Manager* account = Auth0Manager::instance();
    if (account->isRefreshtokenValid() && !account->isTokenValid())
        account->refreshToken();
}
