// Brightness, contrast, gamma, inversion, grey and resampling of pictures,
// the conversions between pictures and matrices, and applying a record to
// an image mesh from its kept pixels.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageAdjust.h"
#include "import/image/ImageMat.h"
#include "import/image/ImageProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

using imagetest::filled;
using imagetest::imageMesh;
using imagetest::texel;

namespace {

// A one-row picture holding every channel value 0..255 in red, green and
// blue, alpha counting down so that its survival shows.
QImage allValues()
{
    // RGBA8888 stores colour without multiplying it by alpha, so column 255, with alpha 0, still
    // holds white and can be checked.
    QImage image(256, 1, QImage::Format_RGBA8888);
    for (int c = 0; c < 256; ++c)
        image.setPixelColor(c, 0, QColor(c, c, c, 255 - c));
    return image;
}

// Column x of allValues starts with the value x, so after a rule has run this reads the rule's
// output for input x.
int redAt(const QImage& image, int x)
{
    return image.pixelColor(x, 0).red();
}

} // namespace

TEST(ImageAdjust, ChannelRulesOverEveryValue)
{
    struct Case
    {
        const char* name;
        std::function<void(QImage&)> apply;
        std::vector<std::pair<int, int>> expected; // input value -> output value
    };
    // The expected numbers fit simple formulas with the result cut to a whole number and held in
    // 0..255. Contrast c fits 127 + (v - 127) * (1 + c / 100): at 100, 64 gives 127 - 126 = 1 and
    // 200 gives 273, held at 255. Gamma g fits 255 * (v / 255)^(1 / g): at 2, 16 gives 63.87, so
    // 63. Contrast 150 without its limit would take 64 below 0 instead of to 1.
    const Case cases[] = {
        {"brightness 300",
         [](QImage& i) { ImageProgress::toSetBrightness(i, 300); },
         {{0, 255}, {128, 255}, {255, 255}}},
        {"brightness -300",
         [](QImage& i) { ImageProgress::toSetBrightness(i, -300); },
         {{0, 0}, {128, 0}, {255, 0}}},
        {"brightness 20",
         [](QImage& i) { ImageProgress::toSetBrightness(i, 20); },
         {{0, 20}, {100, 120}, {240, 255}}},
        {"contrast -100",
         [](QImage& i) { ImageProgress::toSetContrastRatio(i, -100); },
         {{0, 127}, {64, 127}, {255, 127}}},
        {"contrast 100",
         [](QImage& i) { ImageProgress::toSetContrastRatio(i, 100); },
         {{64, 1}, {127, 127}, {200, 255}}},
        {"contrast 150 acts as 100",
         [](QImage& i) { ImageProgress::toSetContrastRatio(i, 150); },
         {{64, 1}, {200, 255}}},
        {"contrast -150 acts as -100",
         [](QImage& i) { ImageProgress::toSetContrastRatio(i, -150); },
         {{0, 127}, {255, 127}}},
        {"gamma 2 lightens",
         [](QImage& i) { ImageProgress::toSetGamma(i, 2.0f); },
         {{0, 0}, {16, 63}, {64, 127}, {255, 255}}},
        {"gamma 0.5 darkens",
         [](QImage& i) { ImageProgress::toSetGamma(i, 0.5f); },
         {{0, 0}, {128, 64}, {255, 255}}},
        {"gamma 0 keeps only white",
         [](QImage& i) { ImageProgress::toSetGamma(i, 0.0f); },
         {{0, 0}, {254, 0}, {255, 255}}},
        {"gamma -1 keeps only white",
         [](QImage& i) { ImageProgress::toSetGamma(i, -1.0f); },
         {{0, 0}, {128, 0}, {255, 255}}},
        {"invert",
         [](QImage& i) { ImageProgress::toReverseImage(i); },
         {{0, 255}, {100, 155}, {255, 0}}},
    };
    for (const Case& c : cases) {
        // A fresh ramp for each rule, since the rules write into the picture and would otherwise
        // build on one another.
        QImage image = allValues();
        c.apply(image);
        ASSERT_EQ(image.format(), QImage::Format_RGBA8888) << c.name;
        for (const auto& [in, out] : c.expected)
            EXPECT_EQ(redAt(image, in), out) << c.name << " at " << in;
        // The expected pairs sample a few inputs; this pass covers the whole ramp for what the
        // rules share: alpha untouched and the three channels treated alike.
        for (int v = 0; v < 256; ++v) {
            const QColor pixel = image.pixelColor(v, 0);
            EXPECT_EQ(pixel.alpha(), 255 - v) << c.name << ": alpha changed at " << v;
            EXPECT_TRUE(pixel.red() == pixel.green() && pixel.green() == pixel.blue()) << c.name;
        }
    }
}

TEST(ImageAdjust, NeutralValuesChangeNothingAndInvertingTwiceRestores)
{
    const QImage original = allValues();
    // The match must be exact for all 256 values, so a neutral setting may not lose even one step
    // to rounding, as a computed 99.99 cut to 99 would.
    for (const auto& apply : std::vector<std::function<void(QImage&)>>{
             [](QImage& i) { ImageProgress::toSetGamma(i, 1.0f); },
             [](QImage& i) { ImageProgress::toSetBrightness(i, 0); },
             [](QImage& i) { ImageProgress::toSetContrastRatio(i, 0.0f); },
             [](QImage& i) {
                 ImageProgress::toReverseImage(i);
                 ImageProgress::toReverseImage(i);
             }}) {
        // QImage shares its pixels until one copy is written to, so changing this copy leaves the
        // original intact for the comparison and the next round.
        QImage image = original;
        apply(image);
        EXPECT_EQ(image, original);
    }
}

TEST(ImageAdjust, GreyRulesAndMatrixConversions)
{
    QImage red = filled(2, 2, Qt::red);
    // Copied before the first conversion, so both grey rules start from the same pure red.
    QImage mean = red;
    toGrayImage(red);
    toGrayScale(mean);
    // The two rules differ on pure red: the weighted one gives 0.299 * 255 = 76.2, the plain mean
    // 255 / 3 = 85.
    EXPECT_EQ(red.pixelColor(1, 1), QColor(76, 76, 76));
    EXPECT_EQ(mean.pixelColor(1, 1), QColor(85, 85, 85));

    // Three one-byte pixels leave a padding byte, because QImage aligns rows to four bytes.
    // Reading the second row below would go wrong if the rows were taken as packed.
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(90);
    const cv::Mat fromGrey = ImageToMat(grey);
    ASSERT_EQ(fromGrey.type(), CV_8UC4);
    EXPECT_EQ(fromGrey.at<cv::Vec4b>(1, 2), cv::Vec4b(90, 90, 90, 255));

    // Two channels have no picture format here, and the answer is a null image rather than an
    // exception.
    EXPECT_TRUE(MatToImage(cv::Mat(2, 2, CV_8UC2, cv::Scalar(1, 2))).isNull());
    // OpenCV orders the channels blue, green, red, so 10, 20, 30 must come out as red 30, green
    // 20, blue 10.
    const QImage fromBgr = MatToImage(cv::Mat(1, 1, CV_8UC3, cv::Scalar(10, 20, 30)));
    EXPECT_EQ(fromBgr.pixelColor(0, 0), QColor(30, 20, 10));
    EXPECT_TRUE(ImageToMat(QImage()).empty());

    // The first row and column keep their colour.
    cv::Mat colour(2, 2, CV_8UC3, cv::Scalar(30, 60, 90));
    // The mean of 30, 60 and 90 is 60; a weighted grey would land near 65, so the value tells the
    // two rules apart.
    ColorToGray(colour);
    EXPECT_EQ(colour.at<cv::Vec3b>(0, 0), cv::Vec3b(30, 60, 90));
    EXPECT_EQ(colour.at<cv::Vec3b>(1, 1), cv::Vec3b(60, 60, 60));
}

TEST(ImageAdjust, ResamplingToThePitch)
{
    QImage image = filled(7, 3, Qt::gray);
    // The arguments are pitch, width and height: 50 / 0.1 = 500 and 20 / 0.1 = 200 pixels. The
    // size alone decides, so the 7 x 3 shape is not kept.
    ImageProgress::toSetImageDPI(image, 0.1f, 50.0f, 20.0f);
    EXPECT_EQ(image.size(), QSize(500, 200));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    // 12.5 pixels round up to 13.
    ImageProgress::toSetImageDPI(image, 1.0f, 12.5f, 2.0f);
    EXPECT_EQ(image.size(), QSize(13, 2));

    QImage null;
    // A null picture is let through without an exception even with a pitch of 0, which is refused
    // for a real picture below.
    ImageProgress::toSetImageDPI(null, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(null.isNull());

    struct Refused
    {
        float pitch, width, height;
        // Text that the exception's message must contain.
        const char* named;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own rows because it compares false with everything, so a test such as pitch <=
    // 0 would not catch it. In the last row 0.2 / 1 rounds to 0 pixels.
    const Refused refused[] = {
        {0.0f, 50.0f, 20.0f, "0"},
        {-0.5f, 50.0f, 20.0f, "-0.5"},
        {nan, 50.0f, 20.0f, "nan"},
        {0.1f, nan, 20.0f, "nan"},
        // 20 000 x 20 000 pixels.
        {0.001f, 20.0f, 20.0f, "too large"},
        {1.0f, 0.2f, 0.2f, "no pixels"},
    };
    for (const Refused& r : refused) {
        QImage kept = filled(4, 4, Qt::gray);
        try {
            ImageProgress::toSetImageDPI(kept, r.pitch, r.width, r.height);
            ADD_FAILURE() << "accepted pitch " << r.pitch;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(r.named), std::string::npos) << error.what();
        }
        // A refusal must come before the picture is resized.
        EXPECT_EQ(kept.size(), QSize(4, 4));
    }
}

TEST(ImageAdjust, RecordOnImageMeshStartsFromTheKeptPixels)
{
    Mesh* mesh = imageMesh(filled(4, 2, QColor(100, 50, 200)));
    Image_Attr attr;
    attr.brightness = 20;
    attr.gamma = 1.0;
    ImageProgress().toHandleImage(mesh, attr);
    // The colour pixels are captured once and stay; the texture is grey.
    EXPECT_EQ(mesh->image->pixelColor(0, 0), QColor(100, 50, 200));
    const int once = texel(mesh, 3, 1)[0];
    // Brightness comes before grey: 100, 50, 200 become 120, 70, 220, and the weighted sum 35.88 +
    // 41.09 + 25.08 = 102.05 is cut to 102.
    EXPECT_EQ(once, static_cast<int>(0.299 * 120 + 0.587 * 70 + 0.114 * 220));
    EXPECT_EQ(texel(mesh, 3, 1)[1], once);
    EXPECT_EQ(mesh->imageAttr->brightness, 20);
    // Applying the same record again does not accumulate.
    ImageProgress().toHandleImage(mesh, attr);
    // Starting from the grey texture instead of the kept colours would add 20 again and give about
    // 122.
    EXPECT_EQ(texel(mesh, 3, 1)[0], once);
    delete mesh;
}

TEST(ImageAdjust, UnreadableTextureLeavesTheMeshAlone)
{
    // Unlike imageMesh, this sets no texture from pixels, so there is no picture to work on.
    auto* bare = new Mesh(new PlaneGeometry({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}),
                          new MeshBasicMaterial(glm::vec3(1.0f), std::string()), MeshType::Model);
    // 7 differs from the 40 applied below, so it shows whether the record was stored although no
    // picture could be read.
    bare->imageAttr->brightness = 7;
    Image_Attr attr;
    attr.brightness = 40;
    ImageProgress().toHandleImage(bare, attr);
    EXPECT_EQ(bare->imageAttr->brightness, 7);
    EXPECT_TRUE(bare->image->isNull());
    EXPECT_TRUE(ImageProgress::getImage(bare).isNull());
    // A null mesh only has to be tolerated; there is no result to compare.
    ImageProgress().toHandleImage(nullptr, attr);

    ImageProgress progress;
    // The 3 marks the record held by the object: without a picture toGetImageAttr answers with
    // that record as it stands.
    progress.imageAttr.dpiX = 3;
    EXPECT_EQ(progress.toGetImageAttr(bare, 10, 10).dpiX, 3);
    EXPECT_TRUE(progress.sourceImage.isNull());
    delete bare;
}

TEST(ImageAdjust, ResolutionFromThePhysicalSize)
{
    Mesh* mesh = imageMesh(filled(100, 50, Qt::white));
    ImageProgress progress;
    Image_Attr attr = progress.toGetImageAttr(mesh, 10.0f, 10.0f);
    // 100 pixels over 10 mm are 10 a millimetre, times 25.4 mm an inch is 254; the 50 rows give
    // 127.
    EXPECT_EQ(attr.dpiX, 254);
    EXPECT_EQ(attr.dpiY, 127);
    EXPECT_EQ(progress.sourceImage.size(), QSize(100, 50));
    // A size that is not above 0 has no resolution: the last one stays.
    for (const auto& [w, h] : std::vector<std::pair<float, float>>{{0, 10}, {10, -1}}) {
        attr = progress.toGetImageAttr(mesh, w, h);
        EXPECT_EQ(attr.dpiX, 254);
        EXPECT_EQ(attr.dpiY, 127);
    }
    delete mesh;
}

TEST(ImageAdjust, ImportedMeshShowsGreyAndKeepsColour)
{
    Mesh* mesh = imageMesh(filled(3, 3, Qt::red));
    // A value other than the neutral one, so that the reset checked below is visible.
    mesh->imageAttr->brightness = 9;
    ImageProgress progress;
    progress.toGetGrayImage(mesh);
    EXPECT_EQ(mesh->image->pixelColor(1, 1), QColor(Qt::red));
    // The object's own picture is the colour one as well, not the grey that the texture shows.
    EXPECT_EQ(progress.sourceImage, *mesh->image);
    EXPECT_EQ(texel(mesh, 1, 1), (std::vector<int>{76, 76, 76, 255}));
    EXPECT_EQ(mesh->imageAttr->brightness, 0);
    EXPECT_EQ(mesh->imageAttr->contrastRatio, 0);
    EXPECT_EQ(mesh->imageAttr->gamma, 1.0);
    // getImage answers with what the texture shows.
    EXPECT_EQ(ImageProgress::getImage(mesh).pixelColor(0, 0), QColor(76, 76, 76));
    delete mesh;
}
