#include "widgets/MessageDrawerBox.h"

#include "widgets/NoticeFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

MessageDrawerBox::MessageDrawerBox(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setupUI();
    updateSeparators();
    updateHeight();
}

void MessageDrawerBox::setupUI()
{
    setWindowTitle(tr("Notification"));
    setMinimumWidth(480);
    setObjectName(QStringLiteral("MessageDrawerBox"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const NoticeHeader header =
        makeNoticeHeader(this, tr("Notification"), QStringLiteral("MessageDrawerBox"),
                         QStringLiteral("MessageDrawerBoxCloseButton"));
    headerWidget = header.widget;
    titleLabel = header.title;
    closeButton = header.close;
    connect(closeButton, &QPushButton::clicked, this, &MessageDrawerBox::onCloseClicked);

    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("MessageDrawerBoxScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    messagesWidget = new QWidget(scroll);
    messagesWidget->setObjectName(QStringLiteral("MessageDrawerBoxMessagesWidget"));
    messagesLayout = new QVBoxLayout(messagesWidget);
    messagesLayout->setSpacing(0);
    messagesLayout->setContentsMargins(20, 20, 20, 20);
    emptyLabel = new QLabel(tr("No notifications yet."), messagesWidget);
    emptyLabel->setObjectName(QStringLiteral("lblNoMessages"));
    emptyLabel->setAlignment(Qt::AlignCenter);
    messagesLayout->addWidget(emptyLabel);
    messagesLayout->addStretch(); // items gather at the top
    scroll->setWidget(messagesWidget);

    outer->addWidget(headerWidget);
    outer->addWidget(scroll);
}

void MessageDrawerBox::addMessage(MessageType type, const QString& title, const QString& content,
                                  const QString& linkUrl, const QString& linkText)
{
    auto* item = new MessageItem(type, title, content, linkUrl, linkText, messagesWidget);
    item->setFixedHeight(MessageItem::kCollapsedHeight);
    messagesLayout->insertWidget(0, item);
    itemList.prepend(item);
    connect(item, &MessageItem::deleteClicked, this, [this, item] { removeMessage(item); });
    connect(item, &MessageItem::heightChanged, this, &MessageDrawerBox::updateHeight);
    connect(item, &MessageItem::linkClicked, this, &MessageDrawerBox::sigOneItemlinkClicked);
    updateSeparators();
    updateHeight();
}

void MessageDrawerBox::removeMessage(MessageItem* item)
{
    const int index = itemList.indexOf(item);
    if (index < 0)
        return;
    itemList.removeAt(index);
    messagesLayout->removeWidget(item);
    item->hide();
    item->deleteLater();
    updateSeparators();
    updateHeight();
}

void MessageDrawerBox::onCloseClicked()
{
    close();
}

void MessageDrawerBox::updateHeight()
{
    const int shown = std::clamp(int(itemList.size()), 1, 4);
    setFixedSize(480, 90 + MessageItem::kCollapsedHeight * shown);
}

void MessageDrawerBox::updateSeparators()
{
    emptyLabel->setVisible(itemList.isEmpty());
    for (int i = 0; i < itemList.size(); ++i)
        itemList[i]->setSeparatorVisible(i + 1 < itemList.size());
}

void MessageDrawerBox::paintEvent(QPaintEvent*)
{
    paintNoticeCard(this);
}
