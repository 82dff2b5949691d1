#include "widgets/MessageDrawer.h"

#include "widgets/MessageDrawerCard.h"
#include "widgets/NoticeText.h"

#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

const char* const MessageDrawer::kLinkAddress = "https://www.baidu.com";

MessageDrawer::MessageDrawer(QWidget* parent) : QWidget(parent)
{
    __initUi();
}

MessageDrawer::~MessageDrawer()
{
    if (list && !list->parent())
        delete list;
}

void MessageDrawer::__initUi()
{
    list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void MessageDrawer::addMessage(const QString& text, const QPixmap& image, bool asWindow)
{
    if (maximum > 0 && list->count() >= maximum)
        delete list->takeItem(0); // no signal here
    QWidget* card = createMessageWidget(text, image, QStringLiteral("123"), asWindow);
    auto* item = new QListWidgetItem;
    item->setSizeHint(card->sizeHint());
    list->addItem(item);
    list->setItemWidget(item, card);
    list->scrollToBottom();
    __adjustWindowSize();
}

QWidget* MessageDrawer::createMessageWidget(const QString& text, const QPixmap& image,
                                            const QString& bottomText, bool asWindow)
{
    MessageCardParts parts;
    parts.text = text;
    parts.image = image;
    parts.withLink = !bottomText.isEmpty();
    parts.asWindow = asWindow;
    QWidget* card = buildMessageCard(parts);
    connect(cardCloseButton(card), &QPushButton::clicked, this,
            [this, card, asWindow] { closeCard(card, asWindow); });
    if (QLabel* link = cardLinkLabel(card))
        connect(link, &QLabel::linkActivated, this, &MessageDrawer::openUrl);
    return card;
}

void MessageDrawer::closeCard(QWidget* card, bool asWindow)
{
    if (asWindow) {
        card->close();
        card->deleteLater();
        return;
    }
    for (int row = 0; row < list->count(); ++row) {
        if (list->itemWidget(list->item(row)) == card) {
            delete list->takeItem(row);
            emit messageClosed(row);
            return;
        }
    }
}

void MessageDrawer::removeMessage(int index)
{
    if (index < 0 || index >= list->count())
        return;
    delete list->takeItem(index);
    emit messageClosed(index);
}

void MessageDrawer::clearAllMessages()
{
    list->clear();
}

int MessageDrawer::messageCount() const
{
    return list->count();
}

void MessageDrawer::setMaxMessages(int n)
{
    maximum = n >= 1 ? n : 0;
    while (maximum > 0 && list->count() > maximum) {
        delete list->takeItem(0);
        emit messageClosed(0);
    }
}

void MessageDrawer::openUrl(const QString& url)
{
    BrowserSeam::openUrl(QUrl(url));
}

void MessageDrawer::__adjustWindowSize()
{
    const int shown = std::min(list->count(), 3);
    int height = 0;
    for (int row = 0; row < shown; ++row)
        height += list->item(row)->sizeHint().height();
    height += (shown - 1) * list->spacing() + 2 * list->frameWidth();
    list->resize(std::max(list->width(), 300), height);
}
