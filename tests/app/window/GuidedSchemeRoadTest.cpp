// A guided 2D vector scheme by hand in the program's window, with the
// seeded library database: a DXF plate with an inner outline opened through
// the menu's Add; Next leads through the pocket, thread, drill and contour
// pages; a pocket card on the inner outline with a flat end picked in its
// selector; a contour card on the outer outline whose typed depths are
// refused by Generate Path, then deleted with its header's button; Ctrl+S
// writes the pocket's record, and Generate Path computes the pocket and
// turns the project custom. Only input events reach the widgets; boxes and file
// dialogs are answered by the modal seam. The window is grabbed at the
// refusal.
#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "project/ZipUtil.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/schemes/base/ToolListWgt.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "workspace/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

// The 80 x 60 plate with a 30 x 20 inner outline, in millimetres.
QString writePlateWithInnerOutline(const QString& path)
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n";
    const auto rectangle = [&](double x, double y, double w, double h) {
        text += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
        const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (const auto& c : corners)
            text += "10\n" + QByteArray::number(c[0]) + "\n20\n" + QByteArray::number(c[1]) + "\n";
    };
    rectangle(0, 0, 80, 60);
    rectangle(25, 20, 30, 20);
    text += "0\nENDSEC\n0\nEOF\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// The plate's two outlines in the scene, told apart by their width.
bool findOutlines(Scene& scene, Mesh*& outer, Mesh*& inner)
{
    outer = inner = nullptr;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return false;
    for (const Graphics* layer : system->getGraphics())
        for (const std::string& id : layer->getMeshesUuidList())
            if (Mesh* root = scene.getMeshById(id))
                root->traverse([&](Mesh* node) {
                    if (node->kind != MeshType::Vector2D || !node->geometry)
                        return;
                    const glm::AABB box = node->getWorldBounds();
                    const float width = box.max.x - box.min.x;
                    if (std::fabs(width - 80) < 0.5f)
                        outer = node;
                    else if (std::fabs(width - 30) < 0.5f)
                        inner = node;
                });
    return outer && inner;
}

class GuidedSchemeRoad : public FreshLibraryWindow
{
protected:
    // The window, a new 2D vector project and the plate opened through the
    // menu's Add, its two outlines found in the scene.
    testing::AssertionResult plateOpened(const QTemporaryDir& files, Mesh*& outer, Mesh*& inner)
    {
        if (!showProgramWindow(1280, 1000))
            return testing::AssertionFailure() << "no window";
        if (auto made =
                roadsteps::newSchemeProject(*window, QStringLiteral("2D Vector Machining"), design);
            !made)
            return made;
        script.answerFile({writePlateWithInnerOutline(files.filePath("plate.dxf"))});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "no Add";
        return pumpUntil("the plate's outlines",
                         [&] { return findOutlines(*design.scene, outer, inner); });
    }

    // Next, until the page of `kind` shows.
    testing::AssertionResult nextTo(PathType kind)
    {
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainNext")))
            return testing::AssertionFailure() << "no Next";
        return pumpUntil("the next page in order", [&] {
            SchemeStepWidget* shown = roadsteps::shownSchemePage(design);
            return shown && shown->matchesSchemePage(kind, false);
        });
    }

    // Generate Path pressed: no box shows and the one operation, the pocket,
    // is computed; it into `generated`.
    void generateOnePath(QWidget* next, const Paths*& generated)
    {
        const std::size_t said = script.boxes.size();
        ASSERT_TRUE(byhand::click(next));
        Coordinates* system = nullptr;
        ASSERT_TRUE(pumpUntil("the pocket generated", [&] {
            system = ProjectManager::getInstance().getCurCoordinates();
            return (system && system->getPath().size() == 1 &&
                    system->getPath().first()->getPathState() == PathState::Success) ||
                   script.boxes.size() > said;
        })) << boxTexts();
        ASSERT_EQ(script.boxes.size(), said) << boxTexts();
        generated = system->getPath().first();
    }

    // Add on the pocket page: 2D Pocket-1, active and choosing at once; the
    // inner outline picked in the view and the choice confirmed, until the
    // card holds a cutter.
    testing::AssertionResult pocketOn(Mesh* inner, Pocket2DSchemeItemWgt*& pocket)
    {
        pocket =
            roadsteps::addSchemeCard<Pocket2DSchemeItemWgt>(roadsteps::shownSchemePage(design));
        if (!pocket)
            return testing::AssertionFailure() << "no pocket card";
        if (pocket->header()->getTitle() != "2D Pocket-1" || !pocket->property("active").toBool())
            return testing::AssertionFailure()
                   << "the card " << pocket->header()->getTitle().toStdString();
        if (auto choosing = pumpUntil(
                "the pocket choosing",
                [&] { return pocket->chooser()->popup() && pocket->chooser()->popup()->isOpen(); });
            !choosing)
            return choosing;
        if (auto chosen = roadsteps::chooseInView(design, pocket, {inner}); !chosen)
            return chosen;
        return pumpUntil("the pocket's cutter",
                         [&] { return !pocket->getSchemeItemInfo().lstTools.isEmpty(); });
    }
};

TEST_F(GuidedSchemeRoad, APocketIsGeneratedAfterAContourWithBadDepthsIsRefusedAndDeleted)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    Mesh* outer = nullptr;
    Mesh* inner = nullptr;
    ASSERT_TRUE(plateOpened(files, outer, inner));
    QWidget* stock = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial"), "Metal"));
    ASSERT_TRUE(
        roadsteps::chooseOnBox(stock->findChild<QComboBox*>("cmbMaterial_2"), "Aluminium 6061"));

    // Next shows the pocket page, the first of pocket, thread, drill and
    // contour.
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    std::vector<PathType> order;
    for (int i = 0; i < stack->count(); ++i)
        if (auto* page = qobject_cast<SchemeStepWidget*>(stack->widget(i)))
            order.push_back(page->config().pathType);
    EXPECT_EQ(order, (std::vector<PathType>{PathType::Pocket2D, PathType::Thread2D,
                                            PathType::Drill2D, PathType::Contour2D}));
    ASSERT_TRUE(nextTo(PathType::Pocket2D));

    // Add: 2D Pocket-1 on the inner outline.
    Pocket2DSchemeItemWgt* pocket = nullptr;
    ASSERT_TRUE(pocketOn(inner, pocket)) << boxTexts();

    // A flat end picked in the card's selector.
    auto* list = pocket->findChild<ToolListWgt*>(QStringLiteral("widget_tool"));
    ASSERT_NE(list, nullptr);
    CutterCmbWgt* selector = list->getIndexCutter(0);
    ASSERT_NE(selector, nullptr);
    QString flatEnd;
    for (int i = 0; i < selector->count() && flatEnd.isEmpty(); ++i)
        if (selector->itemText(i).startsWith(QLatin1String("Flat End")))
            flatEnd = selector->itemText(i);
    ASSERT_FALSE(flatEnd.isEmpty()) << "no flat end offered";
    ASSERT_TRUE(roadsteps::chooseOnBox(selector, flatEnd));
    const Tool pocketTool = pocket->getSchemeItemInfo().lstTools.value(0);
    EXPECT_TRUE(pocketTool.getToolName().startsWith(QLatin1String("Flat End")));

    // On through the thread and drill pages to the contour page.
    for (PathType kind : {PathType::Thread2D, PathType::Drill2D, PathType::Contour2D})
        ASSERT_TRUE(nextTo(kind));
    SchemeStepWidget* contours = roadsteps::shownSchemePage(design);
    auto* contour = roadsteps::addSchemeCard<Contour2DSchemeItemWgt>(contours);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->header()->getTitle(), "2D Contour-1");
    ASSERT_TRUE(roadsteps::chooseInView(design, contour, {outer}));

    // Its depths typed: not through the stock, ending at 0 like its start.
    ASSERT_TRUE(byhand::click(contour, QStringLiteral("chkSwitch_enable_tcut")));
    ASSERT_TRUE(byhand::type(contour, QStringLiteral("lineEdit_end_depth"), QStringLiteral("0")));
    EXPECT_EQ(contour->getSchemeItemInfo().startDepth, 0.0);
    EXPECT_EQ(contour->getSchemeItemInfo().endDepth, 0.0);

    // Generate Path is refused at the contour.
    const std::size_t boxesBefore = script.boxes.size();
    QWidget* next = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(byhand::shownText(next), "Generate Path");
    ASSERT_TRUE(byhand::click(next));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() > boxesBefore; }));
    EXPECT_EQ(script.boxes.back().text,
              "2D Contour-1: Data error, start depth must be less than end depth.");
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->getPath().isEmpty());
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("guided-scheme-refusal")).isEmpty());

    // The card's delete button removes it, once its question is answered.
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(byhand::click(contour->header(), QStringLiteral("btnImgDelPath")));
    ASSERT_TRUE(
        pumpUntil("the contour card gone", [&] { return contours->schemeItems().isEmpty(); }));
    EXPECT_EQ(script.boxes.back().text,
              "This action cannot be undone. Are you sure you want to delete?");

    // Ctrl+S writes the pocket's record into the 2D scheme.
    const QString saved = files.filePath("plate.bwk");
    script.answerFile({saved});
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));
    QByteArray json;
    for (const QString& entry : ZipUtil::getFileList(saved)) {
        if (entry.endsWith(QLatin1String("tovrin.prj"))) {
            ASSERT_TRUE(ZipUtil::extractFile(saved, entry, json));
        }
    }
    const QJsonDocument document = QJsonDocument::fromJson(json);
    ASSERT_TRUE(document.isObject());
    const QJsonObject schemes =
        document.object().value("project").toObject().value("SchemeInfo").toObject();
    const QJsonArray pockets =
        schemes.value("SchemeInfo2DCNC").toObject().value("lstPocket2DScheme").toArray();
    ASSERT_EQ(pockets.size(), 1);
    const QJsonObject record = pockets.first().toObject();
    EXPECT_EQ(record.value("lstSelectMashID").toArray().first().toString().toStdString(),
              inner->uuid);

    // Generate Path: the pocket computed, the project custom.
    const Paths* generated = nullptr;
    ASSERT_NO_FATAL_FAILURE(generateOnePath(next, generated));
    EXPECT_EQ(generated->getType(), PathType::Pocket2D);
    EXPECT_EQ(generated->getPathName(), "[T1]2D Pocket-1");
    int toolpathMeshes = 0;
    for (const auto& [tool, ids] : generated->getMapGcodeMeshesUuid())
        for (const std::string& id : ids)
            toolpathMeshes += design.scene->getMeshById(id) != nullptr;
    EXPECT_GT(toolpathMeshes, 0);
    EXPECT_EQ(ProjectManager::getInstance().getProjectInfo().emSchemeType, SchemeType::Custom3D);
}

// A row added with "+" on the pocket card and left at "None": Generate Path
// makes the pocket with the card's one cutter, numbered T1, and the
// operation's card in the list reads "[T1]2D Pocket-1".
TEST_F(GuidedSchemeRoad, ARowLeftAtNoneTakesNoNumber)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    Mesh* outer = nullptr;
    Mesh* inner = nullptr;
    ASSERT_TRUE(plateOpened(files, outer, inner));
    ASSERT_TRUE(nextTo(PathType::Pocket2D));
    Pocket2DSchemeItemWgt* pocket = nullptr;
    ASSERT_TRUE(pocketOn(inner, pocket)) << boxTexts();
    const QString cutter = pocket->getSchemeItemInfo().lstTools.first().getToolName();
    ASSERT_FALSE(cutter.isEmpty());

    // "+" adds a row, left at None.
    auto* list = pocket->findChild<ToolListWgt*>(QStringLiteral("widget_tool"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(byhand::click(list, QStringLiteral("btnAddKnifeTool")));
    ASSERT_TRUE(pumpUntil("the second row", [&] { return list->getCutterCount() == 2; }));
    CutterCmbWgt* added = list->getIndexCutter(1);
    ASSERT_NE(added, nullptr);
    ASSERT_TRUE(pumpUntil("the row shown", [&] { return byhand::onScreen(added); }));
    EXPECT_EQ(added->currentText(), QStringLiteral("None"));

    // On to the last page and Generate Path.
    for (PathType kind : {PathType::Thread2D, PathType::Drill2D, PathType::Contour2D})
        ASSERT_TRUE(nextTo(kind));
    QWidget* next = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(byhand::shownText(next), "Generate Path");
    const Paths* generated = nullptr;
    ASSERT_NO_FATAL_FAILURE(generateOnePath(next, generated));
    ASSERT_EQ(generated->getTools().size(), 1);
    EXPECT_EQ(generated->getTools().first()->getToolName(), cutter);
    EXPECT_EQ(generated->getTools().first()->getToolNumber(), 1);
    auto* operations = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(operations, nullptr);
    QLineEdit* title = nullptr;
    ASSERT_TRUE(pumpUntil("the pocket's card", [&] {
        KnifePathDragWdg* card = operations->cardOf(generated->getId());
        title =
            card ? card->findChild<QLineEdit*>(QStringLiteral("lineEdt_knifeWorkTitle")) : nullptr;
        return title && byhand::onScreen(card);
    }));
    EXPECT_EQ(title->text(), QStringLiteral("[T1]2D Pocket-1"));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("guided-row-at-none")).isEmpty());
}

} // namespace
