// Image files into texture records without a context: the cache keys, the
// alpha scan, grey pictures widened to RGB and RGBA, corrupt files refused
// without a cache entry, PNG writing and the decoder's flip left as found.
#include "base/AppPaths.h"
#include "render/core/Texture.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes a PNG of the pixels, given with the first row at the top of the
// picture, and returns its path. Loading gives the rows from the bottom up.
std::string writePng(const QTemporaryDir& dir, const char* name,
                     const std::vector<unsigned char>& topDown, int width, int height, int channels)
{
    // saveToFile takes a buffer as textures hold it, bottom row first.
    const std::size_t row = static_cast<std::size_t>(width * channels);
    std::vector<unsigned char> bottomUp;
    // Rows are copied whole from the last to the first, so the channel order within a row is kept.
    // A grey picture of 1 x 2 given as {10, 200} becomes {200, 10}.
    for (int r = height - 1; r >= 0; --r)
        bottomUp.insert(bottomUp.end(), topDown.begin() + static_cast<long>(row * r),
                        topDown.begin() + static_cast<long>(row * (r + 1)));
    const std::string path = dir.filePath(name).toStdString();
    // This is an EXPECT because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(Texture::saveToFile(path, bottomUp.data(), width, height, channels)) << name;
    return path;
}

class ImageUploads : public ::testing::Test
{
protected:
    // The manager is shared through get(), so it is released after each test; the checks on the
    // number of items count from an empty cache.
    void TearDown() override { TextureManager::release(); }

    // What the loader prints is kept in printed for later checks. Ownership depends on the flag:
    // the tests hold an uncached record in a unique_ptr and leave a cached one to the manager, so
    // wrapping a cached result would free a record the manager still lists.
    TextureItem* load(const std::string& path, bool cache)
    {
        testing::internal::CaptureStdout();
        TextureItem* item = TextureManager::get()->loadTexture(path, cache);
        printed = testing::internal::GetCapturedStdout();
        return item;
    }

    QTemporaryDir dir;
    std::string printed;
};

} // namespace

TEST_F(ImageUploads, AlphaIsSeenOnlyInFourChannelPicturesWithATransparentPixel)
{
    struct Case
    {
        const char* name;
        int channels;
        std::vector<unsigned char> pixels; // 2 x 1
        bool hasAlpha;
    };
    // An alpha of 254 in the last pixel already counts as transparent, so the scan must reach the
    // end and compare against full opacity. With a single row there is no row order to turn, and
    // the pixels are expected exactly as given.
    const Case cases[] = {
        {"opaque.png", 4, {1, 2, 3, 255, 4, 5, 6, 255}, false},
        {"last-clear.png", 4, {1, 2, 3, 255, 4, 5, 6, 254}, true},
        {"first-clear.png", 4, {1, 2, 3, 0, 4, 5, 6, 255}, true},
        {"rgb.png", 3, {1, 2, 3, 4, 5, 6}, false},
    };
    for (const Case& c : cases) {
        const std::string path = writePng(dir, c.name, c.pixels, 2, 1, c.channels);
        std::unique_ptr<TextureItem> item(load(path, false));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->hasAlpha, c.hasAlpha) << c.name;
        EXPECT_EQ(item->channels, c.channels) << c.name;
        EXPECT_EQ(item->pixels, c.pixels) << c.name;
    }
}

TEST_F(ImageUploads, GreyPicturesBecomeRgbAndGreyWithAlphaRgba)
{
    // Two rows (top 10, bottom 200), so the row order shows as well.
    const std::string grey = writePng(dir, "grey.png", {10, 200}, 1, 2, 1);
    // The bytes are pairs of grey and alpha: the top pixel is 10 with alpha 255, the bottom one
    // 200 with alpha 7.
    const std::string greyAlpha = writePng(dir, "grey-alpha.png", {10, 255, 200, 7}, 1, 2, 2);

    std::unique_ptr<TextureItem> rgb(load(grey, false));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->channels, 3);
    EXPECT_EQ(rgb->pixels, (std::vector<unsigned char>{200, 200, 200, 10, 10, 10}));
    EXPECT_FALSE(rgb->hasAlpha);

    std::unique_ptr<TextureItem> rgba(load(greyAlpha, false));
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->channels, 4);
    // The bottom pixel comes first. Its grey 200 is repeated into the three colours and its alpha
    // 7 is carried over unchanged, not widened like the grey.
    EXPECT_EQ(rgba->pixels, (std::vector<unsigned char>{200, 200, 200, 7, 10, 10, 10, 255}));
    EXPECT_TRUE(rgba->hasAlpha);

    int width = 0, height = 0, channels = 0;
    // loadImage widens in the same way and reports the widened count, 4 and not the 2 in the file.
    // Byte 3 is the alpha of the bottom pixel. The caller owns the buffer and frees it with
    // std::free.
    unsigned char* decoded = Texture::loadImage(greyAlpha, width, height, channels);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(decoded[3], 7);
    std::free(decoded);
}

TEST_F(ImageUploads, CacheKeysAreThePathsAsGiven)
{
    const std::string path = writePng(dir, "key.png", {9, 9, 9}, 1, 1, 3);
    TextureItem* cached = load(path, true);
    ASSERT_NE(cached, nullptr);
    // The same pointer comes back for the same path, so it has one owner however often it is asked
    // for.
    EXPECT_EQ(load(path, true), cached);
    std::unique_ptr<TextureItem> uncached(load(path, false));
    EXPECT_NE(uncached.get(), cached);
    // The uncached load neither added an entry nor replaced the one already there.
    EXPECT_EQ(TextureManager::get()->items.size(), 1u);

    // A path that starts with a dot is read beside the program, and the
    // dotted text is its own key.
    const std::string appDir = getAppDir().toStdString();
    const QString relative =
        QDir(QString::fromStdString(appDir)).relativeFilePath(QString::fromStdString(path));
    // The relative path leads from the program's folder to the temporary one, so the same file is
    // reached by a second spelling.
    const std::string dotted = "./" + relative.toStdString();
    TextureItem* viaDot = load(dotted, true);
    ASSERT_NE(viaDot, nullptr) << printed;
    EXPECT_NE(viaDot, cached);
    // The stored path is the folder and the dotted text joined as they are, without tidying, while
    // the cache key stays the dotted text alone.
    EXPECT_EQ(viaDot->path, appDir + dotted);
    // One file now has two entries, since keys are compared as text and not by the file they lead
    // to.
    EXPECT_EQ(TextureManager::get()->items.size(), 2u);
    EXPECT_EQ(TextureManager::get()->items.at(dotted), viaDot);
}

TEST_F(ImageUploads, ACorruptPictureGivesNothingAndIsNotCached)
{
    const std::string path = writePng(dir, "corrupt.png", {1, 2, 3, 4, 5, 6}, 2, 1, 3);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The first half keeps the PNG signature but loses the end of the picture, so the failure
    // comes from the contents and not from an unknown file type.
    bytes.truncate(bytes.size() / 2);
    // The file is emptied first because writing the shorter half over it would leave the old
    // second half in place.
    file.resize(0);
    file.write(bytes);
    file.close();

    EXPECT_EQ(load(path, true), nullptr);
    EXPECT_NE(printed.find("failed to load texture:[" + path + "]"), std::string::npos) << printed;
    EXPECT_TRUE(TextureManager::get()->items.empty());
    int width = -1, height = -1, channels = -1;
    testing::internal::CaptureStdout();
    // The raw decoding call must refuse the same file with null too; its message is captured only
    // to keep the test output quiet.
    EXPECT_EQ(Texture::loadImage(path, width, height, channels), nullptr);
    testing::internal::GetCapturedStdout();
}

TEST_F(ImageUploads, SavingNeverLeavesAHalfWrittenFile)
{
    const std::vector<unsigned char> pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::string missingFolder = dir.filePath("no/such/folder/out.png").toStdString();
    // A missing folder is reported by returning false, and the folder is not created on the way. A
    // null buffer gets the same answer below.
    EXPECT_FALSE(Texture::saveToFile(missingFolder, pixels.data(), 5, 1, 3));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missingFolder)));
    EXPECT_FALSE(Texture::saveToFile(dir.filePath("none.png").toStdString(), nullptr, 5, 1, 3));

    const std::string path = writePng(dir, "five.png", pixels, 5, 1, 3);
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded = Texture::loadImage(path, width, height, channels);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(decoded, decoded + 15), pixels);
    EXPECT_EQ(width, 5);
    std::free(decoded);

    // A buffer saved and decoded again comes back row for row, not upside
    // down: both hold the bottom row first.
    const std::vector<unsigned char> rows{1, 2, 3, 4, 5, 6, 200, 201, 202, 203, 204, 205};
    // Two rows of 2 x 3 = 6 bytes with distinct values show both a turned row order and a shifted
    // row, which the one-row picture above cannot.
    const std::string both = dir.filePath("rows.png").toStdString();
    ASSERT_TRUE(Texture::saveToFile(both, rows.data(), 2, 2, 3));
    decoded = Texture::loadImage(both, width, height, channels);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(decoded, decoded + rows.size()), rows);
    std::free(decoded);
}

TEST_F(ImageUploads, RefusedCallsThrowStandardExceptions)
{
    try {
        Texture::loadTexture3D("any");
        // This line is reached only if the call returned normally. An exception of another type
        // would pass the handler and fail the test as well.
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "not implement!");
    }
    const unsigned char pixels[4] = {1, 2, 3, 4};
    testing::internal::CaptureStdout();
    try {
        // Two channels are the unsupported part: 1 x 2 pixels of 2 bytes fill the 4-byte array
        // exactly. There is no GL context here, so the refusal has to come before any GL call.
        Texture::createTexFromPixels(pixels, 1, 2, 2);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "not supported image type");
    }
    // The same text is printed as well as thrown, with no line break after it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not supported image type");
}

TEST_F(ImageUploads, TheDecodersFlipIsLeftAsFound)
{
    // Top row 10, bottom row 200.
    const std::string path = writePng(dir, "rows.png", {10, 200}, 1, 2, 1);
    std::unique_ptr<TextureItem> item(load(path, false));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pixels[0], 200);
    int width = 0, height = 0, channels = 0;
    // stb keeps its vertical flip as a setting shared between callers. Had the load above left it
    // switched on, this direct call would return the bottom row first and plain[0] would be 200.
    unsigned char* plain = stbi_load(path.c_str(), &width, &height, &channels, 1);
    ASSERT_NE(plain, nullptr);
    // Another user of the decoder still gets the top row first.
    EXPECT_EQ(plain[0], 10);
    stbi_image_free(plain);
}
