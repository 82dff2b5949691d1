// The machining preview end to end: the plate job's operations, generated in
// a workspace drawn off-screen, go to the Design page's preview control over
// the workspace's own tri-dexel preview. The control loads them at top
// speed, its play button plays them to the end and the workspace's frame
// draws the stock: the pocket and the outline's groove show where their
// toolpaths lie, the frame matches a reference picture, and a damaged job
// fails with the reader's message.
#include "geometry/MathConstants.h"
#include "tests/workspace/PlateJobExport.h"
#include "workspace/Interaction.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "render/core/Camera.h"
#include "simulation/preview/DexelVisualizer.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WorkspaceHost.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/PreviewFacade.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using brenwick::test::PlateWithHole;

constexpr int kViewWidth = 480;
constexpr int kViewHeight = 360;
// The plate lies 10 mm inside a 220 x 170 block, so the outline's groove
// (the cutter runs outside the plate) is cut into material all round.
constexpr float kMargin = 10.0f;
constexpr double kStockLength = PlateWithHole::kLength + 2 * kMargin;
constexpr double kStockWidth = PlateWithHole::kWidth + 2 * kMargin;
constexpr int kLoadStateReady = 4;
constexpr int kLoadStateFailed = 5;
// A cut's rim is this much darker than the uncut top at the same pixel;
// untouched material keeps its shade within kSameShade.
constexpr int kRimContrast = 40;
constexpr int kSameShade = 4;
// The reference comparison: a pixel differs when a channel is off by more
// than kPixelTolerance, and at most kMaxDifferingPixels may. Repeated runs
// on llvmpipe draw identical frames; the limit leaves room for a few edge
// pixels, while the pocket's rim alone covers about 750.
constexpr int kPixelTolerance = 32;
constexpr int kMaxDifferingPixels = 120;

// The page with its preview state reachable from the test.
class PreviewRoadPage : public CutterPathDesignArea
{
public:
    using CutterPathDesignArea::CutterPathDesignArea;
    using CutterPathDesignArea::isPreviewPlaying;
};

// The real preview, handed a damaged program: the first feed move's X
// becomes 1 followed by 400 zeros (its old value is left behind in an unused Q word).
class DamagingPreview : public PreviewFacade
{
public:
    explicit DamagingPreview(PreviewFacade& real) : real(real) {}

    void Stop() override { real.Stop(); }
    void SetSimulationSpeedLevel(int level) override { real.SetSimulationSpeedLevel(level); }
    void SetGCode(const std::string& text, int runMode, int material) override
    {
        std::string damaged = text;
        const std::size_t cut = damaged.find("\nG1 X");
        if (cut != std::string::npos) {
            damaged.insert(cut + 5, "1" + std::string(400, '0') + " Q");
            damagedLine = static_cast<int>(std::count(text.begin(), text.begin() + cut, '\n')) + 2;
        }
        real.SetGCode(damaged, runMode, material);
    }
    void SetVisible(bool on) override { real.SetVisible(on); }
    void SetToolVisible(bool on) override { real.SetToolVisible(on); }
    void SetPathLineVisible(bool on) override { real.SetPathLineVisible(on); }
    void SetTextureVisible(bool on) override { real.SetTextureVisible(on); }
    void StartCut() override { real.StartCut(); }
    void PauseCut() override { real.PauseCut(); }
    bool IsPreviewReady() const override { return real.IsPreviewReady(); }
    bool IsCutting() const override { return real.IsCutting(); }
    bool IsStockVisible() const override { return real.IsStockVisible(); }
    int GetPreviewLoadState() const override { return real.GetPreviewLoadState(); }
    std::string GetPreviewLoadError() const override { return real.GetPreviewLoadError(); }
    float GetCurrentProgress() const override { return real.GetCurrentProgress(); }
    void FastMoveToPercent(float f) override { real.FastMoveToPercent(f); }
    void SeekToPercent(float f) override { real.SeekToPercent(f); }
    int GetBackend() const override { return real.GetBackend(); }

    int damagedLine = 0; // 1-based; 0 when nothing was damaged

private:
    PreviewFacade& real;
};

// The darkest grey level within `reach` pixels of `at`.
int darkestNear(const QImage& image, QPoint at, int reach)
{
    int darkest = 255;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p))
                darkest = std::min(darkest, qGray(image.pixel(p)));
        }
    return darkest;
}

// The pixels whose colour differs from the reference's by more than
// kPixelTolerance in a channel; every pixel when the sizes differ.
int differingPixels(const QImage& frame, const QImage& reference)
{
    if (frame.size() != reference.size())
        return frame.width() * frame.height();
    const QImage a = frame.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int distance =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
            count += distance > kPixelTolerance ? 1 : 0;
        }
    return count;
}

class PreviewRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        resetFacadeState();

        host = std::make_unique<WorkspaceHost>(kViewWidth, kViewHeight);
        if (!host->valid())
            GTEST_SKIP() << "no OpenGL 4.1 context";
        app = host->app.get();
        // The facade works with the host's workspace, as the page's own view
        // would hand it its.
        Interaction::getInstance()->takeView(app->workspaceView.get());
        thumbnail.fill(qRgb(200, 200, 200));
        app->onOffscreenRequest = [this] { app->takeOffscreenRequest().done(thumbnail); };

        brenwick::test::setPlateJobProject(kStockLength, kStockWidth);
        auto* contour = new Contour2DPath();
        auto* pocket = new Pocket2DPath();
        auto* system = new Coordinates(); // owns the operations from here on
        system->setPath({contour, pocket});
        project().lstCoordinate.insert(0, system);
        ASSERT_NO_FATAL_FAILURE(brenwick::test::generatePlateJob(
            *app, glm::vec3(kMargin, kMargin, 0.0f), *contour, *pocket, &part));
        system->setUuid(part.coordinate);
        auto* drawing = new Graphics();
        drawing->setId(1);
        drawing->setType(GraphicsType(1));
        drawing->setName("Plate");
        drawing->setShowState(true);
        drawing->setMeshesUuidList({part.plate->uuid, part.hole->uuid});
        system->setGraphics({drawing});
        operations = {contour, pocket};

        page = std::make_unique<PreviewRoadPage>(1.0f);
        // The page's own view stays hidden: the host is the workspace.
        page->mainWidget()->hide();
        page->resize(1000, 700);
        page->show();
        QApplication::processEvents();
        ModalSeam::setBoxAnswerer([this](QDialog&, const ModalSeam::BoxRecord& record) {
            boxes.push_back(record);
            return 0;
        });
        lookDownOnTheStock();
    }

    void TearDown() override
    {
        ModalSeam::setBoxAnswerer({});
        page.reset();
        host.reset();
        resetFacadeState();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    // Straight down on the block (shown centred on the world origin), the
    // orthographic window a little larger than the block.
    void lookDownOnTheStock()
    {
        Camera& camera = *app->camera;
        camera.perspective = false;
        camera.eye = glm::vec3(0.0f, 0.0f, 1000.0f);
        camera.target = glm::vec3(0.0f);
        camera.up = glm::vec3(0.0f, 1.0f, 0.0f);
        const float halfWidth = 125.0f;
        const float halfHeight = halfWidth * kViewHeight / kViewWidth;
        camera.orthoLeft = -halfWidth;
        camera.orthoRight = halfWidth;
        camera.orthoBottom = -halfHeight;
        camera.orthoTop = halfHeight;
    }

    // Where a point of the job (machine coordinates: the block's top front
    // left corner at the origin, its top at z 0) lands in the frame, top-left
    // origin.
    QPoint framePoint(const glm::vec3& job) const
    {
        const glm::vec3 world =
            job - glm::vec3(kStockLength / 2, kStockWidth / 2, 0.0) + glm::vec3(0, 0, 5);
        const Camera& camera = *app->camera;
        const glm::vec3 p = glm::project(world, camera.viewMatrix(), camera.projectionMatrix(),
                                         glm::vec4(0, 0, kViewWidth, kViewHeight));
        return QPoint(static_cast<int>(std::lround(p.x)),
                      kViewHeight - 1 - static_cast<int>(std::lround(p.y)));
    }

    QImage frame()
    {
        host->frame();
        host->context.makeCurrent(&host->surface);
        return host->fbo->toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A frame per turn of the event loop, until `done` holds.
    testing::AssertionResult drawUntil(const std::string& what, const std::function<bool()>& done)
    {
        return testwait::pumpUntil(what, [&] {
            host->frame();
            return done();
        });
    }

    cutsim::DexelVisualizer& dexel() { return *app->dexelVisualizer; }

    void saveWhenAsked(const QImage& image, const QString& name)
    {
        const QByteArray folder = qgetenv("BRENWICK_SAVE_FRAMES");
        if (!folder.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }

    QTemporaryDir home;
    QByteArray previousHome;
    EngineHeightsGuard heights;
    std::unique_ptr<WorkspaceHost> host;
    Application* app = nullptr;
    QImage thumbnail{16, 12, QImage::Format_RGB32};
    PlateWithHole part;
    QList<Paths*> operations; // owned by the project's system
    // Asked for by the page until it goes.
    std::unique_ptr<PreviewFacade> realPreview;
    std::unique_ptr<DamagingPreview> damagingPreview;
    std::unique_ptr<PreviewRoadPage> page;
    std::vector<ModalSeam::BoxRecord> boxes;
};

TEST_F(PreviewRoad, PlateJobPlayedToTheEndShowsItsCutsAndMatchesTheReference)
{
    page->sltPreviewPath(operations);
    ASSERT_TRUE(drawUntil("the playback bar after loading", [&] {
        return page->findChild<QWidget*>("previewPlaybackWgt")->isVisibleTo(page.get());
    }));
    EXPECT_EQ(dexel().GetPreviewLoadState(), kLoadStateReady);
    EXPECT_EQ(dexel().speedLevel, 4);
    EXPECT_EQ(dexel().GetCurrentProgress(), 0.0f);
    // The tool stays out of the picture: its box in the preview panel.
    page->findChild<QCheckBox*>("checkBox__show_tool")->setChecked(false);
    EXPECT_FALSE(dexel().toolVisible);
    const QImage uncut = frame();
    saveWhenAsked(uncut, "preview-road-uncut.png");

    page->findChild<QPushButton*>("btnPreviewPlayOrStop")->click();
    ASSERT_TRUE(page->isPreviewPlaying());
    ASSERT_TRUE(drawUntil("the end of playback with its surface drawn", [&] {
        return !page->isPreviewPlaying() && dexel().GetCurrentProgress() == 1.0f &&
               !dexel().Preview()->IsSeeking();
    }));
    EXPECT_TRUE(boxes.empty());
    const QImage cut = frame();
    saveWhenAsked(cut, "preview-road-cut.png");

    // Seen from above, a floor has the colour of the top; the walls of a
    // cut show as the eye-dome shading's dark rims.
    const auto rimAt = [&](const glm::vec3& p) {
        const QPoint at = framePoint(p);
        return darkestNear(uncut, at, 2) - darkestNear(cut, at, 2);
    };
    // The pocket's wall: the hole's circle, radius 20.
    const glm::vec3 hole = part.holeCentre();
    for (int k = 0; k < 12; ++k) {
        const double a = (k * 30.0 + 15.0) * Math::kPi / 180.0;
        const glm::vec3 p =
            hole + PlateWithHole::kHoleRadius * glm::vec3(static_cast<float>(std::cos(a)),
                                                          static_cast<float>(std::sin(a)), 0);
        EXPECT_GT(rimAt(p), kRimContrast) << "pocket wall at " << k * 30 + 15 << " degrees";
    }
    // The outline's groove: the 6 mm cutter runs 3 mm outside the plate, so
    // the inner wall is the plate's side and the outer wall 6 further out. Away from
    // the corners, the tabs in the middle of each side and the view cube.
    const float low = kMargin, left = kMargin;
    const float high = kMargin + PlateWithHole::kWidth;
    const float right = kMargin + PlateWithHole::kLength;
    const float cutter = 6.0f;
    for (const float along : {0.1f, 0.8f}) {
        const float x = left + along * PlateWithHole::kLength;
        const float y = low + along * PlateWithHole::kWidth;
        for (const float wall : {0.0f, cutter}) {
            EXPECT_GT(rimAt({left - wall, y, 0}), kRimContrast) << "left, " << wall << " out";
            EXPECT_GT(rimAt({right + wall, y, 0}), kRimContrast) << "right, " << wall << " out";
            EXPECT_GT(rimAt({x, low - wall, 0}), kRimContrast) << "front, " << wall << " out";
            EXPECT_GT(rimAt({x, high + wall, 0}), kRimContrast) << "back, " << wall << " out";
        }
        // The groove's floor between its walls and the block beyond it.
        EXPECT_LE(std::abs(rimAt({left - cutter / 2, y, 0})), kSameShade);
        EXPECT_LE(std::abs(rimAt({right + cutter + 2, y, 0})), kSameShade);
    }
    // The plate between the hole and the outline is untouched.
    for (const glm::vec3& p : {glm::vec3(40, 40, 0), glm::vec3(180, 130, 0), glm::vec3(150, 85, 0),
                               glm::vec3(60, 140, 0)}) {
        EXPECT_LE(std::abs(rimAt(p)), kSameShade) << p.x << " " << p.y;
        EXPECT_GT(darkestNear(cut, framePoint(p), 2), 200) << p.x << " " << p.y;
    }

    // The whole frame against the reference; the uncut block is far from it.
    const QImage reference(QString::fromUtf8(brenwick::test::testDataDir()) +
                           "/simulation/preview-road-plate.png");
    ASSERT_FALSE(reference.isNull()) << "the reference picture is missing";
    const int differing = differingPixels(cut, reference);
    EXPECT_LE(differing, kMaxDifferingPixels)
        << "BRENWICK_SAVE_FRAMES=<folder> keeps the frames for a look";
    EXPECT_GT(differingPixels(uncut, reference), kMaxDifferingPixels);

    // Seen from above, the pocket shows only as its rim: the same frame
    // with the hole's square taken from the uncut frame, as a frame of a
    // job without the pocket would be, is refused.
    QImage withoutPocket = cut;
    const QPoint from = framePoint(hole + glm::vec3(-24, 24, 0));
    const QPoint to = framePoint(hole + glm::vec3(24, -24, 0));
    for (int y = from.y(); y <= to.y(); ++y)
        for (int x = from.x(); x <= to.x(); ++x)
            withoutPocket.setPixel(x, y, uncut.pixel(x, y));
    EXPECT_GT(differingPixels(withoutPocket, reference), kMaxDifferingPixels);
}

TEST_F(PreviewRoad, DamagedJobFailsWithTheReadersMessage)
{
    realPreview = makeDexelPreviewFacade(app->dexelVisualizer.get());
    ASSERT_TRUE(realPreview);
    damagingPreview = std::make_unique<DamagingPreview>(*realPreview);
    page->setPreviewFacadeSource([this] { return damagingPreview.get(); });

    page->sltPreviewPath(operations);
    ASSERT_GT(damagingPreview->damagedLine, 0);
    ASSERT_TRUE(drawUntil("the failure shown", [&] { return !boxes.empty(); }));
    EXPECT_EQ(dexel().GetPreviewLoadState(), kLoadStateFailed);
    const std::string message = "G-code line " + std::to_string(damagingPreview->damagedLine) +
                                ": the number after X is not finite";
    EXPECT_EQ(dexel().GetPreviewLoadError(), message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), message);
    EXPECT_FALSE(page->findChild<QWidget*>("previewCtrlPlayWgt")->isVisibleTo(page.get()));
    EXPECT_FALSE(dexel().IsStockVisible());
}

} // namespace
