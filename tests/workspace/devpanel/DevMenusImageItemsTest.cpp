// The image, slicing and centre-line items of the "Image" menu clicked in
// headless frames over a workspace: the texture's edge contours as one
// line mesh, the grey copy into its file and texture, the drawing-import
// views run after the frame through the modal seam into the picture window
// the panel was installed with, and slicer runs that leave nothing behind.
#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "scene/AxisGeometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/toolpath/slicing/ShellMeshFixtures.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "widgets/ModalSeam.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/ImageTestItems.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <cmath>

#include <string>

namespace {

class DevMenusImageItems : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel({&ModalSeam::getOpenFileName, &ModalSeam::getSaveFileName,
                               [this](const QString& title, const QImage& picture) {
                                   shownTitles.push_back(title);
                                   shown = picture;
                               }});
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        ASSERT_FALSE(scene()
                         .addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "")
                         .empty());
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void TearDown() override
    {
        ModalSeam::setFileAnswerer({});
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void pick(const char* item)
    {
        ASSERT_TRUE(imgui.click("Image", [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    // A rectangle showing an RGBA picture of cols x rows: `fill` over the
    // pixels for which `inside` holds, black elsewhere.
    Mesh* picture(int cols, int rows, const std::function<bool(int, int)>& inside,
                  const cv::Vec4b& fill)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(cols * rows * 4), 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                unsigned char* p = &pixels[static_cast<std::size_t>((y * cols + x) * 4)];
                p[3] = 255;
                if (inside(x, y))
                    for (int c = 0; c < 4; ++c)
                        p[c] = fill[c];
            }
        Mesh* mesh = MeshHelper::createRect(glm::vec3(0.0f), 20.0f, 12.0f, false);
        delete mesh->material;
        auto* basic = new MeshBasicMaterial({1, 1, 1}, "");
        basic->texture = new TextureItem("", cols, rows, 4, pixels);
        mesh->material = basic;
        return scene().addToCoordinate(mesh);
    }
    TextureItem* textureOf(Mesh* mesh)
    {
        return dynamic_cast<MeshBasicMaterial*>(mesh->material.get())->texture.get();
    }
    const std::vector<Mesh*>& contourLayer() { return scene().layers["image contour"]; }
    HeadlessImGui imgui{1000.0f, 900.0f};
    // What the panel handed its picture window: each title, the last picture.
    QStringList shownTitles;
    QImage shown;
};

} // namespace

TEST(DevMenusImageContourMap, PixelsMapRoundTheImageCentre)
{
    // Width 101: column 50 is x 0 and column 0 is x -10; rows 9 put row 4
    // at z 0. One point adds nothing; n points n - 1 pairs, open.
    std::vector<glm::vec3> out;
    appendImageContourSegments({{50, 4}}, 9, 101, out);
    EXPECT_TRUE(out.empty());
    appendImageContourSegments({{50, 4}, {0, 4}, {100, 0}}, 9, 101, out);
    const std::vector<glm::vec3> expected{
        {0.0f, 0.2f, 0.0f}, {-10.0f, 0.2f, 0.0f}, {-10.0f, 0.2f, 0.0f}, {10.0f, 0.2f, -0.8f}};
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_EQ(out[i].y, expected[i].y) << i;
        EXPECT_NEAR(out[i].z, expected[i].z, 1e-6f) << i;
    }
}

TEST_F(DevMenusImageItems, EdgeContoursBecomeOneLineMeshAndTheSelectionClears)
{
    // A white square over columns 20 ... 80 of a 101-wide picture: its
    // outline lies about 6 either side of the centre.
    Mesh* square =
        picture(101, 61, [](int x, int y) { return x >= 20 && x <= 80 && y >= 15 && y <= 45; },
                {255, 255, 255, 255});
    ASSERT_NE(square, nullptr);
    scene().selectMeshes({square}, true);
    pick("generate image contour");
    ASSERT_EQ(contourLayer().size(), 1u);
    auto* lines = dynamic_cast<AxisGeometry*>(contourLayer().front()->geometry.get());
    ASSERT_NE(lines, nullptr);
    const std::vector<glm::vec3>& points = lines->position.data;
    ASSERT_GT(points.size(), 100u);
    EXPECT_EQ(points.size() % 2, 0u);
    float minX = 1e9f, maxX = -1e9f;
    for (const glm::vec3& p : points) {
        EXPECT_EQ(p.y, 0.2f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(minX, -6.0f, 0.45f);
    EXPECT_NEAR(maxX, 6.0f, 0.45f);
    EXPECT_TRUE(scene().selectedMeshes.empty());

    // A picture without edges adds nothing and still clears the selection.
    Mesh* flat = picture(40, 30, [](int, int) { return false; }, {});
    scene().selectMeshes({flat}, true);
    pick("generate image contour");
    EXPECT_EQ(contourLayer().size(), 1u);
    EXPECT_TRUE(scene().selectedMeshes.empty());

    // A mesh without a texture: nothing, and the selection stays.
    Mesh* plain = scene().addToCoordinate(MeshHelper::createRect(glm::vec3(0.0f), 5, 5, false));
    scene().selectMeshes({plain}, true);
    pick("generate image contour");
    pick("change image gray");
    EXPECT_EQ(contourLayer().size(), 1u);
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{plain});
}

TEST_F(DevMenusImageItems, TheGreyCopyGoesToItsFileAndIntoTheTexture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    Mesh* red = picture(8, 6, [](int x, int) { return x < 4; }, {255, 0, 0, 255});
    scene().selectMeshes({red}, true);
    pick("change image gray");
    QDir::setCurrent(before);

    const QImage written(QDir(folder.path()).filePath("testinvert.png"));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.width(), 8);
    EXPECT_EQ(written.height(), 6);
    // The texture holds the same grey: red's luminance on the left, black
    // on the right, opaque.
    const std::vector<unsigned char>& pixels = textureOf(red)->pixels;
    ASSERT_EQ(pixels.size(), 8u * 6u * 4u);
    const unsigned char* left = &pixels[0];
    const unsigned char* right = &pixels[7 * 4];
    EXPECT_NEAR(left[0], 76, 1);
    EXPECT_EQ(left[0], left[1]);
    EXPECT_EQ(left[1], left[2]);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(qRed(written.pixel(0, 0)), left[0]);
    EXPECT_TRUE(scene().selectedMeshes.empty());
}

TEST_F(DevMenusImageItems, TheImportViewsAskForTheirFileAfterTheFrame)
{
    int asked = 0;
    ModalSeam::setFileAnswerer([&](const ModalSeam::FileDialogRecord& record) {
        EXPECT_EQ(record.kind, ModalSeam::FileDialogKind::OpenFile);
        ++asked;
        return QStringList(); // cancelled: no picture, no window
    });
    pick("test potrace");
    EXPECT_EQ(asked, 0); // not inside the frame that queued it
    EXPECT_TRUE(testwait::pumpUntil("the potrace view's file dialog", [&] { return asked == 1; }));
    pick("test image contour");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(testwait::pumpUntil("the contour view's file dialog", [&] { return asked == 2; }));
}

TEST_F(DevMenusImageItems, TheImportViewsShowTheirResultInThePictureWindow)
{
    // A black disc on white, and a file that is no picture: each view shows
    // the picture's result once, the size of the picture, with the tracing
    // drawn in (white contours on black, magenta outlines over the picture);
    // the file that does not read shows nothing.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage disc(60, 40, QImage::Format_RGB888);
    disc.fill(Qt::white);
    {
        QPainter painter(&disc);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(30, 20), 14, 12);
    }
    const QString picture = folder.filePath("disc.png");
    ASSERT_TRUE(disc.save(picture));
    const QString text = folder.filePath("notes.png");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    }
    struct Case
    {
        const char* item;
        const QString* file;
        int windows;
        bool (*drawn)(QRgb); // the tracing's colour, when a window shows
    };
    const auto magenta = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) > 150; };
    const auto light = [](QRgb p) { return qGray(p) > 100; };
    const Case cases[] = {{"test potrace", &picture, 1, magenta},
                          {"test image contour", &picture, 1, light},
                          {"test potrace", &text, 0, nullptr},
                          {"test image contour", &text, 0, nullptr}};
    for (const Case& c : cases) {
        bool asked = false;
        ModalSeam::setFileAnswerer([&](const ModalSeam::FileDialogRecord&) {
            asked = true;
            return QStringList{*c.file};
        });
        shownTitles.clear();
        pick(c.item);
        ASSERT_TRUE(testwait::pumpUntil("the view's file dialog", [&] { return asked; })) << c.item;
        // The view runs whole once its file is answered: its window, if
        // any, was asked for in the same call.
        EXPECT_EQ(shownTitles.size(), c.windows) << c.item;
        if (c.windows == 0) {
            continue;
        }
        EXPECT_EQ(shownTitles.value(0), QStringLiteral("contour")) << c.item;
        shown = shown.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), disc.size()) << c.item;
        // The tracing runs round the disc's edge: its colour lies within a
        // pixel or two of radius (14, 12) and nowhere at the centre.
        int drawnOnTheEdge = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const double r = std::hypot((x - 30) / 14.0, (y - 20) / 12.0);
                if (c.drawn(shown.pixel(x, y)) && std::abs(r - 1.0) < 0.2) {
                    ++drawnOnTheEdge;
                }
            }
        }
        EXPECT_GT(drawnOnTheEdge, 20) << c.item;
        EXPECT_FALSE(c.drawn(shown.pixel(30, 20))) << c.item;
    }
}

TEST_F(DevMenusImageItems, SlicesAndTheCentreLineLeaveNothingBehind)
{
    Mesh* box = scene().addToCoordinate(
        shellmesh::meshOfFaces(shellmesh::boxFaces({0, 0, 0}, {20, 10, 5}), MeshType::Model));
    ASSERT_NE(box, nullptr);
    const auto countMeshes = [&] {
        std::size_t n = 0;
        for (const auto& [name, meshes] : scene().layers)
            n += meshes.size();
        for (AxisNodeMesh* node : scene().getCoordinates())
            n += node->children.size() + node->attached.size();
        return n;
    };
    const std::size_t meshes = countMeshes();

    // Nothing selected: no slicer runs.
    testing::internal::CaptureStdout();
    pick("test slice x");
    pick("get centerline");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Plane:"), std::string::npos);

    scene().selectMeshes({box}, true);
    for (const char* item : {"test slice x", "test slice y"}) {
        testing::internal::CaptureStdout();
        pick(item);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Plane:"), std::string::npos) << item;
    }
    testing::internal::CaptureStdout();
    pick("get centerline");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(countMeshes(), meshes);
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{box});
}
