// What the title-bar menus' entries do besides the project commands (the
// menus themselves are TitleBarMenus): the language for the next start, the
// help entries, the notices (forwarded to WindowNotices) and the material
// and cutter libraries with the account check after a change.
#include "app/window/MainWindow.h"

#include "app/shell/AboutWidget.h"
#include "app/window/MainWindowForm.h"
#include "base/AppSettings.h"
#include "cloud/Auth0Manager.h"
#include "cloud/NetworkState.h"
#include "library/ui/CutterLibWgt.h"
#include "library/ui/MaterialLibDialog.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/NoticeText.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

namespace {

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

void MainWindow::__warn(const QString& title, const QString& text)
{
    MyMessageBox::warning(this, title, text, QMessageBox::Ok);
}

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
    m_notices->showMessageCentre();
}

void MainWindow::__showMessageTip(const MessageType& type, const QString& text, const QString& link,
                                  const QString& linkText)
{
    m_notices->showTip(type, text, link, linkText);
}

void MainWindow::__sltHandleMessageLinkClicked(const QString& link)
{
    m_notices->openLink(link);
}

void MainWindow::__sltHandleMessageBoxLinkClicked(const MessageItem&, const QString& link)
{
    m_notices->openLink(link);
}

void MainWindow::__sltControlFirmwareUpdate()
{
    m_notices->announceFirmwareUpdate();
}

void MainWindow::CheckUpdate()
{
    m_notices->checkUpdate();
}

QString MainWindow::__getFileVersionInfo()
{
    return m_notices->installedVersion();
}

void MainWindow::__checkBrenwickUpdate(const QJsonObject& reply)
{
    m_notices->onUpdateReply(reply);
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
