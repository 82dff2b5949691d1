// A picture in its window through the modal seam: the window carries the
// title and the picture unscaled, whole where the screen holds it and
// scrolled within most of the screen where it does not.
#include "widgets/PictureWindow.h"
#include "widgets/ModalSeam.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

TEST(PictureWindow, ShowsThePictureUnscaledWithinTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    struct Case
    {
        const char* name;
        QSize picture;
        bool whole; // the window shows it without scrolling
    };
    const Case cases[] = {{"small", QSize(60, 40), true},
                          {"wider than the screen", QSize(screen.width() * 2, 50), false},
                          {"taller than the screen", QSize(50, screen.height() * 2), false}};
    for (const Case& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        picture.setPixel(1, 2, qRgb(255, 0, 255));
        int runs = 0;
        ModalSeam::setBoxAnswerer([&](QDialog& window, const ModalSeam::BoxRecord& record) {
            ++runs;
            EXPECT_EQ(record.title, QStringLiteral("contour")) << c.name;
            const QLabel* label = window.findChild<QLabel*>(QStringLiteral("picture"));
            EXPECT_NE(label, nullptr) << c.name;
            if (label) {
                const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
                EXPECT_EQ(shown.size(), c.picture) << c.name;
                EXPECT_EQ(shown.pixel(1, 2), qRgb(255, 0, 255)) << c.name;
            }
            EXPECT_LE(window.width(), screen.width()) << c.name;
            EXPECT_LE(window.height(), screen.height()) << c.name;
            EXPECT_EQ(window.width() >= c.picture.width() && window.height() >= c.picture.height(),
                      c.whole)
                << c.name;
            return 0;
        });
        showPictureWindow(QStringLiteral("contour"), picture);
        EXPECT_EQ(runs, 1) << c.name;
    }
    ModalSeam::setBoxAnswerer({});
}
