/*
 * Shows notices in two places, a passing toast and a lasting entry in the message centre, and
 * handles the links they carry. Link clicks go to window slots, and openLink() decides whether a
 * link stays inside the program or goes to the browser. An update reply is compared with the
 * stored version and becomes a notice through the same showTip() path as the firmware notice.
 */
#include "app/window/WindowNotices.h"

#include "app/shell/UpdateManager.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowForm.h"
#include "app/window/ScreenPlacement.h"
#include "base/AppSettings.h"
#include "ui/device/ControlWidget.h"
#include "widgets/MessageDrawerBox.h"
#include "widgets/NoticeText.h"
#include "widgets/ToastNotification.h"

#include <QDebug>
#include <QGuiApplication>
#include <QJsonObject>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

// The texts keep the window's translation context (MainWindow::tr); the
// signals reach the window's slots, which forward here.

namespace {

const char* const kFirmwareLinkPrefix = "firmware://";

} // namespace

WindowNotices::~WindowNotices()
{
    // Deleting null does nothing, so a message centre that was never made needs no check.
    delete m_messageCentre;
}

void WindowNotices::createMessageCentre()
{
    m_messageCentre = new MessageDrawerBox(m_window);
    QObject::connect(m_messageCentre, &MessageDrawerBox::sigOneItemlinkClicked, m_window,
                     &MainWindow::__sltHandleMessageBoxLinkClicked);
}

void WindowNotices::showMessageCentre()
{
    if (!m_messageCentre)
        createMessageCentre();
    QPushButton* button = m_form->btnMessage;
    // The button's bottom-left corner in global coordinates, used only to choose the screen.
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    QScreen* screen = QGuiApplication::screenAt(corner);
    // screenAt() returns null when the corner lies outside every screen, as with a window dragged
    // partly off the edge.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
    // A button at x 1800, 40 wide, with a box 300 wide puts the box at 1800 + 40 - 300 = 1540.
    m_messageCentre->move(
        ScreenPlacement::boxUnderButton(area, m_messageCentre->size(), available));
    m_messageCentre->show();
    m_messageCentre->raise();
    m_messageCentre->activateWindow();
}

// The message centre must already exist: unlike showMessageCentre(), this does not make it on
// demand.
void WindowNotices::showTip(const MessageType& type, const QString& text, const QString& link,
                            const QString& linkText)
{
    auto* toast = new ToastNotification(type, text, link, linkText, m_window);
    QObject::connect(toast, &ToastNotification::linkClicked, m_window,
                     &MainWindow::__sltHandleMessageLinkClicked);
    toast->showNotification();
    m_messageCentre->addMessage(type, QStringLiteral("new version :"), text, link, linkText);
}

void WindowNotices::openLink(const QString& link)
{
    if (link.startsWith(QLatin1String(kFirmwareLinkPrefix))) {
        m_form->btnControl->click();
        // Queued so that the page is set after the click has been handled. The method is looked up
        // by name at run time: renaming setCurrentPage or changing its int parameter would still
        // compile, but the call would fail.
        QMetaObject::invokeMethod(m_form->widgetControl, "setCurrentPage", Qt::QueuedConnection,
                                  Q_ARG(int, ControlWidget::kFirmwarePage));
        return;
    }
    // Notice links come from outside (update replies): only web addresses
    // leave the program; the browser seam logs and drops the rest.
    BrowserSeam::openUrl(QUrl(link));
}

void WindowNotices::announceFirmwareUpdate()
{
    showTip(MsgInfo, MainWindow::tr("Firmware update is available."),
            QStringLiteral("firmware://update"), MainWindow::tr("Go to Update"));
}

void WindowNotices::checkUpdate()
{
    // A second manager would have its replies handled too, so one update could be announced twice.
    if (m_updateManager)
        return;
    m_updateManager = new UpdateManager(m_window);
    QObject::connect(m_updateManager, &UpdateManager::sigReplyFinished, m_window,
                     &MainWindow::__checkBrenwickUpdate);
}

QString WindowNotices::installedVersion() const
{
    // A missing entry gives an empty string.
    const QString version =
        AppSettings::openServerSettings()->value(QStringLiteral("Version/version")).toString();
    qDebug() << "# strVersion" << version;
    return version;
}

void WindowNotices::onUpdateReply(const QJsonObject& reply)
{
    const QString version = installedVersion();
    // Done before the reply is examined, so the control page gets the version even when there is
    // nothing to announce.
    m_form->widgetControl->setControllerVersion(version);
    // Going through QVariant also accepts a JSON number: 2.5 becomes "2.5", where
    // QJsonValue::toString() would give an empty string.
    const QString replyVersion = reply.value(QStringLiteral("Version")).toVariant().toString();
    const QString url = reply.value(QStringLiteral("URL")).toVariant().toString();
    if (url.isEmpty()) {
        qDebug() << "# reply url is Empty!";
        return;
    }
    // The texts are compared for equality, not order, so "1.2" and "1.2.0" count as different
    // versions.
    if (replyVersion != version)
        showTip(MsgInfo, MainWindow::tr("A new version of Brenwick is available."), url,
                MainWindow::tr("Go to Update"));
}
