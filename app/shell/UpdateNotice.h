#pragma once
// How a notice reaches the user: a pop-up notice over `parent` and the same
// notice filed in the message centre, both with their link routed through
// the browser seam. And the one notice the update check raises: a reply
// whose "Version" differs from the program's and that names a "URL".
// The main window uses these for every notice it gives.

#include "widgets/MessageType.h"

#include <QJsonObject>
#include <QString>

class MessageDrawerBox;
class QWidget;

void showNoticeTip(QWidget* parent, MessageDrawerBox* centre, MessageType type, const QString& text,
                   const QString& link, const QString& linkText);

// Opens a notice's link through the browser seam (web addresses only).
void followNoticeLink(const QString& link);

// True when it raised the notice.
bool offerUpdateNotice(const QJsonObject& reply, const QString& ownVersion, QWidget* parent,
                       MessageDrawerBox* centre);
