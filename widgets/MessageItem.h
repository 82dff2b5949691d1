#pragma once
// One notice in the message centre: an icon for its kind, a bold title, a
// text folded to two lines (a double click unfolds it), a link and a delete
// button. Title and text are plain text; the link's address and text are
// escaped (see NoticeText.h).

#include "widgets/MessageType.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class MessageItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCollapsedHeight = 120;

    MessageItem(MessageType type, const QString& title, const QString& content,
                const QString& linkUrl, const QString& linkText, QWidget* parent = nullptr);
    MessageItem();

    // n modulo 6 when that is above 0, otherwise MsgSuccess.
    static MessageType intToMessageType(int n);

    void toggleExpand();
    void updateContentDisplay();
    void setSeparatorVisible(bool visible);

    MessageType type() const { return kind; }
    QString title() const { return titleText; }
    QString content() const { return contentText; }
    QString linkUrl() const { return linkAddress; }
    bool isExpanded() const { return expanded; }

signals:
    void deleteClicked();
    void heightChanged();
    void linkClicked(const MessageItem& itemSelf, const QString& link);

public slots:
    void onDeleteClicked();
    void onLinkClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setupUI();

    MessageType kind = MsgSuccess;
    QString titleText;
    QString contentText;
    QString linkAddress;
    QString linkLabelText;
    QLabel* iconLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* contentLabel = nullptr;
    QLabel* linkLabel = nullptr;
    QPushButton* deleteButton = nullptr;
    QFrame* separator = nullptr;
    bool expanded = false;
    int collapsedHeight = kCollapsedHeight;
};
