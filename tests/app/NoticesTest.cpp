/*
 * Drives the message box, the toast and the message list drawer as real widgets and checks their
 * geometry, order, link text, signals and lifetime. Links are followed by emitting linkActivated
 * on the rich text label, which stands in for a mouse click. Tests that ask about visibility or
 * scroll bars show the widget first, because a child of a hidden window never counts as visible.
 * Closed toasts delete themselves through a posted event, so the tests hold them in a QPointer and
 * pump until it turns null. The browser opener is state shared by the whole program, so it is
 * replaced only for the life of a recorder object.
 */
#include "tests/support/WaitFor.h"
#include "widgets/MessageDrawer.h"
#include "widgets/MessageDrawerBox.h"
#include "widgets/MessageDrawerCard.h"
#include "widgets/NoticeText.h"
#include "widgets/ToastNotification.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

// Takes rich text as the mark of a link label, since the notices show their other text as plain
// text. Gives the first match, or null when the widget has no such label.
QLabel* linkLabelIn(QWidget* widget)
{
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::RichText)
            return label;
    }
    return nullptr;
}

// A closed toast deletes itself later; outside a running event loop the
// deferred deletion is delivered by hand.
std::function<bool()> deleted(const QPointer<ToastNotification>& toast)
{
    // The capture refers to the caller's own QPointer, so that pointer has to outlive the returned
    // function.
    return [&toast] {
        // A null receiver delivers the pending deletions of all objects in this thread, not just
        // those of the toast.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return toast.isNull();
    };
}

// Records what the browser seam was asked to open.
class BrowserRecorder
{
public:
    // The opener captures this object's address, so the recorder has to stay in place until its
    // destructor puts the former opener back.
    BrowserRecorder()
    {
        previous = BrowserSeam::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    ~BrowserRecorder() { BrowserSeam::setOpener(std::move(previous)); }
    QList<QUrl> opened;

private:
    BrowserSeam::Opener previous;
};

} // namespace

// The heights fit 120 for each item plus 90 for the rest, with at least one and at most four items
// counted: 3 * 120 + 90 = 450, and both four and six items give 4 * 120 + 90 = 570.
TEST(MessageCentre, SizeFollowsTheNumberOfItems)
{
    const struct
    {
        int items;
        int height;
    } cases[] = {{0, 210}, {1, 210}, {3, 450}, {4, 570}, {6, 570}};
    for (const auto& c : cases) {
        MessageDrawerBox box;
        for (int i = 0; i < c.items; ++i)
            box.addMessage(MsgInfo, QString("title %1").arg(i), "content", "https://a.test/", "");
        EXPECT_EQ(box.size(), QSize(480, c.height)) << c.items;
    }

    MessageDrawerBox box;
    for (int i = 0; i < 6; ++i)
        box.addMessage(MsgInfo, QString("title %1").arg(i), "content", "", "");
    box.show();
    // The scroll bar appears only once the layout has run, so the test pumps events instead of
    // asking right after show().
    ASSERT_TRUE(testwait::pumpUntil("the scroll bar of six items", [&] {
        return box.scrollArea()->verticalScrollBar()->isVisible();
    }));
    box.removeMessage(box.items().first());
    EXPECT_EQ(box.items().size(), 5);
    // Takes items off until none is left, which has to bring the box back to the height for one
    // item, 210, and not to 90.
    while (!box.items().isEmpty())
        box.removeMessage(box.items().first());
    EXPECT_EQ(box.size(), QSize(480, 210));
}

// New items go in at index 0, so the list runs from newest to oldest and from top to bottom on the
// screen.
TEST(MessageCentre, NewestOnTopAndOnlyTheLastWithoutSeparator)
{
    MessageDrawerBox box;
    box.addMessage(MsgInfo, "first", "a", "", "");
    box.addMessage(MsgWarning, "second", "b", "", "");
    box.addMessage(MsgPlain, "third", "c", "", "");
    box.show();
    ASSERT_EQ(box.items().size(), 3);
    EXPECT_EQ(box.items()[0]->title(), "third");
    EXPECT_EQ(box.items()[2]->title(), "first");
    EXPECT_LT(box.items()[0]->y(), box.items()[1]->y());
    for (int i = 0; i < 3; ++i) {
        QFrame* separator = nullptr;
        for (QFrame* frame : box.items()[i]->findChildren<QFrame*>()) {
            // The separator is recognised by its shape, because QLabel is a QFrame too and
            // findChildren returns the labels as well.
            if (frame->frameShape() == QFrame::HLine)
                separator = frame;
        }
        ASSERT_NE(separator, nullptr);
        // Rows 0 and 1 show their line and row 2, the bottom one, hides it.
        EXPECT_EQ(separator->isVisible(), i < 2) << i;
    }
}

TEST(MessageCentre, LinksAreEscapedAndDefaultToDownload)
{
    MessageDrawerBox box;
    box.addMessage(MsgInfo, "<img src=x>", "<b>body</b>", "https://example.test/get", "");
    box.addMessage(MsgInfo, "t", "c", "javascript:x", "<img src=x>");
    // Index 1 is the item added first, since the second one was put above it.
    QLabel* download = linkLabelIn(box.items()[1]);
    ASSERT_NE(download, nullptr);
    // The item was given no link text, so the label falls back to the word Download.
    EXPECT_EQ(download->text(), "<a href=\"https://example.test/get\">Download</a>");
    QLabel* hostile = linkLabelIn(box.items()[0]);
    // The link text is escaped, so markup in it shows as written. The address stays as it came,
    // and refusing its scheme is left to the browser seam.
    EXPECT_EQ(hostile->text(), "<a href=\"javascript:x\">&lt;img src=x&gt;</a>");
    // Title and content have to be plain text labels, otherwise the tags given above would be
    // rendered instead of shown.
    for (QLabel* label : box.items()[1]->findChildren<QLabel*>()) {
        if (label != download && !label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }

    // The item travels by reference, which a signal spy cannot record.
    QStringList clicked;
    QObject::connect(&box, &MessageDrawerBox::sigOneItemlinkClicked,
                     [&clicked](const MessageItem&, const QString& link) { clicked << link; });
    emit hostile->linkActivated("javascript:x");
    ASSERT_EQ(clicked, QStringList{"javascript:x"});
    // Installed only now, so the list holds just what the two calls below pass on. The javascript
    // address must be turned down before it reaches the opener.
    BrowserRecorder browser;
    EXPECT_FALSE(BrowserSeam::openUrl(QUrl(clicked.front())));
    EXPECT_TRUE(BrowserSeam::openUrl(QUrl("https://example.test/get")));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://example.test/get")});
}

// Numbers without a type of their own fall back to MsgSuccess, as -1 does, while 7 still gives
// MsgQuestion.
TEST(MessageCentre, TypeFromNumberAndIcons)
{
    const struct
    {
        int n;
        MessageType type;
    } cases[] = {
        {7, MsgQuestion}, {6, MsgSuccess}, {-1, MsgSuccess}, {5, MsgPlain}, {0, MsgSuccess}};
    for (const auto& c : cases)
        EXPECT_EQ(MessageItem::intToMessageType(c.n), c.type) << c.n;

    MessageDrawerBox box;
    box.addMessage(MsgPlain, "plain", "c", "", "");
    // A value that intToMessageType is not asked about here, cast directly, to show that an item
    // with an odd type is still built and merely shows no icon.
    box.addMessage(static_cast<MessageType>(9), "odd", "c", "", "");
    box.addMessage(MsgCritical, "critical", "c", "", "");
    box.show();
    // Finds the icon label by its style sheet. False means either that there is no such label or
    // that it is hidden.
    auto iconShown = [](MessageItem* item) {
        for (QLabel* label : item->findChildren<QLabel*>()) {
            if (label->styleSheet().contains("image:url"))
                return label->isVisible();
        }
        return false;
    };
    // Newest first again: index 0 is the critical item, 1 the odd one and 2 the plain one.
    EXPECT_TRUE(iconShown(box.items()[0]));
    EXPECT_FALSE(iconShown(box.items()[1]));
    EXPECT_FALSE(iconShown(box.items()[2]));
}

TEST(MessageCentre, DoubleClickUnfoldsWithTheLeftButtonOnly)
{
    MessageDrawerBox box;
    // Ten characters repeated 200 times give 2000, far more than a folded item of height 120 can
    // show.
    box.addMessage(MsgInfo, "t", QString("long text ").repeated(200), "", "");
    box.show();
    MessageItem* item = box.items()[0];
    QTest::mouseDClick(item, Qt::RightButton);
    EXPECT_FALSE(item->isExpanded());
    EXPECT_EQ(item->height(), 120);
    QTest::mouseDClick(item, Qt::LeftButton);
    EXPECT_TRUE(item->isExpanded());
    // Unfolding changes the item only. The box keeps the height for one item, 120 + 90 = 210.
    EXPECT_EQ(box.size(), QSize(480, 210));
}

TEST(ToastNotice, PlacedInsideTheAvailableAreaAndClosedByItsTimer)
{
    QPointer<ToastNotification> toast =
        new ToastNotification(MsgInfo, "A new version is out.", "https://a.test/", "");
    toast->showNotification();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, so adding 1 on both sides compares true edges, with a
    // gap of 50 between toast and available area. The next line does the same for the bottom.
    EXPECT_EQ(toast->frameGeometry().right() + 1, available.right() + 1 - 50);
    EXPECT_EQ(toast->frameGeometry().bottom() + 1, available.bottom() + 1 - 50);
    EXPECT_EQ(toast->width(), 480);
    EXPECT_TRUE(toast->closeTimer().isActive());
    EXPECT_EQ(toast->closeTimer().interval(), ToastNotification::kCloseDelayMs);
    EXPECT_EQ(ToastNotification::kCloseDelayMs, 10000);
    toast->close();
    ASSERT_TRUE(testwait::pumpUntil("the closed toast deleted", deleted(toast)));

    QPointer<ToastNotification> timed = new ToastNotification(MsgInfo, "x", "", "");
    // Set before the toast is shown, because showing it starts the timer. The short delay spares
    // the test the usual 10000 ms.
    timed->setCloseDelay(1);
    timed->showNotification();
    ASSERT_TRUE(testwait::pumpUntil("the toast closed by its timer", deleted(timed)));
}

TEST(ToastNotice, LinkIsEscapedAndOnlyEmitted)
{
    auto* toast = new ToastNotification(MsgPlain, "<i>text</i>", "javascript:x", "<img src=x>");
    QLabel* link = linkLabelIn(toast);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "<a href=\"javascript:x\">&lt;img src=x&gt;</a>");
    QSignalSpy clicked(toast, &ToastNotification::linkClicked);
    emit link->linkActivated("javascript:x");
    EXPECT_EQ(clicked.count(), 1);
    // This toast and the tall one below live on the stack and are not closed here, since a closed
    // toast deletes itself and that must not happen to a stack object.
    ToastNotification plain(MsgPlain, "x", "https://a.test/", "");
    EXPECT_EQ(linkLabelIn(&plain)->text(), "<a href=\"https://a.test/\">Download</a>");
    delete toast;

    ToastNotification tall(MsgInfo, QString("word ").repeated(300), "", "");
    tall.showNotification();
    EXPECT_GT(tall.height(), 100);
    EXPECT_EQ(tall.width(), 480);
}

TEST(MessageListDrawer, MaximumDropsTheOldest)
{
    MessageDrawer drawer;
    QSignalSpy closed(&drawer, &MessageDrawer::messageClosed);
    drawer.setMaxMessages(3);
    for (int i = 0; i < 4; ++i)
        drawer.addMessage(QString("message %1").arg(i));
    EXPECT_EQ(drawer.messageCount(), 3);
    // Dropping a message to make room for a new one is silent. Lowering the limit below the
    // current count, as done next, reports the dropped row through messageClosed.
    EXPECT_EQ(closed.count(), 0);

    drawer.setMaxMessages(2);
    EXPECT_EQ(drawer.messageCount(), 2);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), 0);

    // Zero and negative limits both read back as 0 and mean no limit: the two messages left plus
    // one added in each round give 4.
    for (int limit : {0, -5}) {
        drawer.setMaxMessages(limit);
        EXPECT_EQ(drawer.maxMessages(), 0);
        drawer.addMessage("more");
    }
    EXPECT_EQ(drawer.messageCount(), 4);
    // A row past the end is ignored, so the count of signals stays at 1.
    drawer.removeMessage(7);
    EXPECT_EQ(closed.count(), 1);
}

TEST(MessageListDrawer, ListShowsAtMostThreeCards)
{
    MessageDrawer drawer;
    QListWidget* list = drawer.messageListWidget();
    for (int i = 0; i < 5; ++i)
        drawer.addMessage(QString("message %1").arg(i));
    int three = 0;
    for (int row = 0; row < 3; ++row)
        three += list->item(row)->sizeHint().height();
    EXPECT_GE(list->width(), 300);
    // Three cards have two gaps between them, and the frame is counted at the top and at the
    // bottom. The fourth and fifth card add nothing to the height.
    EXPECT_EQ(list->height(), three + 2 * list->spacing() + 2 * list->frameWidth());
}

TEST(MessageListDrawer, ClosingACardReportsItsRow)
{
    MessageDrawer drawer;
    QSignalSpy closed(&drawer, &MessageDrawer::messageClosed);
    for (int i = 0; i < 3; ++i)
        drawer.addMessage(QString("message %1").arg(i));
    QListWidget* list = drawer.messageListWidget();
    QWidget* card = list->itemWidget(list->item(2));
    cardCloseButton(card)->click();
    ASSERT_EQ(closed.count(), 1);
    // The signal carries the row the card had before it was removed. With two messages left, row 2
    // no longer exists.
    EXPECT_EQ(closed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(drawer.messageCount(), 2);
}

TEST(MessageListDrawer, FoldedTextTogglesBetweenTwoLinesAndAll)
{
    MessageDrawer drawer;
    // No list holds this card, so the test deletes it itself. The last argument asks for folding.
    QWidget* card = drawer.createMessageWidget("one\ntwo\nthree", QPixmap(), "", true);
    QPushButton* toggle = cardToggleButton(card);
    ASSERT_NE(toggle, nullptr);
    auto* edit = card->findChild<QTextEdit*>();
    EXPECT_EQ(toggle->text(), "Show All");
    EXPECT_TRUE(edit->toPlainText().startsWith("one\n"));
    EXPECT_TRUE(edit->toPlainText().endsWith("..."));
    // Folded, the first two lines stay and the third gives way to the dots.
    EXPECT_FALSE(edit->toPlainText().contains("three"));
    toggle->click();
    EXPECT_EQ(edit->toPlainText(), "one\ntwo\nthree");
    EXPECT_EQ(toggle->text(), "Collapse");
    toggle->click();
    EXPECT_EQ(toggle->text(), "Show All");
    delete card;

    QWidget* unfolded = drawer.createMessageWidget("one\ntwo\nthree", QPixmap(), "", false);
    // Without folding there is no toggle at all, so callers have to expect null.
    EXPECT_EQ(cardToggleButton(unfolded), nullptr);
    EXPECT_EQ(unfolded->findChild<QTextEdit*>()->toPlainText(), "one\ntwo\nthree");
    delete unfolded;
}

// An unparented list dies with its drawer. Once a widget has adopted it, the drawer must leave it
// alone, as the new parent deletes it.
TEST(MessageListDrawer, OwnsTheListUntilSomeoneEmbedsIt)
{
    QPointer<QListWidget> orphan;
    {
        MessageDrawer drawer;
        orphan = drawer.messageListWidget();
    }
    EXPECT_TRUE(orphan.isNull());

    QWidget host;
    QPointer<QListWidget> embedded;
    {
        MessageDrawer drawer;
        embedded = drawer.messageListWidget();
        embedded->setParent(&host);
    }
    EXPECT_FALSE(embedded.isNull());
}
