#pragma once
// The message centre: a frameless window that keeps the notices shown as
// pop-ups, newest on top, so they can be read again. Closing it only hides
// it; the items stay. 480 pixels wide, 90 + 120 × k high for k items (k
// counted from 1 to 4; more items scroll).

#include "widgets/MessageItem.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class MessageDrawerBox : public QWidget
{
    Q_OBJECT
public:
    explicit MessageDrawerBox(QWidget* parent = nullptr);

    void addMessage(MessageType type, const QString& title, const QString& content,
                    const QString& linkUrl, const QString& linkText);
    void updateHeight();
    void updateSeparators();
    void setScrollArea() {}

    // Newest first, as on screen.
    const QList<MessageItem*>& items() const { return itemList; }
    QScrollArea* scrollArea() const { return scroll; }

signals:
    void sigOneItemlinkClicked(const MessageItem& itemSelf, const QString& link);

public slots:
    void removeMessage(MessageItem* item);
    void onCloseClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();

    QLabel* titleLabel = nullptr;
    // Said while the centre holds no message.
    QLabel* emptyLabel = nullptr;
    QPushButton* closeButton = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* messagesWidget = nullptr;
    QVBoxLayout* messagesLayout = nullptr;
    QList<MessageItem*> itemList;
    QWidget* headerWidget = nullptr;
};
