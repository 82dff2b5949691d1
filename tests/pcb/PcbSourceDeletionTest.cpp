// Taking a source out of the project with its layers and strategy
// mentions, and rebuilding sources for a project saved before its layers
// had any.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/PcbSceneContext.h"

#include "scene/MeshType.h"

namespace {

// Sources reach the project in two ways here: sample files go through the real import, while
// layers made by hand stand without any source, as in an old project. The tests then read back
// three things that must agree: the source records, the layers in the coordinate systems and the
// meshes in the scene.
class PcbSourceDeletion : public PcbProjectFixture
{
protected:
    // Returns nothing because ASSERT_TRUE may only stand in a void function. Files are copied
    // under their own names, since side and layer type are read from the name.
    void importAll(std::initializer_list<const char*> names)
    {
        QStringList files;
        for (const char* name : names)
            files << copyOf(name, name);
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
    }
    // Gives the first record with that file name, or null, which the tests use as proof that a
    // record is gone. The pointer leads into pcb().sources, so it holds only until that list
    // changes.
    PCBSourceRecord* source(const char* name)
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == name)
                return &s;
        return nullptr;
    }
    // Makes a layer that no source record mentions. Pass a uuid to make the mesh look like a
    // derived one; otherwise it keeps the uuid it was built with.
    Graphics* plainLayer(Coordinates* system, const QString& name, const std::string& uuid = {})
    {
        auto* mesh = new Mesh(name.toStdString(), nullptr, MeshType::Vector2D);
        // Has to happen before the mesh goes to the scene and into the layer's list, so that both
        // know it by the same uuid.
        if (!uuid.empty())
            mesh->uuid = uuid;
        scene()->addToCoordinate(mesh);
        auto* layer = new Graphics();
        layer->setId(project().nGraphihcessMaxNum++);
        // Kind 2 is a board layer; the service does not return other kinds when it looks up a
        // source's layers.
        layer->setType(static_cast<GraphicsType>(2));
        layer->setName(name);
        layer->setMeshesUuidList({mesh->uuid});
        // The list is a local copy, so the appended layer reaches the coordinate system only
        // through setGraphics.
        QList<Graphics*> layers = system->getGraphics();
        layers.append(layer);
        system->setGraphics(layers);
        return layer;
    }
};

} // namespace

// The outline refers to layers in two coordinate systems, its own and the Bottom copy entered by
// hand in sharedBottomObjectReference. Deletion has to follow both references and remove layers as
// well as meshes.
TEST_F(PcbSourceDeletion, ASharedOutlineGoesWithItsBottomCopy)
{
    importAll({"board-top.gtl", "board-outline.gko"});
    auto* bottom = new Coordinates();
    bottom->setId(1);
    project().lstCoordinate.insert(1, bottom);
    Graphics* copy = plainLayer(bottom, "board-outline.gko--basic");
    const std::string copyMesh = copy->getMeshesUuidList().front();
    PCBSourceRecord* outline = source("board-outline.gko");
    PCBSourceService::appendGraphicsToReference(outline->sharedBottomObjectReference, {copy});
    const QList<Graphics*> own = PCBSourceService::graphicsForSource(project(), *outline);
    ASSERT_FALSE(own.isEmpty());
    // Uuids are kept as strings because the layers and the record are not to be used once the
    // source is deleted.
    const std::string ownMesh = own.front()->getMeshesUuidList().front();

    // Cleared after the setup, so that the flag found set at the end can only come from the
    // deletion.
    ProjectManager::getInstance().setIsProjectChanged(false);
    EXPECT_TRUE(PCBSourceService::deleteSource(projectRecord(), outline->sourceId, &pcbScene));
    EXPECT_EQ(source("board-outline.gko"), nullptr);
    EXPECT_TRUE(bottom->getGraphics().isEmpty());
    EXPECT_EQ(scene()->getMeshById(copyMesh), nullptr);
    EXPECT_EQ(scene()->getMeshById(ownMesh), nullptr);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_EQ(pcb().sources.size(), 1);
}

// The first strategy names only the source to be deleted, the second also names another one.
// Removing the id must empty and switch off the first and leave the second running with what
// remains.
TEST_F(PcbSourceDeletion, StrategiesLoseTheIdAndTheirLastSourceSwitchesOff)
{
    importAll({"board-top.gtl", "board-bottom.gbl", "board.drl"});
    const QString topId = source("board-top.gtl")->sourceId;
    const QString bottomId = source("board-bottom.gbl")->sourceId;
    PCBLayerStrategyInfo only;
    only.machiningEnabled = true;
    // The id stands twice on purpose: every mention has to go. Had only the first been removed,
    // the list would still name a deleted source and the strategy would stay on.
    only.sourceIds = QStringList{topId, topId};
    PCBLayerStrategyInfo shared;
    shared.machiningEnabled = true;
    shared.sourceIds = QStringList{topId, bottomId};
    pcb().layerStrategies = {only, shared};
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);

    EXPECT_TRUE(PCBSourceService::deleteSource(projectRecord(), topId, &pcbScene));
    EXPECT_TRUE(pcb().layerStrategies[0].sourceIds.isEmpty());
    EXPECT_FALSE(pcb().layerStrategies[0].machiningEnabled);
    EXPECT_EQ(pcb().layerStrategies[1].sourceIds, QStringList{bottomId});
    EXPECT_TRUE(pcb().layerStrategies[1].machiningEnabled);
    // The last Top source gone: a single-sided Bottom board.
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::SingleBottom);
    // The drill belongs to neither side, so its execution side follows the board mode, which
    // deletion must work out again.
    EXPECT_EQ(source("board.drl")->executionSide, PCBExecutionSide::Bottom);
}

// Covers an empty id, no scene context, an id no record has, and a read-only part. Each must
// return false with sources and layers untouched.
TEST_F(PcbSourceDeletion, RefusalsChangeNothing)
{
    importAll({"board-top.gtl"});
    const QString id = pcb().sources[0].sourceId;
    const int layers = top->getGraphics().size();
    EXPECT_FALSE(PCBSourceService::deleteSource(projectRecord(), QString(), &pcbScene));
    EXPECT_FALSE(PCBSourceService::deleteSource(projectRecord(), id, nullptr));
    EXPECT_FALSE(PCBSourceService::deleteSource(projectRecord(), "unknown", &pcbScene));
    // The id and context passed after this are good ones, so only the read-only flag can cause the
    // refusal.
    pcb().bReadOnly = true;
    EXPECT_FALSE(PCBSourceService::deleteSource(projectRecord(), id, &pcbScene));
    EXPECT_EQ(pcb().sources.size(), 1);
    EXPECT_EQ(top->getGraphics().size(), layers);
}

// The text before the separator is the file name, compared without regard to case and kept in its
// first spelling. Five layers give three sources: two share a file, two stand alone, and the
// derived one is left out.
TEST_F(PcbSourceDeletion, LegacyLayersAreGroupedByTheirFile)
{
    Graphics* basic = plainLayer(top, "board.GTL -- basic");
    Graphics* pad = plainLayer(top, "board.gtl -- pad");
    // Nothing stands before the separator, so the whole name serves as the file name.
    Graphics* whole = plainLayer(top, "-- pad");
    Graphics* unnamed = plainLayer(top, "  ");
    // The pcb-derived- uuid marks this layer as made by the program and not imported, so it gets
    // no source.
    plainLayer(top, "PCB registration pins", "pcb-derived-1:editable:x");

    EXPECT_TRUE(PCBSourceService::recoverLegacySources(project()));
    ASSERT_EQ(pcb().sources.size(), 3);
    const PCBSourceRecord& board = pcb().sources[0];
    EXPECT_EQ(board.originalFileName, "board.GTL");
    EXPECT_EQ(board.displayName, "board.GTL");
    // Side and type come from the extension alone, and the mapping is still left for the user to
    // check.
    EXPECT_EQ(board.sourceSide, PCBSourceSide::Top);
    EXPECT_EQ(board.layerType, PCBLayerType::Copper);
    EXPECT_EQ(board.classificationSource, PCBClassificationSource::FileName);
    EXPECT_EQ(board.strMappingState, "NeedsReview");
    EXPECT_TRUE(board.preserveImportMappingPosition);
    EXPECT_EQ(board.strSourceKind, "Gerber");
    EXPECT_EQ(board.status, PCBParseStatus::Ready);
    EXPECT_TRUE(board.originalFilePath.isEmpty());
    EXPECT_EQ(PCBSourceService::graphicsForSource(project(), board),
              (QList<Graphics*>{basic, pad}));
    EXPECT_EQ(pcb().sources[1].originalFileName, "-- pad");
    EXPECT_EQ(PCBSourceService::graphicsForSource(project(), pcb().sources[1]),
              QList<Graphics*>{whole});
    // A blank name offers nothing to classify, so the record gets a stock name and stays Unknown
    // in side and type.
    const PCBSourceRecord& fallback = pcb().sources[2];
    EXPECT_EQ(fallback.originalFileName, "Imported PCB file");
    EXPECT_EQ(fallback.sourceSide, PCBSourceSide::Unknown);
    EXPECT_EQ(fallback.layerType, PCBLayerType::Unknown);
    EXPECT_EQ(fallback.classificationSource, PCBClassificationSource::Unknown);
    EXPECT_EQ(PCBSourceService::graphicsForSource(project(), fallback), QList<Graphics*>{unnamed});

    // With sources present only default derived names are brought up to date.
    EXPECT_FALSE(PCBSourceService::recoverLegacySources(project()));
    // The call before this returned false although a derived layer was present, as its name was
    // already current. This one bears an old default name, so the next call renames it and returns
    // true without adding a source.
    Graphics* outline = plainLayer(top, "PCB top outline", "pcb-derived-2:o");
    EXPECT_TRUE(PCBSourceService::recoverLegacySources(project()));
    EXPECT_EQ(outline->getName(), "PCB outline");
    EXPECT_EQ(pcb().sources.size(), 3);
}

namespace {

// The facade's scene work, counted: the service is handed this instead of
// the facade, so each count says the service asked its context.
class CountingPcbScene : public PcbSceneContext
{
public:
    // Only keeps a reference, so the inner context must outlive this object.
    explicit CountingPcbScene(PcbSceneContext& inner) : inner(inner) {}

    int selectionsCleared = 0;
    // Compared by address only, so it does not matter whether the layers still exist.
    QList<Graphics*> deletedLayers;

    Scene* currentScene() const override { return inner.currentScene(); }
    Camera* currentCamera() const override { return inner.currentCamera(); }
    std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids) override
    {
        return inner.meshesWithIds(uuids);
    }
    std::vector<Mesh*> selectedSceneMeshes() override { return inner.selectedSceneMeshes(); }
    void selectLayer(Graphics* layer) override { inner.selectLayer(layer); }
    void clearSelection() override
    {
        ++selectionsCleared;
        inner.clearSelection();
    }
    void importFile(const QString& path) override { inner.importFile(path); }
    std::string importError() const override { return inner.importError(); }
    // Noted first and then forwarded, so the deletion really happens and the scene can be checked
    // as well.
    void deleteLayer(Graphics* layer) override
    {
        deletedLayers.append(layer);
        inner.deleteLayer(layer);
    }
    void colourLayer(Graphics* layer, float r, float g, float b) override
    {
        inner.colourLayer(layer, r, g, b);
    }
    void deleteToolpathMeshes(Paths* path) override { inner.deleteToolpathMeshes(path); }
    void showToolpath(const std::string& uuid, bool show, int pickMode) override
    {
        inner.showToolpath(uuid, show, pickMode);
    }
    std::string addNamedCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                         const glm::vec3& b, const std::string& name) override
    {
        return inner.addNamedCoordinateSystem(origin, a, b, name);
    }
    void activateCoordinateSystem(const std::string& uuid) override
    {
        inner.activateCoordinateSystem(uuid);
    }

private:
    PcbSceneContext& inner;
};

} // namespace

// Run with a wrapper around the real context, so both the requests and their effect on the scene
// can be checked.
TEST_F(PcbSourceDeletion, TheSceneWorkGoesThroughTheContextItIsHanded)
{
    importAll({"board-top.gtl", "board-outline.gko"});
    // Hides the fixture's top, the coordinate system, for the rest of this test.
    PCBSourceRecord* top = source("board-top.gtl");
    ASSERT_NE(top, nullptr);
    const QList<Graphics*> layers = PCBSourceService::graphicsForSource(project(), *top);
    ASSERT_FALSE(layers.isEmpty());
    const std::string mesh = layers.front()->getMeshesUuidList().front();

    CountingPcbScene context(pcbScene);
    EXPECT_TRUE(PCBSourceService::deleteSource(projectRecord(), top->sourceId, &context));
    EXPECT_EQ(context.selectionsCleared, 1);
    // List equality also checks the order and that no layer was handed over twice.
    EXPECT_EQ(context.deletedLayers, layers);
    EXPECT_EQ(scene()->getMeshById(mesh), nullptr);
    EXPECT_EQ(source("board-top.gtl"), nullptr);
}
