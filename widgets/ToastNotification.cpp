/*
 * Builds the pop-up once in its constructor, then shows it in the screen's corner until the timer
 * or the header's button closes it. setupUI lays out the header, icon and text column;
 * showNotification places the window, records its position and height, and starts the timer.
 * toggleExpand returns to that recorded geometry when it collapses, so showNotification has to run
 * first. Both ways of closing end in close(), which also deletes the object.
 */
#include "widgets/ToastNotification.h"

#include "widgets/NoticeFrame.h"
#include "widgets/NoticeText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kToastWidth = 480;

} // namespace

ToastNotification::ToastNotification(MessageType type, const QString& content,
                                     const QString& linkUrl, const QString& linkText,
                                     QWidget* parent)
    : QWidget(parent), kind(type), contentText(content), linkAddress(linkUrl),
      linkLabelText(linkText), timer(this)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setupUI();
    // From here on close() destroys the object, so a toast must live on the heap, and a plain
    // pointer to it is dead after the timeout or a click.
    setAttribute(Qt::WA_DeleteOnClose);
}

void ToastNotification::setupUI()
{
    setFixedWidth(kToastWidth);
    setMinimumHeight(100);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setObjectName(QStringLiteral("ToastNotification"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const NoticeHeader header =
        makeNoticeHeader(this, tr("Notification"), QStringLiteral("ToastNotification"),
                         QStringLiteral("ToastNotificationTitleCloseButton"));
    headerWidget = header.widget;
    titleLabel = header.title;
    titleCloseButton = header.close;
    connect(titleCloseButton, &QPushButton::clicked, this, &ToastNotification::onTitleCloseClicked);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(50, 10, 50, 10);
    bodyLayout->setSpacing(15);
    iconLabel = new QLabel(body);
    iconLabel->setFixedSize(60, 60);
    iconLabel->setAlignment(Qt::AlignCenter);
    const QString image = messageTypeImage(kind);
    if (!image.isEmpty()) {
        iconLabel->setStyleSheet(QStringLiteral("image:url(%1); ").arg(image));
        bodyLayout->addWidget(iconLabel);
    } else {
        // Left out of the layout as well as hidden, so the text column gets the icon's room.
        iconLabel->hide();
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    contentLabel = new QLabel(body);
    contentLabel->setTextFormat(Qt::PlainText);
    contentLabel->setMinimumHeight(40);
    QFont contentFont = contentLabel->font();
    contentFont.setPointSize(contentFont.pointSize() + 1);
    contentLabel->setFont(contentFont);
    linkLabel = new QLabel(body);
    linkLabel->setTextFormat(Qt::RichText);
    linkLabel->setText(noticeLinkHtml(linkAddress, linkLabelText, "ToastNotification"));
    linkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated only while it does not open links itself, and linkClicked depends
    // on that signal.
    linkLabel->setOpenExternalLinks(false);
    connect(linkLabel, &QLabel::linkActivated, this, &ToastNotification::linkClicked);
    column->addWidget(contentLabel, 1);
    column->addWidget(linkLabel);
    bodyLayout->addLayout(column, 1);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(headerWidget);
    outer->addWidget(body, 1);

    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &ToastNotification::onTimeout);

    // The text has to be in the label before adjustSize, which takes the height from the layout's
    // size hint.
    updateContentDisplay();
    adjustSize();
}

void ToastNotification::updateContentDisplay()
{
    contentLabel->setText(contentText);
    contentLabel->setWordWrap(true);
    contentLabel->setMaximumHeight(QWIDGETSIZE_MAX);
    linkLabel->setWordWrap(true);
    for (QLabel* label : {contentLabel, linkLabel})
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ToastNotification::showNotification()
{
    // Measured from the available area, so a panel or a primary screen that
    // does not start at the origin still leaves the toast 50 pixels inside.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // With an available area of 1920 by 1040 at the origin and a toast of 480 by 160, this
        // gives x = 1390 and y = 830.
        move(available.x() + available.width() - width() - 50,
             available.y() + available.height() - height() - 50);
    }
    show();
    shownAt = pos();
    shownHeight = height();
    // A second call restarts the countdown; toggleExpand leaves it running, so an expanded toast
    // closes on time too.
    timer.start(closeDelayMs);
}

void ToastNotification::toggleExpand()
{
    expanded = !expanded;
    const int top = y();
    const int oldHeight = height();
    // An earlier collapse fixed the height, so the limits are lifted before a new size can take
    // effect; the width is fixed again below.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    updateContentDisplay();
    setFixedWidth(kToastWidth);
    if (expanded) {
        if (layout())
            layout()->activate();
        adjustSize();
        // A toast at y = 830 that grows from 160 to 220 moves up to 770, and its lower end remains
        // at 990.
        move(x(), top + oldHeight - height()); // the bottom edge stays
    } else {
        setFixedHeight(shownHeight);
        resize(kToastWidth, shownHeight);
        move(shownAt);
    }
}

void ToastNotification::onTimeout()
{
    close();
}

void ToastNotification::onTitleCloseClicked()
{
    close();
}

void ToastNotification::paintEvent(QPaintEvent*)
{
    paintNoticeCard(this);
}
