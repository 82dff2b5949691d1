// Layers and models on the Design page: files opened through the file
// dialog, new layers with their names, ids and colours, deleting the active
// layer, the object list's selection requests, clones, moves into a layer
// and the check whether the workspace holds an object.
#include "base/AppSettings.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/design/DesignPageFixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <algorithm>

namespace {

using designpage::DesignPageTest;

// Exercises the Design page's layer and model handling through its slots, checking the entries,
// the scene's meshes and the object list against each other. An entry refers to its meshes by
// uuid, and a layer's first id is its group node, so most tests look the ids up in the scene
// again. New entries take their id from the project's nGraphihcessMaxNum counter, which tests set
// first to make ids predictable. File dialogs are answered by the tests: an empty list stands for
// a cancelled dialog. Files are written to the fixture's temporary home.
class LayerModelList : public DesignPageTest
{
protected:
    // A closed four-triangle solid in ASCII STL, 10 mm on its sides.
    QString writeStl(const QString& name)
    {
        const QString path = QDir(home.path()).filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The corners are the origin and one point 10 along each axis. Every edge belongs to two
        // facets, which is what closes the solid.
        file.write("solid t\n"
                   "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 10 0\n"
                   "vertex 10 0 0\nendloop\nendfacet\n"
                   "facet normal 0 -1 0\nouter loop\nvertex 0 0 0\nvertex 10 0 0\n"
                   "vertex 0 0 10\nendloop\nendfacet\n"
                   "facet normal -1 0 0\nouter loop\nvertex 0 0 0\nvertex 0 0 10\n"
                   "vertex 0 10 0\nendloop\nendfacet\n"
                   "facet normal 1 1 1\nouter loop\nvertex 10 0 0\nvertex 0 10 0\n"
                   "vertex 0 0 10\nendloop\nendfacet\nendsolid t\n");
        // The file object is destroyed on return, which flushes and closes it, so callers can hand
        // the path straight to the page.
        return path;
    }

    static QString storedOpenPath()
    {
        // Opens the configuration afresh, so tests see what was really stored and not a value held
        // by the page.
        return AppSettings::openConfig()
            ->value(QStringLiteral("Project/previousOpenModel"))
            .toString();
    }

    std::vector<std::string> selectedIds()
    {
        // Ids are listed in selection order, so comparing with a vector checks both content and
        // order.
        std::vector<std::string> ids;
        for (const Mesh* mesh : scene()->selectedMeshes)
            ids.push_back(mesh->uuid);
        return ids;
    }

    static std::vector<Graphics*> activeLayers(const Coordinates* coordinates)
    {
        // Returns every active layer, not the first one, so that two layers active at once would
        // be noticed.
        std::vector<Graphics*> active;
        for (Graphics* layer : coordinates->getGraphics())
            if (layer->getActiveState())
                active.push_back(layer);
        return active;
    }
};

TEST_F(LayerModelList, OpenedStlIsListedSelectedAndItsOutlineTracedIntoADrawingLayer)
{
    const QString path = writeStl(QStringLiteral("part.stl"));
    ModalSeam::FileDialogRecord asked;
    ModalSeam::setFileAnswerer([&](const ModalSeam::FileDialogRecord& record) {
        asked = record;
        return QStringList{path};
    });
    // Reset first, so that the changed flag found afterwards must come from opening the file.
    ProjectManager::getInstance().setIsProjectChanged(false);

    page->sltOpen3DModel(3);

    EXPECT_EQ(asked.kind, ModalSeam::FileDialogKind::OpenFiles);
    EXPECT_EQ(asked.caption, QStringLiteral("Open File"));
    EXPECT_EQ(asked.filter, QStringLiteral("3D Model(*.step *.stp *.stl *.obj);;All files (*.*)"));
    EXPECT_EQ(storedOpenPath(), path);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    ASSERT_EQ(project().lst3DModels.size(), 1);
    Graphics* model = project().lst3DModels.front();
    EXPECT_EQ(model->getName(), QStringLiteral("part.stl"));
    ASSERT_FALSE(model->getMeshesUuidList().empty());
    EXPECT_FALSE(scene()->selectedMeshes.empty());
    for (const std::string& id : selectedIds()) {
        const Mesh* mesh = scene()->getMeshById(id);
        ASSERT_NE(mesh, nullptr);
        // The selection may hold a child and not the entry's top node, so the walk climbs the
        // parents until it meets the entry's first listed mesh.
        bool inModel = false;
        for (const Mesh* up = mesh; up; up = up->parent)
            inModel = inModel || up->uuid == model->getMeshesUuidList().front();
        EXPECT_TRUE(inModel) << "a selected mesh outside the opened model";
    }
    EXPECT_TRUE(page->__hasModel());

    // Compared with the count before, so the check does not depend on how many layers the system
    // already has.
    const int layersBefore = system->getGraphics().size();
    page->sltTrace3DModelContour(model->getId());
    ASSERT_EQ(system->getGraphics().size(), layersBefore + 1);
    const Graphics* outline = system->getGraphics().back();
    EXPECT_EQ(outline->getType(), GraphicsType(1));
    bool hasDrawing = false;
    // The listed id may be a group node, so the whole tree below it is searched for a drawing.
    for (const std::string& id : outline->getMeshesUuidList())
        if (Mesh* mesh = scene()->getMeshById(id))
            mesh->traverse([&](Mesh* node) { hasDrawing |= node->kind == MeshType::Vector2D; });
    EXPECT_TRUE(hasDrawing) << "the outline layer holds no drawing";
}

TEST_F(LayerModelList, OpenDialogFilterFollowsTheKindAndABoardProjectOffersZipArchives)
{
    struct Row
    {
        int type;
        SchemeType scheme;
        bool zip;
        const char* starts;
    };
    // The archive filter needs both a PCB project and a kind that allows it: kind 3 in a PCB
    // project gets none, and neither does kind -1 in a Custom3D project. Only the start of each
    // filter is compared.
    const Row rows[] = {
        {0, SchemeType::Custom3D, false, "Image (*.jpg *jpeg *.png *.bmp);;All files"},
        {1, SchemeType::Custom3D, false, "Vector File(*.dxf *.svg);;All files"},
        {3, SchemeType::PCB, false, "3D Model("},
        {2, SchemeType::PCB, true, "Pcb Gerber("},
        {-1, SchemeType::PCB, true, "All files (*.*);;3D Model("},
        {-1, SchemeType::Custom3D, false, "All files (*.*);;3D Model("},
    };
    for (const Row& row : rows) {
        project().emSchemeType = row.scheme;
        QString filter;
        ModalSeam::setFileAnswerer([&](const ModalSeam::FileDialogRecord& record) {
            filter = record.filter;
            return QStringList(); // cancelled
        });
        page->sltOpen3DModel(row.type);
        EXPECT_TRUE(filter.startsWith(QLatin1String(row.starts)))
            << row.type << " " << filter.toStdString();
        // Compares for equality with the flag, so an archive filter offered where it should not be
        // fails as well as one left out.
        EXPECT_EQ(filter.endsWith(QLatin1String(";;PCB ZIP (*.zip *.ZIP)")), row.zip) << row.type;
    }
    EXPECT_TRUE(storedOpenPath().isEmpty()) << "a cancelled dialog stored a path";
}

TEST_F(LayerModelList, NewLayerIsNamedAfterTheListCountNumberedPastTakenNamesAndColouredById)
{
    // Three items in the dialog's list; Layer3 and Layer3(1) taken.
    ObjectDlg* list = page->findChild<ObjectDlg*>();
    ASSERT_NE(list, nullptr);
    Graphics* first = entry(1, 1, {}, QStringLiteral("Layer3"));
    Graphics* second = entry(2, 1, {}, QStringLiteral("Layer3(1)"));
    Graphics* third = entry(3, 1, {}, QStringLiteral("Other"));
    // Each layer goes into the dialog's list too, because the new name counts that list: three
    // items give "Layer3". All three are made active so that the test can see the new layer switch
    // them off.
    for (Graphics* layer : {first, second, third}) {
        layer->setActiveState(true);
        list->add2DLayer(layer, -1);
    }
    // The next id to hand out: the new layer must take 15 and leave the counter at 16. The
    // expected colour goes with this id.
    project().nGraphihcessMaxNum = 15;

    page->sltAddNewLayer(-1);

    ASSERT_EQ(system->getGraphics().size(), 4);
    const Graphics* added = system->getGraphics().back();
    // "Layer3" and "Layer3(1)" are taken, so the numbering moves on to 2.
    EXPECT_EQ(added->getName(), QStringLiteral("Layer3(2)"));
    EXPECT_EQ(added->getId(), 15);
    EXPECT_EQ(added->getColor(), QColor(QStringLiteral("#2275FC")));
    EXPECT_EQ(project().nGraphihcessMaxNum, 16);
    // The cast only matches the vector's element type; the comparison is by pointer identity.
    EXPECT_EQ(activeLayers(system), std::vector<Graphics*>{const_cast<Graphics*>(added)});
    EXPECT_EQ(list->layerIds().back(), 15);
    EXPECT_EQ(list->activeLayerRowId(), 15);
    // Its group node is in the scene and is the scene's current layer.
    ASSERT_EQ(added->getMeshesUuidList().size(), 1u);
    EXPECT_NE(scene()->getMeshById(added->getMeshesUuidList().front()), nullptr);
    EXPECT_EQ(scene()->activeLayerId, added->getMeshesUuidList().front());
}

TEST_F(LayerModelList, DeletingTheActiveLayerLeavesNoLayerActiveAndTheSceneNoCurrentLayer)
{
    entry(1, 1, {}, QStringLiteral("Kept"));
    page->sltAddNewLayer(-1);
    Graphics* active = system->getGraphics().back();
    // Id and node uuid are copied before the delete, because the entry must not be read through
    // its pointer afterwards.
    const int id = active->getId();
    const std::string node = active->getMeshesUuidList().front();
    ASSERT_EQ(scene()->activeLayerId, node);

    page->sltDeleteLayerOrModel(id, false);

    EXPECT_EQ(system->getGraphics().size(), 1);
    // The remaining layer "Kept" must not be made active in place of the deleted one.
    EXPECT_TRUE(activeLayers(system).empty());
    EXPECT_EQ(scene()->getMeshById(node), nullptr);
    EXPECT_TRUE(scene()->activeLayerId.empty())
        << "the scene still names the deleted layer's node as its current layer";

    // Adding a layer after that must bring back exactly one active layer, the new one.
    page->sltAddNewLayer(-1);
    ASSERT_EQ(activeLayers(system).size(), 1u);
    EXPECT_EQ(activeLayers(system).front(), system->getGraphics().back());
}

TEST_F(LayerModelList, SelectRequestsClearFirstSkipUnknownIdsAndIgnoreAnEmptyList)
{
    Mesh* a = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(5.0f, 5.0f, 0.0f));
    Mesh* b = box(MeshType::Vector2D, glm::vec3(10.0f), glm::vec3(15.0f, 15.0f, 10.0f));
    entry(7, 1, {a});
    entry(8, 1, {b});
    // Starts with the other drawing selected, so that each request can show whether it clears,
    // keeps or replaces the selection.
    facade->selectedMeshes({b->uuid});
    ASSERT_EQ(selectedIds(), std::vector<std::string>{b->uuid});

    page->sltSelectLayerOrModel({}, false);
    EXPECT_EQ(selectedIds(), std::vector<std::string>{b->uuid}) << "an empty list changed it";

    // Id 9 has no entry and is skipped. The drawing of entry 8 drops out, which shows that the old
    // selection was cleared first.
    page->sltSelectLayerOrModel({7, 9}, false);
    EXPECT_EQ(selectedIds(), std::vector<std::string>{a->uuid});

    // The unknown id comes first here, so stopping at it would leave entry 7's drawing selected.
    page->sltUnselectLayerOrModel({9, 7}, false);
    EXPECT_TRUE(selectedIds().empty());
}

TEST_F(LayerModelList, CloneKeepsTheNameTakesTheNextIdAndListsCopiesOfTheMeshes)
{
    Mesh* part = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f));
    Graphics* source = entry(4, 3, {part}, QStringLiteral("bracket.stl"));
    // The clone must take 9. The counter ending at 10, not 11, also shows that the request for the
    // unknown id 99 used up no number.
    project().nGraphihcessMaxNum = 9;

    page->sltCloneModel(4);
    page->sltCloneModel(99); // none: nothing

    ASSERT_EQ(project().lst3DModels.size(), 2);
    const Graphics* clone = project().lst3DModels.back();
    EXPECT_EQ(clone->getName(), source->getName());
    EXPECT_EQ(clone->getId(), 9);
    EXPECT_EQ(project().nGraphihcessMaxNum, 10);
    EXPECT_EQ(clone->getColor(), QColor(QStringLiteral("#FBFDFD")));
    EXPECT_FALSE(clone->getActiveState());
    ASSERT_EQ(clone->getMeshesUuidList().size(), 1u);
    // The copy needs a uuid of its own, or a lookup by id could not tell it from the source mesh.
    EXPECT_NE(clone->getMeshesUuidList().front(), part->uuid);
    EXPECT_NE(scene()->getMeshById(clone->getMeshesUuidList().front()), nullptr);
}

TEST_F(LayerModelList, MovingIntoTheLayerThatHoldsAMeshDoesNotMoveItButFixesTheLists)
{
    Mesh* layerNode = group(MeshType::ModelLayer);
    // The drawing sits two levels below the layer's node, so the page has to look through all its
    // ancestors and not just at its direct parent.
    Mesh* groupInLayer = group(MeshType::ModelLayer, layerNode);
    Mesh* drawing =
        box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(4.0f, 4.0f, 0.0f), groupInLayer);
    Graphics* target = entry(1, 1, {layerNode}, QStringLiteral("Target"));
    target->setColor(QColor(Qt::red));
    // Tree and lists disagree on purpose: the drawing hangs under the target layer's node but is
    // listed by this layer and by the model entry below.
    Graphics* other = entry(2, 1, {drawing}, QStringLiteral("Other"));
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    Graphics* modelEntry = entry(3, 3, {model, drawing});
    scene()->selectedMeshes = {drawing};

    page->__moveSelectedMeshesToLayer(target);

    EXPECT_EQ(drawing->parent, groupInLayer) << "the mesh was moved";
    EXPECT_TRUE(other->getMeshesUuidList().empty());
    // Only the drawing's id is taken out; the model's own mesh stays listed.
    EXPECT_EQ(modelEntry->getMeshesUuidList(), std::vector<std::string>{model->uuid});
    const std::vector<std::string> ids = target->getMeshesUuidList();
    // Exactly once: neither left out because the mesh was not moved, nor added twice.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), drawing->uuid), 1);
    EXPECT_EQ(ids.front(), layerNode->uuid);
}

TEST_F(LayerModelList, MovingIntoAnotherLayerKeepsTheWorldPlaceAndTakesTheLayerColour)
{
    Mesh* sourceNode = group(MeshType::ModelLayer);
    // The source node is shifted by 20 in X while the target node is not. Reparenting without
    // adjusting the drawing's own matrix would make it jump by 20.
    sourceNode->localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(20.0f, 0.0f, 0.0f));
    sourceNode->updateBoundingBox();
    Mesh* drawing =
        box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(4.0f, 4.0f, 0.0f), sourceNode);
    Mesh* targetNode = group(MeshType::ModelLayer);
    Graphics* source = entry(1, 1, {sourceNode, drawing}, QStringLiteral("Source"));
    Graphics* target = entry(2, 1, {targetNode}, QStringLiteral("Target"));
    target->setColor(QColor(0, 255, 0));
    // The world centre is taken before the move, while the drawing still hangs under the shifted
    // node.
    const glm::vec3 before = centreOf(drawing);
    scene()->selectedMeshes = {drawing};

    page->__moveSelectedMeshesToLayer(target);

    EXPECT_EQ(drawing->parent, targetNode);
    const glm::vec3 after = centreOf(drawing);
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    // The source layer loses the drawing but keeps its group node.
    EXPECT_EQ(source->getMeshesUuidList(), std::vector<std::string>{sourceNode->uuid});
    EXPECT_EQ(target->getMeshesUuidList(),
              (std::vector<std::string>{targetNode->uuid, drawing->uuid}));
    // The layer's green of 255 becomes 1.0 in the material, whose channels run from 0 to 1.
    EXPECT_NEAR(drawing->material->currentColor.g, 1.0f, 1e-6f);
    EXPECT_NEAR(drawing->material->currentColor.r, 0.0f, 1e-6f);
}

TEST_F(LayerModelList, WorkspaceHoldsAnObjectOnlyWhenAnEntryResolvesToMoreThanAnEmptyNode)
{
    // Three entries that hold nothing: a group node without children, no ids at all, and an id
    // that resolves to no mesh.
    Mesh* emptyNode = group(MeshType::ModelLayer);
    entry(1, 1, {emptyNode});
    entry(2, 1, {}, QStringLiteral("NoNode"));
    Graphics* gone = entry(3, 3, {});
    gone->setMeshesUuidList({"no-such-mesh"});
    EXPECT_FALSE(page->__hasModel());

    // Only the scene changes here; the first entry still lists the same node. The answer can turn
    // true only if the node's children are looked at.
    box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 0.0f), emptyNode);
    EXPECT_TRUE(page->__hasModel());
}

TEST_F(LayerModelList, RecolouringTheActiveLayerAlsoRecoloursTheScenesCurrentLayer)
{
    // The new layer becomes the active one, which the check on the scene's current colour relies
    // on.
    page->sltAddNewLayer(-1);
    Graphics* layer = system->getGraphics().back();
    // Hung under the layer's node without being listed in the entry, so the colour has to reach it
    // through the tree.
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 0.0f),
                        scene()->getMeshById(layer->getMeshesUuidList().front()));

    page->sltObjectColorChanged(layer->getId(), QColor(0, 0, 255), false);

    EXPECT_EQ(layer->getColor(), QColor(0, 0, 255));
    // The scene keeps the current layer's colour separately from the entry, so both have to follow
    // the change.
    EXPECT_NEAR(scene()->activeLayerColor.b, 1.0f, 1e-6f);
    EXPECT_NEAR(scene()->activeLayerColor.r, 0.0f, 1e-6f);
    EXPECT_NEAR(drawing->material->currentColor.b, 1.0f, 1e-6f);
}

// Opened as a board layer outside a PCB project, a drill file that names no
// unit comes in as millimetres and the user is told so with the words the
// PCB import uses; one naming its unit comes in without a box.
TEST_F(LayerModelList, DrillUnitEveryRoad)
{
    struct Case
    {
        const char* file;
        const char* text;
        bool told;
    };
    // The two files differ only in the METRIC line, so the box can depend on nothing else.
    const Case cases[] = {
        {"plain.drl", "M48\nT1C0.8\n%\nT1\nX1.0Y1.0\nX5.0Y1.0\nM30\n", true},
        {"metric.drl", "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nX5.0Y1.0\nM30\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(home.path()).filePath(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        // Closed before the page opens the path, so the written text is on disk and not still in
        // the buffer.
        file.close();
        // Made anew for each case, so its list of boxes starts empty and the counts below belong
        // to this file.
        ModalScript boxes;
        boxes.answerFile({path});
        const int layersBefore = system->getGraphics().size();
        page->sltOpen3DModel(2);
        EXPECT_GT(system->getGraphics().size(), layersBefore) << "the drill file did not come in";
        if (c.told) {
            // Stops here if there is no box, since the next check reads the first one. The
            // expected text starts with the bare file name, without its folder.
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text,
                      QString::fromLatin1(c.file) +
                          ": the drill file names no unit (METRIC or INCH): its holes were read "
                          "in millimetres.");
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
    }
}

} // namespace
