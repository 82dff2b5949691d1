// Finding sources and their layers, what each wizard page shows and lets
// the user pick, and selecting one source's layers on the canvas.

#include "tests/pcb/PcbProjectFixture.h"

#include "scene/MeshType.h"

namespace {

using Layer = PCBSourceService::DerivedLayer;
using Side = PCBExecutionSide;

// Fixture with five imported files, a Bottom copy of the outline and a registration pin layer. The
// tests call the service's visibility functions and read the result back from the scene meshes
// through shown, which goes from a layer to its mesh.
class PcbSourceVisibility : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        bottom = new Coordinates();
        bottom->setId(1);
        project().lstCoordinate.insert(1, bottom);
        QStringList files;
        for (const char* name :
             {"board-top.gtl", "board-bottom.gbl", "board.drl", "board-outline.gko", "empty.gbr"})
            files << copyOf(name, name);
        // The files are imported in one call, and the empty Gerber counts too: five files give
        // five sources.
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        ASSERT_EQ(pcb().sources.size(), 5);

        // The outline's Bottom copy, as the placement makes it.
        auto* mesh = new Mesh("copy", nullptr, MeshType::Vector2D);
        scene()->addToCoordinate(mesh);
        outlineCopy = new Graphics();
        outlineCopy->setId(900);
        outlineCopy->setType(static_cast<GraphicsType>(2));
        outlineCopy->setShowState(true);
        // A layer names its meshes by uuid, so the mesh is in the scene before the layer points to
        // it.
        outlineCopy->setMeshesUuidList({mesh->uuid});
        bottom->setGraphics({outlineCopy});
        // The copy is kept under a reference of its own, apart from the outline's imported layers.
        // The tests can therefore expect the copy shown while the original is hidden.
        PCBSourceService::appendGraphicsToReference(
            source("board-outline.gko").sharedBottomObjectReference, {outlineCopy});

        auto* pinGroup = new Mesh("pins", nullptr, MeshType::Vector2D);
        // The uuid is replaced before the mesh enters the scene, so that the scene and the derived
        // layer registered below use the same one.
        pinGroup->uuid = "pcb-derived-1:editable:g";
        scene()->addToCoordinate(pinGroup);
        PCBSourceService::registerDerivedLayer(projectRecord(), Layer::RegistrationPins,
                                               {"pcb-derived-1:editable:g"});
    }

    // An unknown name records a failure and falls back to the first source, so callers always get
    // a reference. It points into the project's list, and appending to that list can invalidate
    // it.
    PCBSourceRecord& source(const char* name)
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == name)
                return s;
        ADD_FAILURE() << name;
        return pcb().sources[0];
    }
    QList<Graphics*> layersOf(const char* name)
    {
        return PCBSourceService::graphicsForSource(project(), source(name));
    }
    // Shown and pickable, per layer of the source.
    bool shown(const QList<Graphics*>& layers, bool* pickable = nullptr)
    {
        // An empty list counts as neither shown nor pickable. Otherwise every layer has to pass:
        // for two copper layers with one hidden the result is false, so a false result says that
        // at least one is hidden, not that all are.
        bool all = !layers.isEmpty();
        bool pick = all;
        for (const Graphics* layer : layers) {
            Mesh* mesh = meshOf(layer);
            all = all && mesh && mesh->visibility();
            pick = pick && mesh && mesh->pickable;
        }
        if (pickable)
            *pickable = pick;
        return all;
    }
    bool shown(const char* name) { return shown(layersOf(name)); }
    bool pinsShown(bool* pickable = nullptr)
    {
        return shown({PCBSourceService::derivedLayer(project(), Layer::RegistrationPins)},
                     pickable);
    }

    Coordinates* bottom = nullptr;
    Graphics* outlineCopy = nullptr;
};

} // namespace

TEST_F(PcbSourceVisibility, LookupByIdAndSide)
{
    // The twin is the second source carrying the first one's id, and the lookup must settle on the
    // earlier entry. It is a copy, and the references below are taken only after the append.
    PCBSourceRecord twin = pcb().sources[1];
    twin.sourceId = pcb().sources[0].sourceId;
    pcb().sources.append(twin);
    EXPECT_EQ(PCBSourceService::findSourceById(pcb(), pcb().sources[0].sourceId),
              &pcb().sources[0]);
    EXPECT_EQ(PCBSourceService::findSourceById(pcb(), "unknown"), nullptr);

    const PCBSourceRecord& outline = source("board-outline.gko");
    EXPECT_EQ(PCBSourceService::graphicsForSourceSide(project(), outline, Side::Top),
              layersOf("board-outline.gko"));
    // The outline gives its own layers for Top and only the copy for Bottom. Copper has no such
    // copy, so its own layers come back even when the other side is asked for.
    EXPECT_EQ(PCBSourceService::graphicsForSourceSide(project(), outline, Side::Bottom),
              QList<Graphics*>{outlineCopy});
    const PCBSourceRecord& copper = source("board-top.gtl");
    EXPECT_EQ(PCBSourceService::graphicsForSourceSide(project(), copper, Side::Bottom),
              layersOf("board-top.gtl"));
}

TEST_F(PcbSourceVisibility, StrategyPagesShowTheirSide)
{
    PCBSourceService::applyStrategyVisibility(project(), Side::Bottom, &pcbScene);
    EXPECT_TRUE(shown("board-bottom.gbl"));
    EXPECT_TRUE(shown("board.drl"));
    EXPECT_TRUE(shown({outlineCopy}));
    EXPECT_FALSE(shown("board-outline.gko"));
    EXPECT_FALSE(shown("board-top.gtl"));
    EXPECT_FALSE(pinsShown());

    // Applied on top of the Bottom page's result, so this call must both show what was hidden and
    // hide what was shown.
    PCBSourceService::applyStrategyVisibility(project(), Side::Top, &pcbScene);
    bool pickable = false;
    EXPECT_TRUE(shown(layersOf("board-top.gtl"), &pickable));
    EXPECT_TRUE(pickable);
    EXPECT_TRUE(shown("board-outline.gko"));
    EXPECT_TRUE(shown("board.drl"));
    EXPECT_FALSE(shown("board-bottom.gbl"));
    EXPECT_TRUE(pinsShown());

    // A layer the user hid stays hidden; an ignored unassigned source is
    // hidden on both sides.
    layersOf("board-top.gtl").front()->setShowState(false);
    source("board.drl").layerType = PCBLayerType::Ignore;
    source("board.drl").executionSide = Side::Unassigned;
    PCBSourceService::applyStrategyVisibility(project(), Side::Top, &pcbScene);
    EXPECT_FALSE(shown({layersOf("board-top.gtl").front()}));
    EXPECT_FALSE(shown("board.drl"));
}

TEST_F(PcbSourceVisibility, MappingPageShowsSourcesNotDerivedLayers)
{
    // The list of ids here names sources to hide. Empty hides none of them; naming the top copper
    // hides it and leaves the bottom copper shown.
    PCBSourceService::applyMappingVisibility(project(), {}, &pcbScene);
    EXPECT_TRUE(shown("board-top.gtl"));
    EXPECT_TRUE(shown("board-outline.gko"));
    EXPECT_FALSE(pinsShown());
    PCBSourceService::applyMappingVisibility(project(), {source("board-top.gtl").sourceId},
                                             &pcbScene);
    EXPECT_FALSE(shown("board-top.gtl"));
    EXPECT_TRUE(shown("board-bottom.gbl"));

    // Here the ids name the sources to show, the reverse of the mapping call: an empty list hides
    // the bottom copper. Naming the outline for Bottom shows its copy, not its imported layers.
    PCBSourceService::applySourcesVisibility(project(), Side::Bottom, {}, &pcbScene);
    EXPECT_FALSE(shown("board-bottom.gbl"));
    PCBSourceService::applySourcesVisibility(project(), Side::Bottom,
                                             {source("board-outline.gko").sourceId}, &pcbScene);
    EXPECT_TRUE(shown({outlineCopy}));
    EXPECT_FALSE(shown("board-outline.gko"));
}

TEST_F(PcbSourceVisibility, EditablePinsStayUnpickableInTheSchemePage)
{
    pcb().registrationPins.strLayoutMode = "EditableGeometry";
    // With this flag set the pins are visible but cannot be picked, while copper stays pickable,
    // so the limit is on the pins and not on the whole page. Clearing the flag and restoring again
    // makes the pins pickable.
    project().bCurSchemeWidget = true;
    PCBSourceService::restoreGraphicsVisibility(project(), &pcbScene);
    bool pickable = true;
    EXPECT_TRUE(pinsShown(&pickable));
    EXPECT_FALSE(pickable);
    EXPECT_TRUE(shown(layersOf("board-top.gtl"), &pickable));
    EXPECT_TRUE(pickable);

    project().bCurSchemeWidget = false;
    PCBSourceService::restoreGraphicsVisibility(project(), &pcbScene);
    EXPECT_TRUE(pinsShown(&pickable));
    EXPECT_TRUE(pickable);
}

TEST_F(PcbSourceVisibility, SelectingASourceSelectsItsLayers)
{
    const QList<Graphics*> copper = layersOf("board-top.gtl");
    PCBSourceService::selectSourceGraphics(project(), source("board-top.gtl").sourceId, &pcbScene);
    std::vector<Mesh*> selected = facade.getSelectedMeshes();
    EXPECT_FALSE(selected.empty());
    // A selected mesh may lie anywhere below a layer's root, so the whole tree of each copper
    // layer is searched. The check is that the selection is not empty and holds nothing foreign to
    // the source.
    for (Mesh* mesh : selected) {
        bool inCopper = false;
        for (const Graphics* layer : copper) {
            Mesh* root = meshOf(layer);
            root->traverse([&](Mesh* node) { inCopper = inCopper || node == mesh; });
        }
        EXPECT_TRUE(inCopper);
    }
    // An empty id matches no source and must clear the earlier selection.
    PCBSourceService::selectSourceGraphics(project(), QString(), &pcbScene);
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
}
