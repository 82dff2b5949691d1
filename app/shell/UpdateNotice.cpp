/*
 * Shows notices as a pop-up and files them in the message centre, and decides whether an update
 * reply deserves one. offerUpdateNotice filters the reply and passes its link to showNoticeTip,
 * whose pop-up sends clicks to followNoticeLink.
 */
#include "app/shell/UpdateNotice.h"

#include "widgets/MessageDrawerBox.h"
#include "widgets/NoticeText.h"
#include "widgets/ToastNotification.h"

#include <QCoreApplication>
#include <QDebug>

void followNoticeLink(const QString& link)
{
    BrowserSeam::openUrl(QUrl(link));
}

void showNoticeTip(QWidget* parent, MessageDrawerBox* centre, MessageType type, const QString& text,
                   const QString& link, const QString& linkText)
{
    auto* toast = new ToastNotification(type, text, link, linkText, parent);
    // The toast is the connection's context, so the connection ends with it.
    QObject::connect(toast, &ToastNotification::linkClicked, toast, &followNoticeLink);
    toast->showNotification();
    // The centre is optional; without one the notice exists only as the pop-up.
    if (centre)
        centre->addMessage(type, QStringLiteral("new version :"), text, link, linkText);
}

bool offerUpdateNotice(const QJsonObject& reply, const QString& ownVersion, QWidget* parent,
                       MessageDrawerBox* centre)
{
    const QString version = reply.value(QStringLiteral("Version")).toVariant().toString();
    const QString url = reply.value(QStringLiteral("URL")).toVariant().toString();
    if (url.isEmpty()) {
        qDebug() << "# reply url is Empty!";
        return false;
    }
    // The versions are compared as text for equality, not by order: with own version "1.2", a
    // reply of "1.3" or of "1.1" raises the notice.
    if (version == ownVersion)
        return false;
    showNoticeTip(
        parent, centre, MsgInfo,
        QCoreApplication::translate("MainWindow", "A new version of Brenwick is available."), url,
        QCoreApplication::translate("MainWindow", "Go to Update"));
    return true;
}
