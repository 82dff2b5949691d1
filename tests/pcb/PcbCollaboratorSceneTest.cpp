// The board's builders, analyses, source and outline services and the
// scheme conversion table, each made over a bare scene and a port of the
// test's own with no workspace bound: what they read and change is what
// they are handed, and a second scene beside it stays untouched. The
// source services are handed their project record the same way: a record
// of the test's own is the one they read, change and mark changed, the
// registration pins and derived layers included.

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilder.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "schemes/core/SchemeConversionServices.h"
#include "tests/recommend/strategies/StrategyLibrary.h"
#include "workspace/commands/WorkspaceServices.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Points = std::vector<glm::vec3>;

Points box(float x0, float y0, float x1, float y1, float z = 0.0f)
{
    const std::vector<glm::vec2> c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Points out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.emplace_back(c[i], z);
        out.emplace_back(c[(i + 1) % c.size()], z);
    }
    return out;
}

// The workspace as the services ask for it, answered over one bare scene:
// the selection is the scene's, a deleted layer's meshes leave it, and
// every call the services make is counted.
class BarePort final : public PcbSceneContext
{
public:
    explicit BarePort(Scene& scene) : scene(scene) {}

    Scene* currentScene() const override { return &scene; }
    Camera* currentCamera() const override { return nullptr; }
    std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids) override
    {
        std::vector<Mesh*> found;
        for (const std::string& uuid : uuids)
            if (Mesh* mesh = scene.getMeshById(uuid))
                found.push_back(mesh);
        return found;
    }
    std::vector<Mesh*> selectedSceneMeshes() override { return scene.selectedMeshes; }
    void selectLayer(Graphics* layer) override
    {
        ++layersSelected;
        std::vector<Mesh*> picked = scene.selectedMeshes;
        for (Mesh* mesh : meshesWithIds(layer->getMeshesUuidList()))
            picked.push_back(mesh);
        scene.selectMeshes(picked, true);
    }
    void clearSelection() override { scene.unselectMeshes(); }
    void importFile(const QString&) override {}
    std::string importError() const override { return {}; }
    void deleteLayer(Graphics* layer) override
    {
        ++layersDeleted;
        for (Mesh* mesh : meshesWithIds(layer->getMeshesUuidList()))
            scene.remove(mesh);
    }
    void colourLayer(Graphics*, float, float, float) override {}
    void deleteToolpathMeshes(Paths*) override {}
    void showToolpath(const std::string&, bool, int) override {}
    std::string addNamedCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                         const glm::vec3& b, const std::string& name) override
    {
        return scene.addCoordinate(origin, a, b, name);
    }
    void activateCoordinateSystem(const std::string& uuid) override
    {
        scene.activateCoordinate(uuid);
    }

    int layersSelected = 0;
    int layersDeleted = 0;

private:
    Scene& scene;
};

class CollaboratorTakesWhatItUses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(WorkspaceServices::isBound());
        PCBOutlineSelectionTables::reset();
        projects.resetProjectInfo();
        ProjectInfo& project = projects.getProjectInfo();
        project.emSchemeType = SchemeType::PCB;
        project.emCurMachiningAngle = 0;
        project.stStockInfo.height = 1.6;
        project.SchemeInfoPCB.boardMode = PCBBoardMode::SingleTop;
        top = new Coordinates();
        top->setId(0);
        top->setName("TOP");
        project.lstCoordinate.insert(0, top);
        // Each scene has a Top frame of its own; the project's is the first's.
        for (Scene* each : {&other, &scene}) {
            const std::string axis = each->addCoordinate(
                glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), "TOP");
            each->activateCoordinate(axis);
            top->setUuid(axis);
        }
        Tool engraver = strategytest::cutter("mask-bit", 1, 1.0, 3.175);
        engraver.setToolNumber(3);
        library.official({strategytest::group("g-mask", "Solder Mask Remover", "", {engraver})});
    }
    void TearDown() override
    {
        EXPECT_FALSE(WorkspaceServices::isBound());
        PCBOutlineSelectionTables::reset();
        projects.resetProjectInfo();
    }

    // The open project, as the services are handed it.
    ProjectRecord projectRecord() { return openProjectRecord(projects); }
    ProjectInfo& project() { return projectRecord().info(); }
    SchemeInfoPCB& pcb() { return project().SchemeInfoPCB; }

    // One layer of line meshes in `into`, a Graphics of the Top system and a
    // source of the board that names it.
    QStringList layer(Scene& into, const QString& id, PCBLayerType type,
                      const std::vector<Points>& meshes)
    {
        auto* graphics = new Graphics();
        graphics->setId(nextId++);
        graphics->setName(id);
        graphics->setType(static_cast<GraphicsType>(2));
        std::vector<std::string> uuids;
        QStringList ids;
        for (const Points& points : meshes) {
            auto* geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
            geometry->position.data = points;
            auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
            into.add("pcb", mesh);
            uuids.push_back(mesh->uuid);
            ids.append(QString::fromStdString(mesh->uuid));
        }
        graphics->setMeshesUuidList(uuids);
        QList<Graphics*> layers = top->getGraphics();
        layers.append(graphics);
        top->setGraphics(layers);
        PCBSourceRecord record;
        record.sourceId = id;
        record.originalFileName = id + ".gbr";
        record.displayName = record.originalFileName;
        record.layerType = type;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = Side::Top;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = graphics->getId();
        record.objectReference.meshUuids = ids;
        pcb().sources.append(record);
        return ids;
    }
    // A 30 x 20 board: its outline (unless left out), one copper pad and
    // one mask opening.
    void smallBoard(bool withOutline = true)
    {
        if (withOutline)
            layer(scene, "outline", PCBLayerType::Outline, {box(0, 0, 30, 20)});
        layer(scene, "copper", PCBLayerType::Copper, {box(10, 8, 14, 12)});
        maskIds = layer(scene, "mask", PCBLayerType::Soldermask, {box(11, 9, 13, 11)});
    }
    PCBLayerStrategyInfo& process(PCBLayerType type, const QStringList& sources,
                                  const QString& toolId)
    {
        PCBLayerStrategyInfo info;
        info.strategyId = QStringLiteral("p%1").arg(pcb().layerStrategies.size());
        info.layerType = type;
        info.executionSide = Side::Top;
        info.machiningEnabled = true;
        info.sourceIds = sources;
        info.toolId = toolId;
        pcb().layerStrategies.append(info);
        return pcb().layerStrategies.last();
    }

    // The open project, the one the services must leave alone when they
    // are handed another.
    ProjectManager& projects = ProjectManager::getInstance();
    Scene scene;
    Scene other;
    BarePort port{scene};
    Coordinates* top = nullptr;
    QStringList maskIds;
    strategytest::ArrangedLibrary library;
    int nextId = 30;
};

} // namespace

TEST_F(CollaboratorTakesWhatItUses, TheCopperAnalysesReadTheSceneTheyAreHanded)
{
    smallBoard();
    const PCBCopperClearanceAnalysis found =
        PCBToolpathGeneration::analyzeCopperClearance(&scene, project(), Side::Top, 1.0, 0.0);
    ASSERT_TRUE(found.ok) << found.error.toStdString();
    EXPECT_EQ(found.copperContourCount, 1);
    EXPECT_EQ(found.outlineContourCount, 1);

    // The same board read in a scene that holds none of its meshes, or in
    // none at all: the analysis says so instead of reading another.
    const PCBCopperClearanceAnalysis elsewhere =
        PCBToolpathGeneration::analyzeCopperClearance(&other, project(), Side::Top, 1.0, 0.0);
    EXPECT_FALSE(elsewhere.ok);
    EXPECT_TRUE(elsewhere.error.startsWith("No valid Top copper")) << elsewhere.error.toStdString();
    EXPECT_FALSE(
        PCBToolpathGeneration::analyzeCopperClearance(nullptr, project(), Side::Top, 1.0, 0.0).ok);
}

TEST_F(CollaboratorTakesWhatItUses, TheMaskBuilderPocketsTheMeshesOfItsScene)
{
    smallBoard();
    process(PCBLayerType::Soldermask, {"mask"}, "mask-bit");
    int counter = 1;
    QHash<const Paths*, PCBExecutionSide> sides;
    QString error;
    const QList<Paths*> made =
        PCBSoldermaskToolpathBuilder::createPaths(&scene, project(), counter, &sides, &error);
    ASSERT_EQ(made.size(), 1) << error.toStdString();
    std::vector<std::string> expected;
    for (const QString& id : maskIds)
        expected.push_back(id.toStdString());
    EXPECT_EQ(made.front()->getSelectedMeshesUuid(), expected);
    EXPECT_EQ(sides.value(made.front()), Side::Top);
    qDeleteAll(made);

    // Handed a scene without the board, the builder finds no geometry.
    counter = 1;
    EXPECT_TRUE(
        PCBSoldermaskToolpathBuilder::createPaths(&other, project(), counter, &sides, &error)
            .isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(counter, 1);
}

TEST_F(CollaboratorTakesWhatItUses, TheSourceServicesWorkThroughTheirPort)
{
    smallBoard();
    PCBSourceService::selectSourceGraphics(project(), "copper", &port);
    EXPECT_EQ(port.layersSelected, 1);
    ASSERT_EQ(scene.selectedMeshes.size(), 1u);

    const std::string copperMesh = pcb().sources[1].objectReference.meshUuids[0].toStdString();
    ASSERT_NE(scene.getMeshById(copperMesh), nullptr);
    EXPECT_TRUE(PCBSourceService::deleteSource(projectRecord(), "copper", &port));
    EXPECT_EQ(port.layersDeleted, 1);
    EXPECT_EQ(scene.getMeshById(copperMesh), nullptr);
    EXPECT_EQ(pcb().sources.size(), 2);
    EXPECT_TRUE(other.selectedMeshes.empty());
}

TEST_F(CollaboratorTakesWhatItUses, TheSourceServicesWorkOnTheProjectRecordTheyAreHanded)
{
    smallBoard();
    projects.setIsProjectChanged(false);
    // A record of the test's own beside the open project: a copy of the
    // board, whose changed marks are counted here.
    ProjectInfo own(project());
    int marks = 0;
    const ProjectRecord handed(own, [&marks] { ++marks; });
    // The open project forgets its copper; the handed record still has it.
    pcb().sources.removeAt(1);
    PCBSourceService::selectSourceGraphics(own, "copper", &port);
    EXPECT_EQ(port.layersSelected, 1);
    ASSERT_EQ(scene.selectedMeshes.size(), 1u);

    // Deleting from the handed record leaves the open project's sources
    // and its changed mark alone.
    EXPECT_TRUE(PCBSourceService::deleteSource(handed, "mask", &port));
    EXPECT_EQ(port.layersDeleted, 1);
    EXPECT_EQ(marks, 1);
    ASSERT_EQ(own.SchemeInfoPCB.sources.size(), 2);
    EXPECT_EQ(own.SchemeInfoPCB.sources[1].sourceId, "copper");
    ASSERT_EQ(pcb().sources.size(), 2);
    EXPECT_EQ(pcb().sources[1].sourceId, "mask");
    EXPECT_FALSE(projects.getIsProjectChanged());
    // The open project's own deletion marks it.
    EXPECT_FALSE(PCBSourceService::deleteSource(projectRecord(), "copper", &port));
    EXPECT_TRUE(PCBSourceService::deleteSource(projectRecord(), "outline", &port));
    EXPECT_TRUE(projects.getIsProjectChanged());
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(own.SchemeInfoPCB.sources.size(), 2);
}

TEST_F(CollaboratorTakesWhatItUses, TheRegistrationPinsLiveInTheProjectRecordTheyAreHanded)
{
    // A record of the test's own, its Top frame the scene's, whose pins
    // are laid out; the open project beside it has none.
    ProjectInfo own(project());
    PCBRegistrationPinState& pins = own.SchemeInfoPCB.registrationPins;
    pins.enabled = true;
    pins.diameterMm = 3.0;
    pins.executionSide = Side::Top;
    pins.strLayoutMode = "HorizontalStockMirror";
    for (const double x : {-45.0, 45.0}) {
        PCBPointInfo point;
        point.pointId = x < 0.0 ? "left" : "right";
        point.x = x;
        point.y = 10.0;
        pins.positions.append(point);
    }
    projects.setIsProjectChanged(false);
    int marks = 0;
    const ProjectRecord handed(own, [&marks] { ++marks; });
    using Layer = PCBSourceService::DerivedLayer;

    // Made editable in the handed record: its layer, its mark.
    ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(handed, &scene));
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(PCBSourceService::hasEditableRegistrationPins(own));
    EXPECT_FALSE(PCBSourceService::hasEditableRegistrationPins(project()));
    Graphics* layer = PCBSourceService::derivedLayer(own, Layer::RegistrationPins);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(own.lstCoordinate.value(0)->getGraphics().contains(layer));
    EXPECT_EQ(PCBSourceService::derivedLayer(project(), Layer::RegistrationPins), nullptr);
    EXPECT_TRUE(top->getGraphics().isEmpty());
    Mesh* group = PCBSourceService::editableRegistrationPinGroup(own, &scene);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(PCBSourceService::editableRegistrationPinGroup(own, &other), nullptr);

    // A pin moved in the scene is read back into the handed record alone.
    PCBSourceService::synchronizeEditableRegistrationPins(handed, &scene);
    const int settled = marks;
    group->children.elements()[1]->setTransform(
        glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f)), true);
    EXPECT_TRUE(PCBSourceService::synchronizeEditableRegistrationPins(handed, &scene));
    EXPECT_EQ(marks, settled + 1);
    ASSERT_EQ(pins.positions.size(), 2);
    EXPECT_NEAR(pins.positions[1].x, 50.0, 1e-4);
    EXPECT_FALSE(PCBSourceService::synchronizeEditableRegistrationPins(projectRecord(), &scene));

    // Back to the parameters: the handed record loses its layer; the
    // mark is left to the caller.
    PCBSourceService::resetRegistrationPinsToParameters(own, &scene);
    EXPECT_FALSE(PCBSourceService::hasEditableRegistrationPins(own));
    EXPECT_EQ(PCBSourceService::derivedLayer(own, Layer::RegistrationPins), nullptr);
    EXPECT_EQ(marks, settled + 1);
    EXPECT_FALSE(projects.getIsProjectChanged());
    EXPECT_TRUE(project().SchemeInfoPCB.registrationPins.positions.isEmpty());
}

TEST_F(CollaboratorTakesWhatItUses, TheOutlinePreviewIsMadeInTheSceneItIsHanded)
{
    // Without an Outline file the board is cut round the box of its copper.
    smallBoard(false);
    PCBOutlineFallbackState& state =
        PCBOutlineSelectionService::ensureFallbackState(pcb(), Side::Top);
    QString error;
    ASSERT_TRUE(PCBOutlineSelectionService::useCopperBox(&scene, project(), Side::Top, &error))
        << error.toStdString();
    const PCBOutlineRepresentation box =
        PCBOutlineCenterlineService::resolveRepresentation(&scene, project(), state, Side::Top);
    ASSERT_TRUE(box.resolved) << box.message.toStdString();
    EXPECT_NE(scene.getMeshById(box.meshId.toStdString()), nullptr);
    EXPECT_EQ(other.getMeshById(box.meshId.toStdString()), nullptr);

    // Dropped through the same scene, the preview leaves it.
    PCBOutlineCenterlineService::clear(&scene, state.fallbackId);
    EXPECT_EQ(scene.getMeshById(box.meshId.toStdString()), nullptr);
}

TEST_F(CollaboratorTakesWhatItUses, TheConversionTableMeasuresInTheSceneItIsHanded)
{
    const QStringList ids = layer(scene, "part", PCBLayerType::Outline, {box(0, 0, 5, 5, -2.5f)});
    const std::vector<std::string> mesh{ids[0].toStdString()};
    const SchemeConversionServices& table = SchemeConversionServices::get();
    EXPECT_DOUBLE_EQ(table.depthFromMeshBounds(&scene, mesh), 2.5);
    EXPECT_EQ(table.depthFromMeshBounds(&other, mesh), -99999.0);
    EXPECT_EQ(table.depthFromMeshBounds(nullptr, mesh), -99999.0);
}
