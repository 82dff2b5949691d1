// Textures uploaded at once in a real context: the name cache, refused files,
// rows of any length read back unsheared and the unpack alignment put back.
#include "tests/scene/GlTestContext.h"

#include "render/core/Texture.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// SetUp makes the context current before a test body runs, which the uploads and readBack both
// depend on. A failed assertion there skips the body.
class ImageUploadsGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
    }

    std::vector<unsigned char> readBack(GLuint texture, GLenum format, std::size_t bytes)
    {
        // The filler 0xEE (238) is above the largest test value, 30, so a byte that GL did not
        // write shows up as a mismatch.
        std::vector<unsigned char> out(bytes, 0xEE);
        // Rows must be packed tightly. With GL's default of 4, the second 15-byte row would start
        // at byte 16 and end at 31, past the end of a 30-byte buffer.
        gl.gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl.gl->glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        gl.gl->glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }

    GLint unpackAlignment()
    {
        GLint value = 0;
        gl.gl->glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
        return value;
    }

    GlTestContext gl;
    QTemporaryDir dir;
};

// Five RGB pixels make 15-byte rows, which an alignment of 4 would shear.
const std::vector<unsigned char> kFiveWide = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                              21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

} // namespace

TEST_F(ImageUploadsGl, RowsOfAnyLengthArriveUnshearedAndTheAlignmentIsPutBack)
{
    // 4 is GL's default, so it alone could not tell restoring the caller's value from resetting
    // it; 8 can.
    for (const GLint callers : {4, 8}) {
        gl.gl->glPixelStorei(GL_UNPACK_ALIGNMENT, callers);
        const GLuint texture = Texture::createTexFromPixels(kFiveWide.data(), 5, 2, 3);
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(unpackAlignment(), callers);
        EXPECT_EQ(readBack(texture, GL_RGB, kFiveWide.size()), kFiveWide);
        gl.gl->glDeleteTextures(1, &texture);
    }
    // A record uploaded at its first bind reads back the same.
    TextureItem* item = TextureManager::get()->creatTexture(kFiveWide.data(), 5, 2, 3);
    ASSERT_NE(item, nullptr);
    // The upload happens in bind, so item->id is read only after it.
    ASSERT_TRUE(item->bind(0));
    EXPECT_EQ(readBack(item->id, GL_RGB, kFiveWide.size()), kFiveWide);
    delete item;
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ImageUploadsGl, TheNameCacheAnswersOnlyForDecodedFiles)
{
    const std::string path = dir.filePath("five.png").toStdString();
    ASSERT_TRUE(Texture::saveToFile(path, kFiveWide.data(), 5, 2, 3));
    int width = 0, height = 0, channels = 0;
    // It starts as true so that the later false must have been written by the load.
    bool alpha = true;
    const GLuint first = Texture::loadTexture(path, width, height, channels, true, &alpha);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(channels, 3);
    EXPECT_FALSE(alpha);
    // Saved and loaded, the rows come back in the order they were given.
    EXPECT_EQ(readBack(first, GL_RGB, kFiveWide.size()), kFiveWide);

    // A hit leaves the caller's variables as they were.
    width = height = channels = -1;
    // The values of -1 cannot come from a decoded file, so width still being -1 shows that the hit
    // returned the stored name without filling in the sizes.
    EXPECT_EQ(Texture::loadTexture(path, width, height, channels, true), first);
    EXPECT_EQ(width, -1);
    // Without the cache the same path is decoded again: a new texture name comes back and the
    // width is written once more. Both names belong to the test and are deleted at the end.
    const GLuint uncached = Texture::loadTexture(path, width, height, channels, false);
    EXPECT_NE(uncached, first);
    EXPECT_EQ(width, 5);

    const std::string corrupt = dir.filePath("corrupt.png").toStdString();
    {
        // The inner block ends the file's life, which closes and flushes it before the loader
        // reads it.
        QFile file(QString::fromStdString(corrupt));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The PNG signature is intact and only what follows is junk, so a check of the signature
        // alone would let this file through.
        file.write("\x89PNG\r\n\x1a\n broken");
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Texture::loadTexture(corrupt, width, height, channels, true), 0u);
    EXPECT_EQ(Texture::loadTexture(dir.filePath("missing.png").toStdString(), width, height,
                                   channels, true),
              0u);
    testing::internal::GetCapturedStdout();
    // An entry for a failed file would make later calls answer 0 from the cache, even once the
    // file had been replaced by a good one.
    EXPECT_EQ(Texture::loaded_textures.count(corrupt), 0u);
    EXPECT_EQ(Texture::loaded_textures.count(path), 1u);
    // The map is static and outlives the test. Left filled, it would go on handing out a name that
    // is deleted on the next line.
    Texture::loaded_textures.clear();
    gl.gl->glDeleteTextures(1, &first);
    gl.gl->glDeleteTextures(1, &uncached);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
