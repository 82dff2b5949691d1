// Canny outlines of pictures as a line mesh over an image mesh and as a
// painter path.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageProgress.h"
#include "render/core/Geometry.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using imagetest::filled;
using imagetest::imageMesh;

namespace {

// A white rectangle on black.
QImage whiteRectangle(int width, int height, const QRect& rect)
{
    QImage image = filled(width, height, Qt::black);
    QPainter painter(&image);
    painter.fillRect(rect, Qt::white);
    return image;
}

} // namespace

TEST(ImageEdges, OutlineMeshOverTheImage)
{
    const std::unique_ptr<Mesh> uniform(imageMesh(filled(20, 10, Qt::gray)));
    EXPECT_EQ(ImageProgress::toGetOutlineImage(uniform.get(), 50, 150), nullptr);
    EXPECT_EQ(ImageProgress::toGetOutlineImage(nullptr, 50, 150), nullptr);

    const std::unique_ptr<Mesh> image(imageMesh(whiteRectangle(40, 20, QRect(10, 5, 20, 10))));
    const std::unique_ptr<Mesh> outline(ImageProgress::toGetOutlineImage(image.get(), 50, 150));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->parent, nullptr);
    const std::vector<glm::vec3>& points = outline->geometry->position.data;
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.size() % 2, 0u);
    // Pixels land at 0.1 mm from the middle, in the image's plane: the
    // rectangle's edges lie within a pixel of x = +-1, y = +-0.5.
    for (const glm::vec3& p : points) {
        EXPECT_LE(std::abs(p.x), 1.15f);
        EXPECT_GE(std::abs(p.x), 0.0f);
        EXPECT_LE(std::abs(p.y), 0.65f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST(ImageEdges, OutlinePathSpansTheGivenSize)
{
    EXPECT_TRUE(ImageProgress::getOutlineImage(QImage(), 50, 150, 10, 10).isEmpty());
    EXPECT_TRUE(ImageProgress::getOutlineImage(filled(8, 8, Qt::gray), 50, 150, 8, 8).isEmpty());
    const QImage picture = whiteRectangle(40, 20, QRect(10, 5, 20, 10));
    // One unit a pixel, centred on the middle.
    const QRectF box = ImageProgress::getOutlineImage(picture, 50, 150, 40, 20).boundingRect();
    EXPECT_NEAR(box.left(), -10, 1.01);
    EXPECT_NEAR(box.right(), 10, 1.01);
    EXPECT_NEAR(box.top(), -5, 1.01);
    EXPECT_NEAR(box.bottom(), 5, 1.01);
    // Twice the size doubles the path.
    const QRectF twice = ImageProgress::getOutlineImage(picture, 50, 150, 80, 40).boundingRect();
    EXPECT_NEAR(twice.width(), 2 * box.width(), 1e-4);
}
