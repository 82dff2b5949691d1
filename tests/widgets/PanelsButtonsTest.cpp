#include "tests/widgets/DevicePixels.h"
#include "widgets/BaseMenuWdg.h"
#include "widgets/BaseRoundedWgt.h"
#include "widgets/HoverButton.h"
#include "widgets/LockerButton.h"
#include "widgets/MenuIconButton.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(20, 20).toImage();
}

void sendPlain(QWidget* target, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(PanelsButtons, RoundedPanelMaskCutsTheCornersAndSurvivesShowing)
{
    BaseRoundedWgt panel;
    panel.resize(300, 200);
    panel.show();
    const QRegion mask = panel.mask();
    ASSERT_FALSE(mask.isEmpty());
    for (QPoint corner : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199),
                          QPoint(1, 1), QPoint(298, 198)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (QPoint inside :
         {QPoint(8, 8), QPoint(150, 100), QPoint(0, 100), QPoint(150, 0), QPoint(291, 191)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();

    panel.hide();
    panel.show();
    EXPECT_EQ(panel.mask(), mask);
    panel.resize(0, 200);
    EXPECT_EQ(panel.mask(), mask);
}

TEST(PanelsButtons, FoldButtonSwitchesItsArrow)
{
    const QImage unfolded = iconImage(QIcon(LockerButton::unfoldedIcon));
    const QImage folded = iconImage(QIcon(LockerButton::foldedIcon));
    ASSERT_FALSE(unfolded.isNull());
    ASSERT_NE(unfolded, folded);
    LockerButton button;
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
    EXPECT_EQ(iconImage(button.icon()), unfolded);
    button.setIsFold(true);
    EXPECT_EQ(iconImage(button.icon()), folded);
    button.setIsFold(false);
    EXPECT_EQ(iconImage(button.icon()), unfolded);
    button.SetTextLabel("Roughing");
    EXPECT_EQ(button.GetTextHandle()->text(), "Roughing");
    EXPECT_EQ(button.GetImageHandle()->width(), 20);
}

TEST(PanelsButtons, MenuButtonsKeepTheirSizeAndTexts)
{
    MenuIconButton button;
    EXPECT_EQ(button.minimumSize(), QSize(56, 56));
    EXPECT_EQ(button.maximumSize(), QSize(56, 56));
    EXPECT_EQ(button.getText(), "text");
    button.setText("Mirror");
    EXPECT_EQ(button.getText(), "Mirror");
    EXPECT_TRUE(button.text().isEmpty());

    BaseMenuWdg menu;
    menu.setTitle("Array");
    EXPECT_EQ(menu.findChild<QLabel*>("label_title")->text(), "Array");
    EXPECT_EQ(menu.findChild<QPushButton*>("btn_close")->text(), QString::fromUtf8("\u00d7"));
}

TEST(PanelsButtons, HoverOverlayOnlyWhileEnabledAndOverTheButton)
{
    HoverButton button;
    button.show();
    QWidget* overlay = button.findChild<QWidget*>("hoverWidget");
    button.setHoverIcon(QPixmap(), "Import a picture");
    EXPECT_EQ(button.findChild<QLabel*>("lblText")->text(), "Import a picture");
    EXPECT_TRUE(overlay->isHidden());

    button.setEnabled(false);
    sendPlain(&button, QEvent::Enter);
    EXPECT_TRUE(overlay->isHidden());
    button.setEnabled(true);
    sendPlain(&button, QEvent::Enter);
    EXPECT_FALSE(overlay->isHidden());
    sendPlain(&button, QEvent::Leave);
    EXPECT_TRUE(overlay->isHidden());
}

TEST(PanelsButtons, HoverButtonPaintsItsPictureOverTheWholeButton)
{
    HoverButton button;
    button.resize(120, 120);
    QPushButton plain;
    plain.resize(120, 120);
    EXPECT_EQ(button.grab().toImage(), plain.grab().toImage());

    QPixmap picture(10, 10);
    picture.fill(Qt::red);
    button.setNormalPixmap(picture);
    const QImage image = button.grab().toImage();
    for (QPoint at : {QPoint(1, 1), QPoint(60, 60), QPoint(118, 118)})
        EXPECT_EQ(logicalPixel(image, at), QColor(Qt::red)) << at.x();
}
