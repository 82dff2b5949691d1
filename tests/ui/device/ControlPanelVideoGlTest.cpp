// The control panel's picture-in-picture view: the small view's place and
// size follow the container's width, clicks on the small view swap the two,
// and the camera is offered only for Wi-Fi machines with a camera.
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/storage/VideoOverlayWidget.h"
#include "ui/device/storage/VideoStreamManager.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(LiveVideoStreamPanel, PanelLayoutVideoSmallViewAtTheCornerAndClicksSwapTheViews)
{
    ControlWidgetDisplayPanel panel;
    panel.resize(1200, 800);
    panel.show();
    ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                    [&] { return panelPreview(panel)->isGLInitialized(); }));
    ControlPanelVideo* video = panelVideo(panel);
    QWidget* container = video->container();
    VideoOverlayWidget* overlay = video->overlay();
    GCodeGLWidget* preview = panelPreview(panel);
    EXPECT_EQ(preview->parentWidget(), container);
    EXPECT_EQ(overlay->parentWidget(), container);
    EXPECT_TRUE(overlay->isHidden());

    container->setMinimumSize(900, 600);
    container->setMaximumSize(900, 600);
    ASSERT_TRUE(testwait::pumpUntil("the 900-wide container",
                                    [&] { return container->size() == QSize(900, 600); }));
    EXPECT_EQ(preview->geometry(), QRect(0, 0, 900, 600));
    EXPECT_EQ(overlay->geometry(), QRect(10, 10, 300, 225));
    // The small view's size is a whole third and quarter of the width.
    for (const int width : {600, 601}) {
        container->setMinimumSize(width, 400);
        container->setMaximumSize(width, 400);
        ASSERT_TRUE(testwait::pumpUntil("the resized container",
                                        [&] { return container->size() == QSize(width, 400); }));
        EXPECT_EQ(preview->geometry(), QRect(0, 0, width, 400));
        EXPECT_EQ(overlay->geometry(), QRect(10, 10, 200, 150));
    }
    container->setMinimumSize(900, 600);
    container->setMaximumSize(900, 600);
    ASSERT_TRUE(testwait::pumpUntil("the 900-wide container again",
                                    [&] { return container->size() == QSize(900, 600); }));

    overlay->show();
    overlay->raise();
    // A click on the large preview changes nothing.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    EXPECT_FALSE(video->cameraIsMain());
    QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(video->cameraIsMain());
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 900, 600));
    EXPECT_EQ(preview->geometry(), QRect(10, 10, 300, 225));
    // Now the camera is large: a click on it changes nothing, one on the
    // small preview swaps back.
    QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    EXPECT_TRUE(video->cameraIsMain());
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(video->cameraIsMain());
    EXPECT_EQ(preview->geometry(), QRect(0, 0, 900, 600));

    // Without a machine the toggle is off and does nothing.
    auto* toggle = panel.findChild<QCheckBox*>(QStringLiteral("radioButton_OpenCamera"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isEnabled());
    video->onCameraToggled(true);
    EXPECT_TRUE(video->stream()->url().isEmpty());
}

TEST(LiveVideoStreamPanel, CameraOfferedForWifiMachinesWithACamera)
{
    struct Case
    {
        ConnectionType type;
        int model;
        bool camera;
    };
    const Case cases[] = {
        {ConnectionType::WiFi, 2, true},       {ConnectionType::WiFi, 3, true},
        {ConnectionType::WiFi, 5, true},       {ConnectionType::WiFi, 6, true},
        {ConnectionType::WiFi, 0, false},      {ConnectionType::WiFi, 1, false},
        {ConnectionType::WiFi, 4, false},      {ConnectionType::WiFi, -1, false},
        {ConnectionType::USB, 2, false},       {ConnectionType::SerialPort, 3, false},
        {ConnectionType::BlueTooth, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlPanelVideo::cameraAvailable(c.type, c.model), c.camera)
            << int(c.type) << " model " << c.model;
}
