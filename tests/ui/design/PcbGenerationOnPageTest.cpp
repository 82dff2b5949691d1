// The board generation on the Design page's Generate Path, its strategy
// over the real PCB toolpath generation: a run that fails (a generator or
// the commit) leaves both machining sides' former operations and their
// toolpaths, past the page's orphan-toolpath sweep, and none of its own;
// a run that succeeds replaces them. With the board strategy itself, a
// failed operation opens its side's strategy page with its card marked.
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Graphics.h"
#include "model/Pocket2DPath.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBStrategy.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/MeshType.h"
#include "schemes/core/SchemeStrategy.h"
#include "tests/recommend/strategies/StrategyLibrary.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "workspace/WorkspaceScenePort.h"

#include <QFrame>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace machiningpage {
namespace {

using Side = PCBExecutionSide;

// The board strategy's hooks, as the board scheme drives the generation.
class BoardRunStrategy : public SchemeStrategy
{
public:
    BoardRunStrategy(SchemeType type, bool refuseCommit)
        : SchemeStrategy(type), refuseCommit(refuseCommit)
    {
    }
    bool prepareToolpathGeneration(ISchemeContext*, SchemeScenePort* scene) override
    {
        runScene = scene;
        return generation.prepare(scene, nullptr);
    }
    QList<Paths*> convertSchemeToPaths(ISchemeContext*) override
    {
        return generation.createPaths(runScene ? runScene->currentScene() : nullptr, nullptr);
    }
    bool managesCoordinatePathStorage() const override { return true; }
    bool activateToolpathGenerationContext(Paths* path, SchemeScenePort* scene) override
    {
        return generation.activateForPath(path, scene, nullptr);
    }
    bool commitToolpathGeneration(QList<Paths*>& paths, SchemeScenePort* scene) override
    {
        return !refuseCommit && generation.commitPaths(paths, scene, nullptr);
    }
    void restoreToolpathGenerationContext(ISchemeContext*, SchemeScenePort* scene) override
    {
        generation.restoreBeforeGenerationCoordinate(scene);
    }

private:
    PCBToolpathGeneration generation;
    SchemeScenePort* runScene = nullptr;
    bool refuseCommit;
};

std::vector<glm::vec3> square(float x0, float y0, float x1, float y1)
{
    const std::vector<glm::vec2> c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.emplace_back(c[i], 0.0f);
        out.emplace_back(c[(i + 1) % c.size()], 0.0f);
    }
    return out;
}

class PcbGenerationOnPage : public MachiningPageTest
{
protected:
    void SetUp() override
    {
        MachiningPageTest::SetUp();
        PCBOutlineSelectionTables::reset();
        // The Design page generates from the last page of a scheme it
        // runs through; the board wizard's own pages are not needed here.
        project().emSchemeType = SchemeType::CNC2D;
        project().bCurSchemeWidget = true;
        SchemeInfoPCB& pcb = project().SchemeInfoPCB;
        pcb.boardMode = PCBBoardMode::DoubleSided;
        pcb.bottomFace.manualMirrorApplied = true;
        // Its flute reaches through the page fixture's 20 mm stock, which the
        // outline is cut through.
        library.official({strategytest::group(
            "g", "Corn Bits", "", {strategytest::cutter("f10", 1, 1.0, 3.175, {}, 25.0)})});
        bottom = PCBSourceService::ensureMachiningCoordinate(project(), Side::Bottom,
                                                             WorkspaceScenePort(facade).context());
        ASSERT_NE(bottom, nullptr);
        layer("outline", PCBLayerType::Outline, Side::Top, square(0, 0, 50, 40));
        layer("top-copper", PCBLayerType::Copper, Side::Top, square(10, 10, 12, 12));
        // Inside the outline where the Bottom's coordinate carries it
        // (X 20-22, Y 20-22 of the outline's frame): copper wholly past
        // the outline is refused.
        layer("bottom-copper", PCBLayerType::Copper, Side::Bottom, square(28, 70, 30, 72));
        for (Side side : {Side::Top, Side::Bottom}) {
            PCBLayerStrategyInfo copper;
            copper.layerType = PCBLayerType::Copper;
            copper.executionSide = side;
            copper.machiningEnabled = true;
            copper.sourceIds = QStringList{side == Side::Top ? "top-copper" : "bottom-copper"};
            copper.parameters["copperToolIds"] = QJsonArray{"f10"};
            pcb.layerStrategies.append(copper);
        }
        formerTop = former(system);
        formerBottom = former(bottom);
        work->paths->script.previews = 1;
        previousMaker = SchemeStrategyFactory::setMaker([this](SchemeType type) -> SchemeStrategy* {
            if (boardWizard)
                return new PCBStrategy(projectRecord());
            return new BoardRunStrategy(type, refuseCommit);
        });

        page->addSchemeWidget(new QWidget(), false);
        if (boardWizard)
            for (Side side : {Side::Top, Side::Bottom}) {
                auto* strategyPage = new PCBStrategyWidget(projectRecord(), page->pageScene());
                strategyPage->setContext(pcb.boardMode, side);
                page->addSchemeWidget(strategyPage, false);
                strategyPage->refreshFromProject();
                (side == Side::Top ? topPage : bottomPage) = strategyPage;
            }
        SchemeStepConfig config;
        config.schemeType = SchemeType::Custom3D;
        config.pathType = PathType::Contour2D;
        auto* step = new SchemeStepWidget(config, facade);
        step->findChild<QPushButton*>("btnTxtAddPath")->click();
        page->addSchemeWidget(step, true);
        auto* pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
        pages->setCurrentIndex(pages->count() - 1);
    }
    void TearDown() override
    {
        SchemeStrategyFactory::setMaker(previousMaker);
        PCBOutlineSelectionTables::reset();
        MachiningPageTest::TearDown();
    }

    void layer(const QString& id, PCBLayerType type, Side side,
               const std::vector<glm::vec3>& points)
    {
        Coordinates* target = side == Side::Bottom ? bottom : system;
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        scene()->getCoordinateById(target->getUuid())->add(mesh);
        auto* graphics = new Graphics();
        graphics->setId(nextId++);
        graphics->setName(id);
        graphics->setType(static_cast<GraphicsType>(2));
        graphics->setMeshesUuidList({mesh->uuid});
        target->setGraphics(target->getGraphics() << graphics);
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = type;
        record.sourceSide = side == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        record.executionSide = side;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = graphics->getId();
        project().SchemeInfoPCB.sources.append(record);
    }
    // An operation of the side with a toolpath of its own.
    Paths* former(Coordinates* target)
    {
        auto* path = new Pocket2DPath();
        path->setType(PathType::Pocket2D);
        path->setId(target == bottom ? "former-bottom" : "former-top");
        path->setMapGcodeMeshesUuid(bridgetest::addPreviews(scene(), 1));
        target->setPath({path});
        return path;
    }
    static std::string toolpathOf(const Paths* path)
    {
        return path->getMapGcodeMeshesUuid().begin()->second.front();
    }
    bool inScene(const std::string& id) { return scene()->getMeshById(id) != nullptr; }
    void pressGenerate() { page->findChild<QPushButton*>("btnTxtMainNext")->click(); }

    static QFrame* copperCard(PCBStrategyWidget* strategyPage)
    {
        for (QFrame* card : strategyPage->findChildren<QFrame*>("strategyCard"))
            if (card->property("pcbLayerType").toInt() == static_cast<int>(PCBLayerType::Copper))
                return card;
        return nullptr;
    }
    static bool marked(PCBStrategyWidget* strategyPage)
    {
        QFrame* card = copperCard(strategyPage);
        return card && card->property("generationError").toBool();
    }

    strategytest::ArrangedLibrary library;
    SchemeStrategyFactory::Maker previousMaker;
    Coordinates* bottom = nullptr; // owned by the project
    Paths* formerTop = nullptr;
    Paths* formerBottom = nullptr;
    // The two sides' strategy pages (owned by the page's stack).
    QPointer<PCBStrategyWidget> topPage;
    QPointer<PCBStrategyWidget> bottomPage;
    bool refuseCommit = false;
    // The run goes through the board strategy, with both sides' strategy
    // pages in the stack before the generating one.
    bool boardWizard = false;
    int nextId = 70;
};

class PcbGenerationOnPageWizard : public PcbGenerationOnPage
{
protected:
    void SetUp() override
    {
        boardWizard = true;
        PcbGenerationOnPage::SetUp();
    }
};

} // namespace

TEST_F(PcbGenerationOnPage, AFailedRunKeepsBothSidesFormerOperationsAndTheirToolpaths)
{
    const struct
    {
        const char* name;
        int generatorCode;
        bool refuseCommit;
    } cases[] = {{"failing generator", -3, false}, {"refused commit", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string topToolpath = toolpathOf(formerTop);
        const std::string bottomToolpath = toolpathOf(formerBottom);
        work->paths->script.code = c.generatorCode;
        refuseCommit = c.refuseCommit;
        pressGenerate();

        ASSERT_FALSE(boxes->boxes.empty());
        EXPECT_EQ(system->getPath(), QList<Paths*>{formerTop});
        EXPECT_EQ(bottom->getPath(), QList<Paths*>{formerBottom});
        EXPECT_TRUE(inScene(topToolpath));
        EXPECT_TRUE(inScene(bottomToolpath));
        EXPECT_TRUE(scene()->getMeshById(topToolpath)->visibility());
        EXPECT_EQ(project().emCurMachiningAngle, 0);
        EXPECT_EQ(project().emSchemeType, SchemeType::CNC2D);
    }
}

TEST_F(PcbGenerationOnPage, ASuccessfulRunReplacesBothSidesFormerOperations)
{
    const std::string topToolpath = toolpathOf(formerTop);
    const std::string bottomToolpath = toolpathOf(formerBottom);
    pressGenerate();

    ASSERT_EQ(system->getPath().size(), 1) << shownTexts().join('\n').toStdString();
    ASSERT_EQ(bottom->getPath().size(), 1);
    EXPECT_EQ(system->getPath().first()->getPathName(), "[T1] STEP1_Copper")
        << shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bottom->getPath().first()->getPathName(), "[T1] STEP2_Copper");
    EXPECT_FALSE(inScene(topToolpath));
    EXPECT_FALSE(inScene(bottomToolpath));
    EXPECT_EQ(project().emCurMachiningAngle, 0);
}

TEST_F(PcbGenerationOnPageWizard, AFailedCopperOperationOpensTheTopPageWithItsCardMarked)
{
    ASSERT_NE(copperCard(topPage), nullptr);
    ASSERT_NE(copperCard(bottomPage), nullptr);
    auto* pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
    QWidget* generating = pages->currentWidget();
    // The Top copper operation is the run's first, so it is the one that fails.
    work->paths->script.code = -3;
    pressGenerate();

    ASSERT_FALSE(boxes->boxes.empty());
    EXPECT_EQ(pages->currentWidget(), topPage);
    EXPECT_TRUE(marked(topPage));
    EXPECT_FALSE(marked(bottomPage));
    EXPECT_EQ(system->getPath(), QList<Paths*>{formerTop});
    EXPECT_EQ(bottom->getPath(), QList<Paths*>{formerBottom});

    // The next run starts without the former run's mark.
    pages->setCurrentWidget(generating);
    work->paths->script.code = 0;
    pressGenerate();
    ASSERT_TRUE(topPage);
    EXPECT_FALSE(marked(topPage));
    ASSERT_EQ(system->getPath().size(), 1) << shownTexts().join('\n').toStdString();
    EXPECT_EQ(system->getPath().first()->getPathName(), "[T1] STEP1_Copper");
    // The real pages also give the board its outline cut, last on the Bottom.
    ASSERT_FALSE(bottom->getPath().isEmpty());
    EXPECT_EQ(bottom->getPath().first()->getPathName(), "[T1] STEP2_Copper");
}

} // namespace machiningpage
