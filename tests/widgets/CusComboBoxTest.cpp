#include "widgets/CusComboBox.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"
#include "tests/widgets/DevicePixels.h"

#include <gtest/gtest.h>

namespace {

void hover(QWidget* target, const QPoint& at)
{
    QHoverEvent move(QEvent::HoverMove, at, at - QPoint(1, 0));
    QApplication::sendEvent(target, &move);
}

QTimer* toolTipTimer(const CusComboBox& box)
{
    return box.findChild<QTimer*>();
}

// A text whose advance in `font` is exactly `width` pixels or one more,
// built from characters of one pixel steps where the font has them.
QString textOfAdvance(const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QString text;
    while (metrics.horizontalAdvance(text + "i") <= width)
        text += "i";
    for (QChar fill : {QChar('l'), QChar('.'), QChar('\'')}) {
        while (metrics.horizontalAdvance(text) < width &&
               metrics.horizontalAdvance(text + fill) <= width)
            text += fill;
    }
    return text;
}

bool popupShown(const CusComboBox& box)
{
    return box.view()->window()->isVisible();
}

} // namespace

TEST(CusComboBox, ToolTipOnlyForTooWideTextAfterTheDelay)
{
    CusComboBox box;
    box.resize(200, 32);
    box.show();
    const QString fits = textOfAdvance(box.font(), 170);
    ASSERT_EQ(QFontMetrics(box.font()).horizontalAdvance(fits), 170);
    box.addItem(fits);
    box.addItem(fits + "ab");
    box.addItem("");

    box.setCurrentIndex(0);
    hover(&box, QPoint(40, 10));
    EXPECT_FALSE(toolTipTimer(box)->isActive());

    box.setCurrentIndex(1);
    hover(&box, QPoint(40, 10));
    QTimer* timer = toolTipTimer(box);
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_EQ(box.pendingToolTipText(), fits + "ab");
    EXPECT_EQ(box.pendingToolTipPos(), box.mapToGlobal(QPoint(40, -10)));
    timer->stop();
    box.showDelayedToolTip();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), fits + "ab");

    // Leaving before the delay, or an empty text, shows nothing.
    hover(&box, QPoint(50, 10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(testwait::pumpUntil("the tool tip hides", [] { return !QToolTip::isVisible(); }));
    box.setCurrentIndex(2);
    hover(&box, QPoint(40, 10));
    EXPECT_FALSE(timer->isActive());
}

TEST(CusComboBox, CallersToolTipNeverShows)
{
    CusComboBox box;
    box.addItems({"one", "two"});
    box.setToolTip("set by a caller");
    box.show();
    EXPECT_TRUE(box.toolTip().isEmpty());
    box.setToolTip("again");
    box.setCurrentIndex(1);
    EXPECT_TRUE(box.toolTip().isEmpty());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QApplication::sendEvent(&box, &help));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST(CusComboBox, AToolTipShowsMarkupInANameAsTyped)
{
    CusComboBox box;
    box.resize(200, 32);
    box.show();
    const QString name = "<b>Flat</b> & <i>" + textOfAdvance(box.font(), 300) + "</i>";
    box.addItem(name);
    box.setCurrentIndex(0);
    hover(&box, QPoint(40, 10));
    ASSERT_TRUE(toolTipTimer(box)->isActive());
    toolTipTimer(box)->stop();
    box.showDelayedToolTip();
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), name);
    box.hideToolTip();
}

TEST(CusComboBox, PopupHeightFollowsTheRowsAndSitsFlushUnderTheBox)
{
    const std::pair<int, int> cases[] = {{0, 50},  {1, 60},  {2, 100},  {3, 150},
                                         {4, 180}, {5, 225}, {10, 450}, {30, 450}};
    for (auto [rows, height] : cases) {
        QWidget window;
        window.resize(400, 300);
        auto* box = new CusComboBox(&window);
        box->setGeometry(20, 30, 150, 32);
        for (int i = 0; i < rows; ++i)
            box->addItem(QString("a much longer entry than the box is wide, number %1").arg(i));
        window.show();
        ASSERT_TRUE(testwait::windowExposed(&window));
        box->showPopup();
        EXPECT_EQ(box->view()->height(), height) << rows;
        if (rows == 0)
            continue; // the toolkit opens no popup for an empty box
        QWidget* popup = box->view()->window();
        EXPECT_EQ(popup->pos(), box->mapToGlobal(QPoint(0, 32))) << rows;
        EXPECT_EQ(popup->width(), 150) << rows;
        box->hidePopup();
    }
}

TEST(CusComboBox, WheelChangesTheEntryOnlyWithFocus)
{
    QScrollArea page;
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    auto* other = new QLineEdit;
    auto* box = new CusComboBox;
    box->addItems({"first", "second", "third"});
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(other);
    layout->addWidget(box);
    page.setWidget(content);
    page.resize(300, 200);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(testwait::windowActive(&page));
    other->setFocus();

    auto wheel = [box] {
        QWheelEvent event(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel()); // left to the page behind
    EXPECT_EQ(box->currentIndex(), 0);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    wheel();
    EXPECT_EQ(box->currentIndex(), 1);
}

TEST(CusComboBox, EditableClickTogglesThePopup)
{
    QWidget window;
    window.resize(400, 300);
    auto* box = new CusComboBox(&window);
    box->setGeometry(10, 10, 200, 32);
    box->addItems({"first", "second", "third"});
    box->setEditable(true);
    window.show();
    ASSERT_TRUE(testwait::windowExposed(&window));
    QLineEdit* edit = box->lineEdit();
    auto press = [edit] {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        return QApplication::sendEvent(edit, &event);
    };
    EXPECT_TRUE(press()); // consumed: the edit never sees it
    EXPECT_TRUE(popupShown(*box));
    press();
    EXPECT_FALSE(popupShown(*box));
    press();
    ASSERT_TRUE(popupShown(*box));

    // Choosing closes the popup without clearing the toggle: the next click
    // only clears it, the one after opens the popup again.
    box->view()->setCurrentIndex(box->model()->index(2, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_FALSE(popupShown(*box));
    EXPECT_EQ(box->currentIndex(), 2);
    press();
    EXPECT_FALSE(popupShown(*box));
    press();
    EXPECT_TRUE(popupShown(*box));
    box->hidePopup();

    // Turning off a setting never turned on keeps the filter setEditable put in place.
    box->setShowPopupOnClickInEditable(false);
    EXPECT_TRUE(press());
}

// Under the application's sheet the list arrow lies inside the rounded
// border: the right edge is drawn like the left, with no platform button
// over it.
TEST(CusComboBox, TheArrowLeavesTheBorderWholeUnderTheSheet)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QWidget window;
    window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    auto* box = new CusComboBox(&window);
    box->addItem(QStringLiteral("Aluminium 6061"));
    box->setGeometry(0, 0, 240, 32);
    window.resize(260, 40);
    window.show();
    const QImage picture = screenPicture(*box);
    const int right = box->width() - 1;
    for (int y : {8, 12, 16, 20, 24}) {
        for (int inset : {0, 1, 2}) {
            EXPECT_EQ(logicalPixel(picture, {right - inset, y}), logicalPixel(picture, {inset, y}))
                << "row " << y << ", " << inset << " in from the edge";
        }
    }
}

// Enabling the box polishes its popup again, but the popup keeps no style
// of its own: when the application's style is replaced (a second main
// window, a test after another) the old one is deleted, and a list still
// pointing at it crashes at its next layout.
TEST(CusComboBox, EnablingLeavesThePopupOnTheApplicationStyle)
{
    CusComboBox box;
    box.addItems({"one", "two"});
    box.setEnabled(false);
    box.setEnabled(true);
    ASSERT_NE(box.view(), nullptr);
    EXPECT_FALSE(box.view()->testAttribute(Qt::WA_SetStyle));

    QStyle* const before = QApplication::style();
    const QString name = before->objectName();
    QApplication::setStyle(QStringLiteral("Fusion"));
    EXPECT_EQ(box.view()->style(), QApplication::style());
    box.setEnabled(true);
    box.view()->resize(120, 60);
    QApplication::sendPostedEvents();
    EXPECT_FALSE(box.view()->testAttribute(Qt::WA_SetStyle));
    if (!name.isEmpty())
        QApplication::setStyle(name);
}
