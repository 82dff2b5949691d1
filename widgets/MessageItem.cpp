/*
 * Builds one notice row and switches it between a folded and an unfolded view. The full
 * constructor stores the notice's data and runs setupUI, which creates the widgets and ends in
 * updateContentDisplay to fill the text label. A double click goes through toggleExpand, which
 * flips the expanded flag, changes the height limits, refills the label and reports heightChanged.
 * Delete and link clicks are only passed on as signals, so acting on them is left to the receiver.
 */
#include "widgets/MessageItem.h"

#include "widgets/NoticeText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Does not run setupUI, so the widget pointers stay null; updateContentDisplay and
// setSeparatorVisible test for that.
MessageItem::MessageItem() : QWidget(nullptr)
{
}

MessageItem::MessageItem(MessageType type, const QString& title, const QString& content,
                         const QString& linkUrl, const QString& linkText, QWidget* parent)
    : QWidget(parent), kind(type), titleText(title), contentText(content), linkAddress(linkUrl),
      linkLabelText(linkText)
{
    setupUI();
}

MessageType MessageItem::intToMessageType(int n)
{
    // The remainder keeps the sign of n: 8 gives 2 (MsgCritical), 6 gives 0, and -1 gives -1,
    // which falls back to MsgSuccess.
    const int rest = n % 6;
    return rest > 0 ? static_cast<MessageType>(rest) : MsgSuccess;
}

void MessageItem::setupUI()
{
    setFixedHeight(collapsedHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(10, 10, 10, 10);
    rowLayout->setSpacing(15);

    iconLabel = new QLabel(row);
    iconLabel->setFixedSize(60, 60);
    iconLabel->setAlignment(Qt::AlignCenter);
    const QString image = messageTypeImage(kind);
    if (!image.isEmpty()) {
        iconLabel->setStyleSheet(QStringLiteral("image:url(%1); ").arg(image));
        rowLayout->addWidget(iconLabel);
    } else {
        // Kept out of the layout, so the text column starts at the row's left margin.
        iconLabel->hide();
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    titleLabel = new QLabel(row);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setText(titleText);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setWeight(75);
    titleFont.setPointSize(titleFont.pointSize() + 1);
    titleLabel->setFont(titleFont);
    contentLabel = new QLabel(row);
    contentLabel->setTextFormat(Qt::PlainText);
    contentLabel->setWordWrap(true);
    linkLabel = new QLabel(row);
    linkLabel->setTextFormat(Qt::RichText);
    linkLabel->setText(noticeLinkHtml(linkAddress, linkLabelText, "MessageItem"));
    linkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated only while it does not open links itself.
    linkLabel->setOpenExternalLinks(false);
    linkLabel->setWordWrap(true);
    // The item goes along with the link, so one receiver can serve several notices.
    connect(linkLabel, &QLabel::linkActivated, this,
            [this](const QString& link) { emit linkClicked(*this, link); });
    column->addWidget(titleLabel);
    column->addWidget(contentLabel);
    column->addWidget(linkLabel);
    rowLayout->addLayout(column, 1);

    deleteButton = new QPushButton(QStringLiteral("×"), row);
    deleteButton->setFixedSize(24, 24);
    rowLayout->addWidget(deleteButton, 0, Qt::AlignCenter);
    connect(deleteButton, &QPushButton::clicked, this, &MessageItem::onDeleteClicked);

    separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("color: #EAEBEE;"));
    separator->hide();

    outer->addWidget(row);
    outer->addWidget(separator);
    updateContentDisplay();
}

void MessageItem::updateContentDisplay()
{
    if (!contentLabel)
        return;
    contentLabel->setWordWrap(true);
    if (expanded) {
        contentLabel->setText(contentText);
        contentLabel->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // Elided to a width wider than the label, so the text wraps and the
    // height limit shows its first two lines.
    const QFontMetrics metrics(contentLabel->font());
    contentLabel->setText(metrics.elidedText(contentText, Qt::ElideRight, 600));
    // With a line spacing of 16 the limit is 42 pixels.
    contentLabel->setMaximumHeight(metrics.lineSpacing() * 2 + 10);
}

void MessageItem::toggleExpand()
{
    expanded = !expanded;
    if (expanded) {
        // Folded, minimum and maximum are both 120; lifting only the maximum lets long text grow
        // the item while short text keeps it at 120 or more.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(collapsedHeight);
    } else {
        setFixedHeight(collapsedHeight);
    }
    updateContentDisplay();
    // Sent last, so a receiver that measures the item finds the new limits and text in place.
    emit heightChanged();
}

void MessageItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    toggleExpand();
    event->accept();
}

void MessageItem::setSeparatorVisible(bool visible)
{
    if (separator)
        separator->setVisible(visible);
}

void MessageItem::onDeleteClicked()
{
    emit deleteClicked();
}

void MessageItem::onLinkClicked()
{
}
