// What the title-bar menus' entries do besides the project commands (the
// menus themselves are TitleBarMenus): the language for the next start, the
// help entries and the About box; the notices forward to WindowNotices, the
// material and cutter libraries with the account check to WindowLibraries.
#include "app/window/MainWindow.h"

#include "app/shell/AboutWidget.h"
#include "app/window/MainWindowForm.h"
#include "base/AppSettings.h"
#include "widgets/ModalSeam.h"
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
    m_libraries->openMaterialLibrary();
}

void MainWindow::on_actionCutterLib_triggered()
{
    m_libraries->openCutterLibrary();
}

void MainWindow::sltMaterialLibDataChanged()
{
    m_libraries->onMaterialsChanged();
}

void MainWindow::sltSyncCustomerDataBase()
{
    m_libraries->syncAccountData();
}
