// A 2D vector scheme generated on the real Design page over the workspace
// its own 3D view makes, as in the program, with the real path generator
// (the machine-limits gate asks for an open workspace, which a stand-in is
// not). No workspace of the test's own: the page's pulse fades render the
// page's children, which starts even a hidden view, whose workspace then
// takes the bound scene from the test's. A drawn plate whose inner outline
// is pocketed and whose outer one is cut free with tabs, each with its own
// flat end. Generate Path is pressed by mouse on the last scheme page after
// walking there with Next; a pocket cutter faster than the machine fails
// the run at its item and leaves nothing, a fitting one gives both
// operations with their toolpaths and tabs and turns the project custom.
#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The machine's feed limit, below the fast pocket cutter's feed.
constexpr double kMachineFeed = 3000.0;

Tool flatEnd(const QString& id, double diameter, double feed)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(QStringLiteral("Flat %1").arg(diameter));
    tool.setToolType(1);
    tool.setDiameter(diameter);
    tool.setStepDown(1.0);
    tool.setFeedrate(feed);
    tool.setPlungeFeedrate(300.0);
    // Longer than any cut here, the stock's full height included.
    tool.setFluteLength(25.0);
    return tool;
}

class SchemeGenerateRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        resetFacadeState();
        ProjectManager::getInstance().resetProjectInfo();
        page = std::make_unique<CutterPathDesignArea>(1.0f);
        boxes = std::make_unique<ModalScript>();
        schemePages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
        next = page->findChild<QPushButton*>("btnTxtMainNext");
        ASSERT_TRUE(schemePages && next);
        page->resize(1200, 800);
        page->show();
        ASSERT_TRUE(testwait::pumpUntil("the view's workspace",
                                        [&] { return page->mainWidget()->application(); }));
        workspace = page->mainWidget()->application();
    }

    void TearDown() override
    {
        // As the program ends: the project closed, its toolpaths with it.
        page->closeProject();
        boxes.reset();
        page.reset();
        workspace = nullptr;
        resetFacadeState();
        ProjectManager::getInstance().resetProjectInfo();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    Scene* scene() { return workspace->getScene(); }

    // A closed outline of the rectangle in the current work coordinate
    // system, listed in its first layer; the scene owns it.
    Mesh* drawRectangle(float x, float y, float width, float height)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        const glm::vec3 corners[] = {
            {x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
        for (int i = 0; i < 4; ++i) {
            geometry->position.data.push_back(corners[i]);
            geometry->position.data.push_back(corners[(i + 1) % 4]);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        mesh->kind = MeshType::Vector2D;
        scene()->addToCoordinate(mesh);
        mesh->updateBoundingBox();
        Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
        Graphics* layer = system->getGraphics().first();
        std::vector<std::string> ids = layer->getMeshesUuidList();
        ids.push_back(mesh->uuid);
        layer->setMeshesUuidList(ids);
        return mesh;
    }

    // Next by mouse until the last scheme page, then once more: Generate
    // Path.
    void generateFromWhereverItStands()
    {
        while (schemePages->currentIndex() < schemePages->count() - 1) {
            const int before = schemePages->currentIndex();
            QTest::mouseClick(next, Qt::LeftButton);
            ASSERT_EQ(schemePages->currentIndex(), before + 1) << "Next stayed on page " << before;
        }
        EXPECT_EQ(next->text(), "Generate Path");
        QTest::mouseClick(next, Qt::LeftButton);
    }

    std::set<std::string> sceneMeshIds()
    {
        std::set<std::string> ids;
        for (const auto& layer : scene()->layers)
            for (Mesh* root : layer.second)
                root->traverse([&ids](Mesh* mesh) { ids.insert(mesh->uuid); });
        return ids;
    }

    QTemporaryDir home;
    QByteArray previousHome;
    Application* workspace = nullptr; // the view's
    std::unique_ptr<CutterPathDesignArea> page;
    std::unique_ptr<ModalScript> boxes;
    QStackedWidget* schemePages = nullptr;
    QPushButton* next = nullptr;
};

TEST_F(SchemeGenerateRoad, APocketAndATabbedContourOnADrawnPlate)
{
    // A new 2D vector project, as the mode selector starts it: the setup
    // page, then the pocket, thread, drill and contour pages.
    page->sltSelectScheme(SchemeType::CNC2D, {});
    ASSERT_EQ(schemePages->count(), 5);
    ASSERT_EQ(schemePages->currentIndex(), 0);
    project().machine.maxFeedRate = kMachineFeed;

    Mesh* outer = drawRectangle(0, 0, 80, 60);
    Mesh* inner = drawRectangle(25, 20, 30, 20);

    // The pages' cards are filled by hand elsewhere; here their record.
    Pocket2DSchemeItemInfo pocket;
    pocket.lstTools = {flatEnd("{flat-3}", 3.0, 6000.0)};
    pocket.lstSelectMashID = {inner->uuid};
    pocket.nSelectObjCount = 1;
    pocket.startDepth = 0.0;
    pocket.endDepth = 2.0;
    Contour2DSchemeItemInfo contour;
    contour.lstTools = {flatEnd("{flat-6}", 6.0, 1500.0)};
    contour.lstSelectMashID = {outer->uuid};
    contour.nSelectObjCount = 1;
    contour.startDepth = 0.0;
    contour.endDepth = 4.0;
    contour.contourPosition = 0;
    contour.enableTab = true;
    project().SchemeInfo2DCNC.lstPocket2DScheme = {pocket};
    project().SchemeInfo2DCNC.lstContour2DScheme = {contour};
    for (int i = 1; i < schemePages->count(); ++i)
        qobject_cast<SchemeStepWidget*>(schemePages->widget(i))->updateUIFromPrj();

    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    const std::set<std::string> before = sceneMeshIds();

    // Too fast for the machine: the run fails at the pocket, shows why,
    // returns to its item and leaves nothing of itself.
    generateFromWhereverItStands();
    QStringList texts;
    for (const ModalSeam::BoxRecord& box : boxes->boxes)
        texts << box.text;
    // Leaving the setup page recommends again on the pocket and contour
    // cards, which have objects; the project names no material, and the
    // user is told. The run's failure box says why the pocket failed.
    EXPECT_EQ(texts,
              QStringList({"[2D Pocket-1] Workpiece material is not set. Please configure "
                           "material in project settings first.",
                           "[2D Contour-1] Workpiece material is not set. Please configure "
                           "material in project settings first.",
                           "Toolpath generation failed at item 1/2 (card \"2D Pocket-1\" of the "
                           "Create Pockets page).\nPlease check the "
                           "tool, selected objects, and parameters for this step, then try "
                           "again.\n\nFeed Rate 6000 mm/min exceeds the machine's limit of "
                           "3000 mm/min."}));
    auto* pocketPage = qobject_cast<SchemeStepWidget*>(schemePages->currentWidget());
    ASSERT_NE(pocketPage, nullptr);
    EXPECT_EQ(pocketPage->pagePathType(), PathType::Pocket2D);
    EXPECT_EQ(pocketPage->activeSchemeItem(), 0);
    EXPECT_TRUE(system->getPath().isEmpty());
    EXPECT_EQ(sceneMeshIds(), before);
    EXPECT_EQ(project().emSchemeType, SchemeType::CNC2D);
    EXPECT_TRUE(project().bCurSchemeWidget);

    // A cutter the machine can drive: both operations, numbered, generated.
    boxes->boxes.clear();
    project().SchemeInfo2DCNC.lstPocket2DScheme[0].lstTools = {flatEnd("{flat-3}", 3.0, 2000.0)};
    pocketPage->updateUIFromPrj();
    generateFromWhereverItStands();
    EXPECT_TRUE(boxes->boxes.empty()) << boxes->boxes.front().text.toStdString();
    const QList<Paths*> made = system->getPath();
    QStringList names;
    for (const Paths* path : made)
        names << path->getPathName();
    ASSERT_EQ(names, QStringList({"[T1]2D Pocket-1", "[T2]2D Contour-1"}));
    for (const Paths* path : made) {
        SCOPED_TRACE(path->getPathName().toStdString());
        EXPECT_EQ(path->getPathState(), PathState(1));
        const auto toolpaths = path->getMapGcodeMeshesUuid();
        ASSERT_FALSE(toolpaths.empty());
        for (const auto& entry : toolpaths) {
            ASSERT_FALSE(entry.second.empty());
            for (const std::string& id : entry.second) {
                const Mesh* mesh = scene()->getMeshById(id);
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(mesh->kind, MeshType::Toolpath);
            }
        }
    }
    // The contour holds the plate by its four tabs, each shown by a mesh
    // on the outline.
    const auto* cut = dynamic_cast<const Contour2DPath*>(made[1]);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getTab().getSupportTabs(), SupportTabs(1));
    const QList<support> tabs = cut->getSupportList();
    EXPECT_EQ(tabs.size(), 4);
    for (const support& tab : tabs) {
        const Mesh* marker = scene()->getMeshById(tab.idmesh);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->parent, outer);
    }
    EXPECT_EQ(project().emSchemeType, SchemeType::Custom3D);
    EXPECT_FALSE(project().bCurSchemeWidget);
    EXPECT_EQ(page->findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 2);
}

} // namespace
