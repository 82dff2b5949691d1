// A laser job of a picture and a drawing, its drawing reaching past the
// stock, by hand in the program's window: a laser project, a drawing longer
// than the default stock and a picture added through the left menu, each on
// its card, and Next until the road asks about the stock. Apply takes the
// stock it proposes and moves the whole job by one rule: the picture and
// the drawing keep their places to each other, and both lie on the stock.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Coordinates.h"
#include "scene/MeshType.h"

#include <QImage>
#include <QStackedWidget>

namespace {

using testwait::pumpUntil;

using LaserOnePlacement = FirstJobRoad;

glm::vec3 centreOf(const Mesh& mesh)
{
    const glm::AABB box = const_cast<Mesh&>(mesh).getWorldBounds();
    return (box.min + box.max) * 0.5f;
}

TEST_F(LaserOnePlacement, ApplyMovesThePictureAndTheDrawingTogether)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Laser Engraving & Cutting"), design));
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("long.dxf"), 130, 40)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));

    // A picture of its own, through the left menu's Add.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 100; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const QString png = files.filePath("picture.png");
    ASSERT_TRUE(picture.save(png));
    script.answerFile({png});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    Scene& scene = *design.scene;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    Mesh* image = nullptr;
    ASSERT_TRUE(pumpUntil("the picture in the scene", [&] {
        for (const Graphics* layer : system->getGraphics())
            for (const std::string& id : layer->getMeshesUuidList())
                if (Mesh* root = scene.getMeshById(id))
                    root->traverse([&](Mesh* node) {
                        if (!image && node->kind == MeshType::Image)
                            image = node;
                    });
        return image != nullptr;
    })) << roadsteps::saidInBoxes(script);
    script.boxes.clear();

    // The drawing on the vector card.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::LaserVector));
    if (scene.selectedMeshes != std::vector<Mesh*>{drawing}) {
        ASSERT_TRUE(byhand::clickView(*design.view, roadsteps::lowerEdge(drawing)));
        ASSERT_TRUE(pumpUntil("the drawing picked",
                              [&] { return scene.selectedMeshes == std::vector<Mesh*>{drawing}; }));
    }
    QWidget* vectorCard = roadsteps::addSchemeCard<QWidget>(roadsteps::shownSchemePage(design));
    ASSERT_NE(vectorCard, nullptr);
    ASSERT_TRUE(cardHolds(vectorCard, {drawing}));

    // The picture on the image card.
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::LaserImage));
    if (scene.selectedMeshes != std::vector<Mesh*>{image}) {
        ASSERT_TRUE(byhand::clickView(*design.view, centreOf(*image)));
        ASSERT_TRUE(pumpUntil("the picture picked",
                              [&] { return scene.selectedMeshes == std::vector<Mesh*>{image}; }));
    }
    QWidget* imageCard = roadsteps::addSchemeCard<QWidget>(roadsteps::shownSchemePage(design));
    ASSERT_NE(imageCard, nullptr);
    ASSERT_TRUE(cardHolds(imageCard, {image}));

    const glm::vec3 apart = centreOf(*image) - centreOf(*drawing);
    bool asked = false;
    QString said;
    script.act([&](QDialog& box, const ModalSeam::BoxRecord& record) {
        if (asked)
            return 0;
        asked = true;
        said = record.text;
        box.show();
        byhand::saveGrab(&box, QStringLiteral("laser-one-placement-question"));
        return static_cast<int>(QMessageBox::Apply);
    });
    QStackedWidget* pages = roadsteps::schemeStack(design);
    ASSERT_NE(pages, nullptr);
    for (int step = 0; step < 8 && !asked && system->getPath().isEmpty(); ++step) {
        const int before = pages->currentIndex();
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(pumpUntil("the next page, the question or the toolpath", [&] {
            return pages->currentIndex() != before || asked || !system->getPath().isEmpty();
        }));
    }
    ASSERT_TRUE(asked) << "no fit question: " << roadsteps::saidInBoxes(script);
    EXPECT_TRUE(said.contains(QLatin1String("Apply"))) << said.toStdString();
    ASSERT_TRUE(pumpUntil("the job made or refused", [&] {
        return !system->getPath().isEmpty() || script.boxes.size() > 1;
    })) << roadsteps::saidInBoxes(script);

    // One rule moved both: they keep their places to each other, and both
    // lie across the stock.
    const glm::vec3 now = centreOf(*image) - centreOf(*drawing);
    EXPECT_NEAR(now.x, apart.x, 0.01f);
    EXPECT_NEAR(now.y, apart.y, 0.01f);
    EXPECT_GE(ProjectManager::getInstance().getProjectInfo().stStockInfo.length, 130.0 - 0.01);
    byhand::saveGrab(window, QStringLiteral("laser-one-placement-applied"));
}

} // namespace
