#pragma once
// What the message centre and the pop-up notice share: a 50 pixel header
// with the bold "Notification" title and a × button, and the white rounded
// card they are painted on.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

struct NoticeHeader
{
    QWidget* widget = nullptr;
    QLabel* title = nullptr;
    QPushButton* close = nullptr;
};

// The header as a child of `parent`, showing `title` (translated in its
// owner's context); its parts are named `prefix` +
// "HeaderWidget", "TitleLabel" and `closeName`, which tests find them by.
NoticeHeader makeNoticeHeader(QWidget* parent, const QString& title, const QString& prefix,
                              const QString& closeName);

// Paints `widget`'s whole rectangle as the notices' rounded card.
void paintNoticeCard(QWidget* widget);
