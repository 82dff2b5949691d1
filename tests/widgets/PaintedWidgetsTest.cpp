#include "tests/widgets/DevicePixels.h"
#include "widgets/AspectKeepLabel.h"
#include "widgets/BubbleTooltipWidget.h"
#include "widgets/HoverIconManager.h"
#include "widgets/HoverRowDelegate.h"
#include "widgets/MenuTitleWdg.h"
#include "widgets/OverlayWidget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString solidPng(const QTemporaryDir& dir, const char* name, const QColor& colour)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

QColor iconColour(const QToolButton& button)
{
    return button.icon().pixmap(24, 24).toImage().pixelColor(12, 12);
}

} // namespace

TEST(PaintedWidgets, TitleBarStays48HighAndOnlySignalsClose)
{
    MenuTitleWdg title;
    auto* tall = new QPushButton("tall");
    tall->setMinimumHeight(120);
    title.getLayout()->addWidget(tall);
    title.setWindowTitle("Machine settings");
    title.show();
    title.resize(400, 300);
    EXPECT_EQ(title.height(), 48);
    EXPECT_EQ(title.getWindowTitle(), "Machine settings");

    QSignalSpy closes(&title, &MenuTitleWdg::sigCloseWindow);
    auto* close = title.findChild<QPushButton*>("btnImgCloseWindow");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(title.isVisible());

    title.setClooseBtnVisible(false);
    EXPECT_FALSE(close->isVisible());
    EXPECT_TRUE(title.findChild<QLabel*>("lab_MenuTitle")->isVisible());
}

TEST(PaintedWidgets, OverlayHoldsItsOpacityAndPaintsWithIt)
{
    OverlayWidget overlay;
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(logicalPixel(screenPicture(overlay), {5, 5}), QColor(0, 0, 0, 153));
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}};
    for (auto [given, stored] : cases) {
        overlay.setOverlayOpacity(given);
        EXPECT_EQ(overlay.overlayOpacity(), stored) << given;
    }
    overlay.setOverlayColor(QColor(10, 20, 30, 7));
    EXPECT_EQ(logicalPixel(screenPicture(overlay), {5, 5}).alpha(),
              63); // 0.25 × 255, the colour's own alpha replaced

    for (bool block : {true, false}) {
        overlay.setBlockMouseEvents(block);
        EXPECT_EQ(overlay.testAttribute(Qt::WA_TransparentForMouseEvents), !block);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setAccepted(false);
        QApplication::sendEvent(&overlay, &press);
        EXPECT_EQ(press.isAccepted(), block);
    }
}

TEST(PaintedWidgets, BubbleHasItsArrowTipAtTheLeftMiddle)
{
    const QPainterPath shape = BubbleTooltipWidget::bubbleShape(QSize(120, 100));
    EXPECT_TRUE(shape.contains(QPointF(0.5, 50)));
    EXPECT_FALSE(shape.contains(QPointF(0.5, 46)));
    EXPECT_TRUE(shape.contains(QPointF(7.5, 45)));
    EXPECT_FALSE(shape.contains(QPointF(7.5, 44)));
    EXPECT_TRUE(shape.contains(QPointF(7.5, 55)));
    EXPECT_FALSE(shape.contains(QPointF(7.5, 56)));

    BubbleTooltipWidget bubble("Feed rate of the first pass");
    bubble.resize(120, 100);
    const QImage image = screenPicture(bubble);
    EXPECT_EQ(logicalPixel(image, {100, 5}), QColor("#1D1F21"));
    EXPECT_EQ(logicalPixel(image, {2, 10}).alpha(), 0);
    EXPECT_TRUE(bubble.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(PaintedWidgets, AspectLabelFitsThePictureWithoutDistortion)
{
    EXPECT_EQ(AspectKeepLabel::pictureRect(QSize(100, 100), QSize(300, 200)),
              QRect(50, 0, 200, 200));
    EXPECT_EQ(AspectKeepLabel::pictureRect(QSize(400, 100), QSize(300, 200)),
              QRect(0, 62, 300, 75));

    AspectKeepLabel label("caption");
    label.resize(300, 200);
    QLabel plain("caption");
    plain.resize(300, 200);
    EXPECT_EQ(screenPicture(label), screenPicture(plain));

    QPixmap red(100, 100);
    red.fill(Qt::red);
    label.setDisplayPixmap(red);
    const QImage image = screenPicture(label);
    for (int x : {51, 150, 248})
        EXPECT_EQ(logicalPixel(image, {x, 100}), QColor(Qt::red)) << x;
    for (int x : {48, 252})
        EXPECT_NE(logicalPixel(image, {x, 100}), QColor(Qt::red)) << x;
}

TEST(PaintedWidgets, CheckedToolButtonKeepsItsHoverIcon)
{
    QTemporaryDir dir;
    const QString normal = solidPng(dir, "normal.png", Qt::blue);
    const QString hover = solidPng(dir, "hover.png", Qt::red);
    QWidget panel;
    auto* button = new QToolButton(&panel);
    button->setCheckable(true);
    auto* manager = new HoverIconManager(&panel);
    manager->bindButton(button, normal, hover, 24, 24);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->iconSize(), QSize(24, 24));
    EXPECT_EQ(iconColour(*button), QColor(Qt::blue));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(iconColour(*button), QColor(Qt::red));
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(iconColour(*button), QColor(Qt::blue));

    button->setChecked(true);
    EXPECT_EQ(iconColour(*button), QColor(Qt::red));
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(iconColour(*button), QColor(Qt::red));
    button->setChecked(false);
    EXPECT_EQ(iconColour(*button), QColor(Qt::blue));
}

TEST(PaintedWidgets, RowDelegateMarksOnlyTheHoveredRow)
{
    QStandardItemModel model(4, 1);
    int hovered = -1;
    HoverRowDelegate delegate(nullptr, &hovered);
    auto marked = [&](int row) {
        QStyleOptionViewItem option;
        delegate.initStyleOption(&option, model.index(row, 0));
        EXPECT_EQ(option.displayAlignment, Qt::AlignLeft | Qt::AlignVCenter);
        return bool(option.state & QStyle::State_MouseOver);
    };
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(marked(row)) << row;
    hovered = 2;
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(marked(row), row == 2) << row;
}
