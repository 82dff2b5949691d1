// Image meshes in a real context: the pixels kept in memory equal what the
// GPU holds after an adjustment, and a traced outline is drawn over the
// edge of the drawn picture.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageProgress.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"
#include "tests/scene/GlTestContext.h"

#include <QOpenGLFunctions_4_1_Core>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using imagetest::imageMesh;
using imagetest::textureOf;

namespace {

class TracedImageOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
    }

    std::vector<unsigned char> readTexture(TextureItem* texture)
    {
        std::vector<unsigned char> out(
            static_cast<std::size_t>(texture->width) * texture->height * 4, 0xEE);
        gl.gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.gl->glBindTexture(GL_TEXTURE_2D, texture->id);
        gl.gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        gl.gl->glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }

    GlTestContext gl;
};

// 20 x 20 pixels (2 x 2 mm, the test view's square) of white with a black
// "L": a bar down the left and a foot along one edge.
QImage letterL()
{
    QImage image = imagetest::filled(20, 20, Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(4, 3, 4, 14), Qt::black);
    painter.fillRect(QRect(4, 13, 12, 4), Qt::black);
    return image;
}

bool isTraceRed(const std::array<unsigned char, 4>& p)
{
    return p[0] > 150 && p[1] < 80 && p[2] < 80;
}

int greyOf(const std::array<unsigned char, 4>& p)
{
    return (p[0] + p[1] + p[2]) / 3;
}

} // namespace

TEST_F(TracedImageOverlay, KeptPixelsEqualTheGpuCopy)
{
    const std::unique_ptr<Mesh> mesh(imageMesh(letterL()));
    mesh->draw(&gl.camera, false, 0);
    TextureItem* texture = textureOf(mesh.get());
    ASSERT_NE(texture->id, 0u);
    EXPECT_EQ(readTexture(texture), texture->pixels);

    Image_Attr attr;
    attr.brightness = 40;
    attr.contrastRatio = -20;
    attr.gamma = 1.5;
    ImageProgress().toHandleImage(mesh.get(), attr);
    EXPECT_EQ(readTexture(texture), texture->pixels);
    // The GPU copy shows the adjustment, not the picture first uploaded.
    EXPECT_NE(texture->pixels[0], 255);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TracedImageOverlay, TracedOutlineLiesOnTheDrawnEdges)
{
    Scene scene;
    scene.activateCoordinate(scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, ""));
    const std::unique_ptr<Mesh> image(imageMesh(letterL()));
    ImageProgress progress;
    const std::vector<std::string> uuids =
        progress.toTraceImageUuids(&scene, image.get(), 0, 100, QColor(255, 0, 0), true, 1.0, 0.0);
    ASSERT_EQ(uuids.size(), 1u);
    Mesh* outline = scene.getMeshById(uuids[0]);
    ASSERT_NE(outline, nullptr);

    const int size = GlTestContext::kSize;
    image->draw(&gl.camera, false, 0);
    std::vector<std::array<unsigned char, 4>> picture;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture.push_back(gl.pixel(x, y));
    outline->draw(&gl.camera, false, 0);

    int red = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!isTraceRed(gl.pixel(x, y)))
                continue;
            ++red;
            // Within four view pixels (a picture pixel and a bit, room for
            // potrace's rounded corners) the drawn picture is both dark and
            // light: the outline sits on the letter's edge.
            bool dark = false, light = false;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const int px = std::clamp(x + dx, 0, size - 1);
                    const int py = std::clamp(y + dy, 0, size - 1);
                    const int grey = greyOf(picture[static_cast<std::size_t>(py) * size + px]);
                    dark = dark || grey < 60;
                    light = light || grey > 200;
                }
            EXPECT_TRUE(dark && light) << "outline pixel off the edge at " << x << ", " << y;
        }
    // The letter's outline is 56 pixels of the picture long: about 180 of
    // the view's pixels at 3.2 a picture pixel.
    EXPECT_GT(red, 100);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
