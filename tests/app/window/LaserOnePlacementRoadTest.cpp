// A laser job of a picture and a drawing, its drawing reaching past the
// stock, by hand in the program's window: a laser project, a drawing longer
// than the default stock and a picture added through the left menu, each on
// its card, and Next until the road asks about the stock.
// - Apply takes the stock it proposes and moves the whole job by one rule:
//   the picture and the drawing keep their places to each other, and both
//   lie on the stock.
// - Recalculate on the operation list asks again for the drawing's
//   operation alone; its Apply moves the picture with the drawing too.
// - Yes makes the job as it lies; the export then asks again before it
//   writes a beam that burns beside the stock, and Cancel writes nothing.
// - The preview marks on the stock what the beam burns: the drawing's
//   line as well as the picture's rows.
#include "tests/app/window/FirstJobRoad.h"

#include "model/Coordinates.h"
#include "scene/MeshType.h"
#include "ui/design/ModelStockFit.h"
#include "workspace/Interaction.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStackedWidget>

#include <algorithm>
#include <vector>

namespace {

using testwait::pumpUntil;

glm::vec3 centreOf(const Mesh& mesh)
{
    const glm::AABB box = const_cast<Mesh&>(mesh).getWorldBounds();
    return (box.min + box.max) * 0.5f;
}

class LaserOnePlacement : public FirstJobRoad
{
protected:
    // The stock a new project takes is a size the material library offers
    // for the library's aluminium: a 100 x 100 x 20 block of its own id.
    void SetUp() override
    {
        FirstJobRoad::SetUp();
        library->run(QStringLiteral("INSERT INTO t_MaterialCategory (materialCategoryID, "
                                    "materialCategoryName, metalDuty) VALUES ('c', 'Metal', 0)"),
                     {});
        library->run(QStringLiteral("INSERT INTO t_MaterialSpecs (materialSpecsID, materialID, "
                                    "materialName, materialShape, length, width, height, "
                                    "diameter, g_ID) VALUES ('s-100', 'a1', 'Block 100', 'R', "
                                    "100, 100, 20, 0, 'g-100')"),
                     {});
        library->release();
    }

    // The MATERIAL line of a written job.
    static QString materialLine(const QString& job)
    {
        QFile file(job);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith(";@KSW|MATERIAL|"))
                return QString::fromUtf8(line);
        return QString();
    }

    // The laser project with a 130 x 40 drawing on the vector card and a
    // picture of its own on the image card.
    testing::AssertionResult pictureAndDrawingOnTheirCards()
    {
        if (!showProgramWindow(1280, 1000))
            return testing::AssertionFailure() << "no window";
        if (auto made = roadsteps::newSchemeProject(
                *window, QStringLiteral("Laser Engraving & Cutting"), design);
            !made)
            return made;
        script.answerFile({roadsteps::writeRectangleDxf(files.filePath("long.dxf"), 130, 40)});
        if (auto added = roadsteps::addAndPickDrawing(design, drawing); !added)
            return added;

        // A picture of its own, through the left menu's Add.
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 20; y < 60; ++y)
            for (int x = 20; x < 100; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        const QString png = files.filePath("picture.png");
        if (!picture.save(png))
            return testing::AssertionFailure() << "the picture not saved";
        script.answerFile({png});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "no Add";
        Scene& scene = *design.scene;
        system = ProjectManager::getInstance().getCurCoordinates();
        if (!system)
            return testing::AssertionFailure() << "no work system";
        if (!pumpUntil("the picture in the scene", [&] {
                for (const Graphics* layer : system->getGraphics())
                    for (const std::string& id : layer->getMeshesUuidList())
                        if (Mesh* root = scene.getMeshById(id))
                            root->traverse([&](Mesh* node) {
                                if (!image && node->kind == MeshType::Image)
                                    image = node;
                            });
                return image != nullptr;
            }))
            return testing::AssertionFailure() << roadsteps::saidInBoxes(script);
        script.boxes.clear();

        // The drawing on the vector card, the picture on the image card.
        for (const auto& [kind, mesh] :
             {std::pair{PathType::LaserVector, drawing}, std::pair{PathType::LaserImage, image}}) {
            if (auto shown = roadsteps::nextSchemePageUntil(design, kind); !shown)
                return shown;
            if (scene.selectedMeshes != std::vector<Mesh*>{mesh}) {
                const glm::vec3 at =
                    mesh == drawing ? roadsteps::lowerEdge(drawing) : centreOf(*image);
                if (!byhand::clickView(*design.view, at) ||
                    !pumpUntil("the mesh picked", [&, mesh = mesh] {
                        return scene.selectedMeshes == std::vector<Mesh*>{mesh};
                    }))
                    return testing::AssertionFailure() << "not picked";
            }
            QWidget* card = roadsteps::addSchemeCard<QWidget>(roadsteps::shownSchemePage(design));
            if (!card || !cardHolds(card, {mesh}))
                return testing::AssertionFailure() << "the card does not hold its mesh";
        }
        return testing::AssertionSuccess();
    }

    // Next until the fit question, answered `answer` once it is grabbed as
    // `grab`; then until the job is made or refused.
    testing::AssertionResult nextUntilAnswered(int answer, const QString& grab)
    {
        bool asked = false;
        script.act([&, answer, grab](QDialog& box, const ModalSeam::BoxRecord& record) {
            if (asked)
                return 0;
            asked = true;
            question = record.text;
            box.show();
            byhand::saveGrab(&box, grab);
            return answer;
        });
        QStackedWidget* pages = roadsteps::schemeStack(design);
        if (!pages)
            return testing::AssertionFailure() << "no pages";
        for (int step = 0; step < 8 && !asked && system->getPath().isEmpty(); ++step) {
            const int before = pages->currentIndex();
            if (!byhand::click(design.page, QStringLiteral("btnTxtMainNext")) ||
                !pumpUntil("the next page, the question or the toolpath", [&] {
                    return pages->currentIndex() != before || asked || !system->getPath().isEmpty();
                }))
                return testing::AssertionFailure() << "Next went nowhere";
        }
        if (!asked)
            return testing::AssertionFailure()
                   << "no fit question: " << roadsteps::saidInBoxes(script);
        if (!pumpUntil("the job made or refused",
                       [&] { return !system->getPath().isEmpty() || script.boxes.size() > 1; }))
            return testing::AssertionFailure() << roadsteps::saidInBoxes(script);
        return testing::AssertionSuccess();
    }

    // The list's export: the preview question answered "Send Anyway", the
    // export dialog's Export clicked, and the next box (if any) handed to
    // `then`.
    testing::AssertionResult exportByHand(ModalScript::Step then)
    {
        if (!pumpUntil("the export button", [&] {
                QWidget* b = roadsteps::shownNamed(design.page, "btnTxtMainExportPath");
                return b && b->isEnabled();
            }))
            return testing::AssertionFailure() << "no export button";
        script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        });
        script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
        if (then)
            script.act(std::move(then));
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")))
            return testing::AssertionFailure() << "the export cannot be clicked";
        return testing::AssertionSuccess();
    }

    roadsteps::DesignPage design;
    Coordinates* system = nullptr;
    Mesh* drawing = nullptr;
    Mesh* image = nullptr;
    QString question;
};

TEST_F(LaserOnePlacement, ApplyMovesThePictureAndTheDrawingTogether)
{
    ASSERT_TRUE(pictureAndDrawingOnTheirCards());
    const glm::vec3 apart = centreOf(*image) - centreOf(*drawing);
    ASSERT_TRUE(nextUntilAnswered(QMessageBox::Apply, "laser-one-placement-question"));
    EXPECT_TRUE(question.contains(QLatin1String("Apply"))) << question.toStdString();

    // One rule moved both: they keep their places to each other, and both
    // lie across the stock.
    const glm::vec3 now = centreOf(*image) - centreOf(*drawing);
    EXPECT_NEAR(now.x, apart.x, 0.01f);
    EXPECT_NEAR(now.y, apart.y, 0.01f);
    EXPECT_GE(ProjectManager::getInstance().getProjectInfo().stStockInfo.length, 130.0 - 0.01);
    byhand::saveGrab(window, QStringLiteral("laser-one-placement-applied"));

    // The job names the stock as it now is: the material is the one
    // chosen, whatever its size; the size the library offered it in (its
    // id, a 100 mm block) is not this stock.
    const QString job = files.filePath("applied.nc");
    script.answerFile({job});
    ASSERT_TRUE(exportByHand({}));
    ASSERT_TRUE(pumpUntil("the job written", [&] { return QFile::exists(job); }))
        << roadsteps::saidInBoxes(script);
    EXPECT_EQ(materialLine(job),
              ";@KSW|MATERIAL|id=|name3=130 x 100 x 20 mm|name1=Metal|name2=Aluminium|uuid1=c");
}

TEST_F(LaserOnePlacement, RecalculateAppliesOnePlacementToTheWholeJob)
{
    ASSERT_TRUE(pictureAndDrawingOnTheirCards());
    const glm::vec3 apart = centreOf(*image) - centreOf(*drawing);
    ASSERT_TRUE(nextUntilAnswered(QMessageBox::Yes, "laser-recalculate-first-question"));
    ASSERT_FALSE(system->getPath().isEmpty()) << roadsteps::saidInBoxes(script);

    // Recalculate on the list: the drawing's operation asks again, Apply.
    const std::size_t before = script.boxes.size();
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Apply"));
    });
    ASSERT_TRUE(pumpUntil("the recalculation shown", [&] {
        QWidget* b = roadsteps::shownNamed(design.page, "btnTxtReCalcPath");
        return b && b->isEnabled();
    }));
    ASSERT_TRUE(byhand::click(roadsteps::shownNamed(design.page, "btnTxtReCalcPath")));
    ASSERT_TRUE(pumpUntil("the question answered", [&] { return script.boxes.size() > before; }))
        << roadsteps::saidInBoxes(script);
    EXPECT_TRUE(script.boxes[before].text.contains(QLatin1String("does not fit its stock")))
        << roadsteps::saidInBoxes(script);

    // The picture moved with the drawing, and both lie on the stock.
    const glm::vec3 now = centreOf(*image) - centreOf(*drawing);
    EXPECT_NEAR(now.x, apart.x, 0.01f);
    EXPECT_NEAR(now.y, apart.y, 0.01f);
    Interaction* facade = Interaction::getInstance();
    EXPECT_TRUE(
        ModelStockFit::outsideProjectStock(*facade, {drawing->uuid, image->uuid}).isEmpty());
}

TEST_F(LaserOnePlacement, TheExportAsksAgainBeforeItBurnsPastTheStock)
{
    ASSERT_TRUE(pictureAndDrawingOnTheirCards());
    ASSERT_TRUE(nextUntilAnswered(QMessageBox::Yes, "laser-burn-past-question"));
    ASSERT_FALSE(system->getPath().isEmpty()) << roadsteps::saidInBoxes(script);

    // Cancel: no file name asked, nothing written.
    const QString job = files.filePath("past.nc");
    std::size_t before = script.boxes.size();
    const std::size_t filesBefore = script.files.size();
    ASSERT_TRUE(exportByHand([](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.buttons, QStringList({"Export Anyway", "Cancel"}));
        box.show();
        byhand::saveGrab(&box, QStringLiteral("laser-burn-past-export"));
        return roadsteps::clickInBox(box, QStringLiteral("Cancel"));
    }));
    ASSERT_TRUE(pumpUntil("the question answered", [&] {
        return script.boxes.size() >= before + 3;
    })) << roadsteps::saidInBoxes(script);
    const QString asked = script.boxes[before + 2].text;
    EXPECT_TRUE(asked.startsWith("The laser burns past the stock in these toolpaths:"))
        << asked.toStdString();
    // The drawing's toolpath is named, with how far it burns beyond the
    // stock: as far as the fit question said the drawing reaches.
    const QRegularExpressionMatch reach =
        QRegularExpression(QStringLiteral("reaches ([0-9.]+) mm beyond its sides")).match(question);
    ASSERT_TRUE(reach.hasMatch()) << question.toStdString();
    const QList<Paths*> made = system->getPath();
    const auto vector = std::find_if(made.begin(), made.end(), [](const Paths* path) {
        return path->getType() == PathType::LaserVector;
    });
    ASSERT_NE(vector, made.end());
    EXPECT_TRUE(asked.contains((*vector)->getPathName() + ": ")) << asked.toStdString();
    EXPECT_TRUE(asked.contains(reach.captured(1) + " mm beyond the stock's sides"))
        << asked.toStdString();
    EXPECT_EQ(script.files.size(), filesBefore);
    EXPECT_FALSE(QFile::exists(job));

    // "Export Anyway" goes on to the file, which is written.
    script.answerFile({job});
    ASSERT_TRUE(exportByHand([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Export Anyway"));
    }));
    ASSERT_TRUE(pumpUntil("the job written", [&] { return QFile::exists(job); }))
        << roadsteps::saidInBoxes(script);
    EXPECT_GT(QFile(job).size(), 0);
    // The stock is still the size the library offered: named by its id.
    EXPECT_EQ(materialLine(job),
              ";@KSW|MATERIAL|id=g-100|name3=Block 100|name1=Metal|name2=Aluminium|uuid1=c");
}

// Whether the view shows a burn's dark mark within two pixels of `at`.
bool markedNear(const QImage& frame, const QPoint& at)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!frame.rect().contains(p))
                continue;
            const QColor c = frame.pixelColor(p);
            if (c.red() + c.green() + c.blue() < 200)
                return true;
        }
    return false;
}

TEST_F(LaserOnePlacement, ThePreviewBurnsTheDrawingAsItBurnsThePicture)
{
    ASSERT_TRUE(pictureAndDrawingOnTheirCards());
    ASSERT_TRUE(nextUntilAnswered(QMessageBox::Yes, "laser-preview-question"));
    ASSERT_FALSE(system->getPath().isEmpty()) << roadsteps::saidInBoxes(script);
    ASSERT_TRUE(pumpUntil("the preview button", [&] {
        QWidget* b = roadsteps::shownNamed(design.page, QStringLiteral("btnTxtMainPrevierPath"));
        return b && b->isEnabled();
    }));
    script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainPrevierPath")));
    QWidget* slider = nullptr;
    ASSERT_TRUE(pumpUntil("the preview's playback bar", [&] {
        slider = roadsteps::shownNamed(design.page, "sliderPreview");
        return slider && byhand::onScreen(roadsteps::shownNamed(design.page, "previewPlaybackWgt"));
    }));

    // Points of the drawing's line that lie on the stock: on its far edge,
    // a quarter and a half of the way along (the drawing starts on the
    // stock and reaches past its right side).
    const glm::AABB outline = drawing->getWorldBounds();
    const glm::AABB stock = Interaction::getInstance()->getStockAABBInCoord();
    ASSERT_LT(outline.max.y, stock.max.y - 5.0f) << "the drawing's far edge lies on the stock";
    std::vector<QPoint> onStock;
    for (const float along : {0.25f, 0.5f}) {
        const float x = outline.min.x + along * (outline.max.x - outline.min.x);
        ASSERT_LT(x, stock.max.x - 5.0f);
        onStock.push_back(byhand::viewPixel(*design.view, {x, outline.max.y, 0.0f}));
    }
    ASSERT_TRUE(byhand::framesPainted(*design.view, 4));
    const QImage unburnt = design.view->grabFramebuffer();
    byhand::saveGrab(window, QStringLiteral("laser-preview-start"));
    for (const QPoint& at : onStock)
        EXPECT_FALSE(markedNear(unburnt, at)) << "marked before the beam got there";

    // The slider dragged to its end: the whole job burnt.
    const int y = slider->height() / 2;
    ASSERT_TRUE(
        byhand::dragOnView(slider, QPoint(4, y), QPoint(slider->width() + 20, y), Qt::LeftButton));
    QImage burnt;
    EXPECT_TRUE(pumpUntil("the drawing's burn marked on the stock", [&] {
        if (!byhand::framesPainted(*design.view, 1))
            return false;
        burnt = design.view->grabFramebuffer();
        return std::all_of(onStock.begin(), onStock.end(),
                           [&](const QPoint& at) { return markedNear(burnt, at); });
    }));
    // And the picture's rows where it is black.
    EXPECT_TRUE(markedNear(burnt, byhand::viewPixel(*design.view, centreOf(*image))));
    byhand::saveGrab(window, QStringLiteral("laser-preview-end"));
}

} // namespace
