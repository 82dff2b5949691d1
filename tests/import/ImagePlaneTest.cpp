// Raster files as image meshes: size from the pixel count at 0.1 mm a
// pixel, centred, untinted, shown in grey with the colour kept; pictures
// that do not decode or declare a hostile size give an error and nothing.
#include "tests/import/ImageMeshFixtures.h"
#include "tests/import/ImportFiles.h"

#include "import/LoadingManager.h"
#include "import/image/ImageProgress.h"
#include "render/core/Geometry.h"
#include "scene/Sigs.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

using imagetest::texel;

namespace {

// Goes through QString because wchar_t is 16 bits wide on some platforms and 32 on others; the
// loader takes wide paths while the test folder gives narrow ones.
std::wstring widePath(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
}

std::string pngBytes(const QImage& picture)
{
    QByteArray bytes;
    // Encodes in memory; the buffer writes into bytes and has to be open for writing before save.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A PNG whose header chunk declares `width` x `height` pixels, followed by an
// empty data chunk and the end chunk: a small file claiming a huge picture.
std::string pngHeaderOnly(uint32_t width, uint32_t height)
{
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // PNG numbers are stored high byte first: 16385 becomes 00 00 40 01.
    auto be32 = [&bytes](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    // One chunk: length, type, data and the CRC-32 over type and data.
    auto chunk = [&](const std::string& type, const std::string& data) {
        // The length counts the data alone, while the checksum below also covers the four type
        // letters.
        be32(static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        bytes += body;
        uint32_t crc = 0xffffffffu;
        for (const char byte : body) {
            // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended
            // into the upper bits of the checksum.
            crc ^= static_cast<unsigned char>(byte);
            // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial
            // is applied without a branch. The checksum has to be right, or the header could be
            // rejected before its size is looked at.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        be32(crc ^ 0xffffffffu);
    };
    std::string header;
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>((v >> shift) & 0xff));
    // The explicit length is needed: built from the bare literal, the string would end at the
    // first zero byte and hold two bytes. With the two sizes the header comes to the 13 bytes PNG
    // requires.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", header);
    chunk("IDAT", std::string());
    chunk("IEND", std::string());
    return bytes;
}

class ImagePlane : public importtest::ImportFolder
{
protected:
    // Declared before the loader, which keeps its address; members are destroyed in reverse order,
    // so the loader goes first.
    ImageProgress images;
    LoadingManager loader{&images};

    // Runs while both members still exist. The tests therefore do not delete the meshes they load.
    ~ImagePlane() override { loader.release(); }
};

} // namespace

TEST_F(ImagePlane, SizeFromThePixelCountCentredOnTheOrigin)
{
    struct Case
    {
        int width, height;
        glm::vec3 min, max;
    };
    // Half the pixel count times 0.1 mm on either side of the origin: 1000 pixels are 100 mm, so x
    // runs from -50 to 50.
    const Case cases[] = {
        {1000, 500, {-50, -25, 0}, {50, 25, 0}},
        {1, 1, {-0.05f, -0.05f, 0}, {0.05f, 0.05f, 0}},
        {3, 5, {-0.15f, -0.25f, 0}, {0.15f, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        // The widths differ, so each case gets its own file; the .png ending is what ByExtension
        // goes by.
        const std::string file =
            write("p" + std::to_string(c.width) + ".png",
                  pngBytes(imagetest::filled(c.width, c.height, QColor(200, 40, 10))));
        const std::vector<Mesh*> meshes = loader.load(widePath(file), LoadFormat::ByExtension);
        ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
        const glm::AABB box = meshes[0]->getWorldBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(box.min[axis], c.min[axis], 1e-5) << c.width << " axis " << axis;
            EXPECT_NEAR(box.max[axis], c.max[axis], 1e-5) << c.width << " axis " << axis;
        }
    }
}

TEST_F(ImagePlane, ImageMeshShowsGreyAndKeepsColour)
{
    int stage = 0;
    // The lambda holds a reference to a local variable and the signal object outlives the test, so
    // the connection is cut right after loading, before an ASSERT can return early. The variable
    // keeps the last stage reported.
    const auto connection = Sigs::get()->sigLoadProgress.connect([&stage](int s) { stage = s; });
    const std::string file = write("red.png", pngBytes(imagetest::filled(4, 2, Qt::red)));
    const std::vector<Mesh*> meshes = loader.load(widePath(file), LoadFormat::ByExtension);
    connection.disconnect();
    ASSERT_EQ(meshes.size(), 1u);
    Mesh* mesh = meshes[0];
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(mesh->kind, MeshType::Image);
    EXPECT_TRUE(mesh->isTransparentImage());
    auto* material = dynamic_cast<MeshBasicMaterial*>(mesh->material.get());
    ASSERT_NE(material, nullptr);
    EXPECT_FALSE(material->useColor);
    EXPECT_EQ(material->name, "MeshBasicMaterial");
    EXPECT_EQ(mesh->image->size(), QSize(4, 2));
    EXPECT_EQ(mesh->image->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(texel(mesh, 0, 0), (std::vector<int>{76, 76, 76, 255}));
    EXPECT_EQ(mesh->imageAttr->gamma, 1.0);
}

TEST_F(ImagePlane, UndecodableOrHostileFilesGiveAnErrorAndNothing)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const std::string good = pngBytes(imagetest::filled(8, 8, Qt::blue));
    // The corrupt file keeps the eight signature bytes, so it still looks like a PNG. 16385 x 1
    // has few pixels and is refused for its side; 16384 x 4097 is 67,125,248 pixels, just one row
    // more than 16384 x 4096.
    const Case cases[] = {
        {"corrupt.png", good.substr(0, 8) + std::string(40, '\x5a'),
         "Image file could not be decoded"},
        {"truncated.png", good.substr(0, good.size() / 2), "Image file could not be decoded"},
        {"huge.png", pngHeaderOnly(100000, 100000), "Image is too large (100000 x 100000 pixels)"},
        {"wide.png", pngHeaderOnly(16385, 1), "Image is too large (16385 x 1 pixels)"},
        {"many.png", pngHeaderOnly(16384, 4097), "Image is too large (16384 x 4097 pixels)"},
    };
    for (const Case& c : cases) {
        const std::string file = write(c.name, c.bytes);
        const std::vector<Mesh*> meshes = loader.load(widePath(file), LoadFormat::ByExtension);
        EXPECT_TRUE(meshes.empty()) << c.name;
        // The whole message is compared, so rewording an error in the loader means changing the
        // table too.
        EXPECT_EQ(loader.lastError(), c.error) << c.name;
        // The same objects serve every case, so this also shows that no failed load leaves a
        // picture behind for the next.
        EXPECT_TRUE(images.sourceImage.isNull()) << c.name;
    }
    EXPECT_TRUE(loader.loadedMeshes.empty());
}
