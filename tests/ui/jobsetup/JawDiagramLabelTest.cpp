/*
 * Checks that configureJawDiagramLabel() gives a label one fixed size and stretches the picture to
 * fill it, with or without a picture to load.
 */
#include "ui/jobsetup/JawDiagramLabel.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(JawDiagramLabel, FixesTheSizeAndScalesThePictureToIt)
{
    // A null label is accepted and reported by an invalid size.
    EXPECT_EQ(configureJawDiagramLabel(nullptr, QString()), QSize(-1, -1));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("jaw.png");
    // A tall picture for a wide label, so keeping the aspect ratio would give a different size.
    QImage picture(40, 90, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path));

    QLabel label;
    EXPECT_EQ(configureJawDiagramLabel(&label, path), QSize(150, 110));
    EXPECT_EQ(label.size(), QSize(150, 110));
    EXPECT_EQ(label.minimumSize(), label.maximumSize());
    const QPixmap shown = label.pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    // The pixmap is sized in device pixels: at ratio 2 it would be 300 by 220.
    const qreal ratio = std::max<qreal>(1.0, label.devicePixelRatioF());
    EXPECT_EQ(shown.size(), QSize(qRound(150 * ratio), qRound(110 * ratio)))
        << "stretched, the aspect ratio not kept";

    // A missing picture leaves an empty label of the same size.
    QLabel empty;
    EXPECT_EQ(configureJawDiagramLabel(&empty, dir.filePath("none.png")), QSize(150, 110));
    EXPECT_TRUE(empty.pixmap(Qt::ReturnByValue).isNull());
}

} // namespace
