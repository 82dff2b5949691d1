// Showing an operation's geometry: ghosted and solid looks of STEP models,
// models and groups, what leaves the selection, which ids an operation
// hands on, and the small switches for 2D shapes, rapid moves and tabs.
#include "tests/workspace/CreationFixture.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/Material.h"

namespace {

using creationtest::CreationFixture;

struct Look
{
    float opacity;
    bool transparent;
    bool pickable;
};

Look lookOf(const Mesh* mesh)
{
    return {mesh->material->opacity, mesh->material->transparent, mesh->pickable};
}

void expectLook(const Mesh* mesh, const Look& expected)
{
    const Look actual = lookOf(mesh);
    EXPECT_FLOAT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.transparent, expected.transparent);
    EXPECT_EQ(actual.pickable, expected.pickable);
}

constexpr Look kSolid{1.0f, false, true};
constexpr Look kGhost{0.2f, true, false};

class OperationVisibility : public CreationFixture
{
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        step = stepModel("parts/housing.step", glm::vec3(0.0f), glm::vec3(10.0f));
        faces = step->children[0];
        edges = step->children[1];
        toolpath = box(MeshType::Toolpath, glm::vec3(0.0f), glm::vec3(5.0f), step);
        marker = box(MeshType::TabMarker, glm::vec3(0.0f), glm::vec3(1.0f), step);
        model = box(MeshType::Model, glm::vec3(20.0f), glm::vec3(30.0f));
    }

    Mesh* step = nullptr;
    Mesh* faces = nullptr;
    Mesh* edges = nullptr;
    Mesh* toolpath = nullptr;
    Mesh* marker = nullptr;
    Mesh* model = nullptr;
};

} // namespace

TEST_F(OperationVisibility, StepModelsTurnPaleAndComeBackWithTheirEdges)
{
    facade().setStepShow(step, false);
    expectLook(faces, kGhost);
    expectLook(edges, {0.0f, true, true});
    EXPECT_FALSE(toolpath->pickable);
    // The marker is neither a STEP part nor under a model or group.
    expectLook(marker, kSolid);

    facade().setStepShow(step->uuid, true);
    expectLook(faces, kSolid);
    expectLook(edges, {1.0f, false, true});
    // Toolpaths stay unpickable either way.
    EXPECT_FALSE(toolpath->pickable);

    // A model or a group takes its whole tree along.
    Mesh* group = this->group(MeshType::ModelLayer, "group");
    Mesh* inner = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f), group);
    Mesh* line = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f), group);
    facade().showOrhideStepMesh(group->uuid, false);
    expectLook(inner, kGhost);
    expectLook(line, kGhost);
    EXPECT_FALSE(group->pickable);
    facade().showOrhideStepMesh(group->uuid, true);
    expectLook(inner, kSolid);
    expectLook(line, kSolid);
    EXPECT_TRUE(group->pickable);

    // Unknown ids and no-op members change nothing.
    facade().showOrhideStepMesh("no such mesh", false);
    facade().setStepShow_ID(model->uuid, false);
    facade().ResetStepShow(model->uuid);
    expectLook(model, kSolid);
}

TEST_F(OperationVisibility, AGhostLeavesASelectionOfSeveralOnly)
{
    Mesh* second = box(MeshType::Model, glm::vec3(40.0f), glm::vec3(50.0f));
    scene()->selectMeshes({model, second}, true);
    facade().setStepShow(model, false);
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{second});
    EXPECT_FALSE(model->selected);
    expectLook(model, kGhost);

    facade().setStepShow(second, false);
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{second});
    expectLook(second, kGhost);
}

TEST_F(OperationVisibility, OperationsHandOnTheirModelsOrTheirOwners)
{
    struct Case
    {
        const char* what;
        bool chamfer;
        int chooseType;
        bool show;
        Look facesLook;
        Look edgesLook;
        Look modelLook;
    };
    constexpr Look kEdgesGone{0.0f, true, true};
    constexpr Look kEdgesBack{1.0f, false, true};
    const Case cases[] = {
        // Choose type 0 ghosts the listed faces only, and restores the whole
        // STEP model through its root.
        {"contour 0 hide", false, 0, false, kGhost, kEdgesBack, kGhost},
        {"contour 0 show", false, 0, true, kSolid, kEdgesBack, kSolid},
        {"contour 1 hide", false, 1, false, kGhost, kEdgesGone, kGhost},
        {"chamfer 0 hide", true, 0, false, kGhost, kEdgesBack, kGhost},
        // A nonzero chamfer choose type hands on parents: the model's is the
        // work system, whose walk leaves plain models as they are.
        {"chamfer 2 hide", true, 2, false, kGhost, kEdgesGone, kSolid},
        {"chamfer 2 show", true, 2, true, kSolid, kEdgesBack, kGhost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facade().setStepShow(step, true);
        facade().setStepShow(model, true);
        const std::vector<std::string> ids{faces->uuid, model->uuid, "unknown"};
        Contour3DPath contour;
        Chamfer3DPath chamfer;
        contour.setModelMeshList(ids);
        contour.setChooseType(c.chooseType);
        chamfer.setModelMeshList(ids);
        chamfer.setChooseType(c.chooseType);
        // Showing starts from ghosts, so that a change shows.
        if (c.show) {
            facade().setStepShow(step, false);
            facade().setStepShow(model, false);
        }
        facade().showOrtransparentModel(c.chamfer ? static_cast<Paths*>(&chamfer) : &contour,
                                        c.show);
        expectLook(faces, c.facesLook);
        expectLook(edges, c.edgesLook);
        expectLook(model, c.modelLook);
    }
    // Other kinds and null do nothing.
    facade().setStepShow(step, true);
    Pocket2DPath pocket;
    facade().showOrtransparentModel(&pocket, false);
    facade().showOrtransparentModel(nullptr, false);
    expectLook(faces, kSolid);
}

TEST_F(OperationVisibility, SmallSwitchesOnlyTouchWhatTheyAreFor)
{
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f));
    facade().setNormal2DShow(model->uuid, false);
    EXPECT_TRUE(model->visibility());
    facade().setNormal2DShow(drawing->uuid, false);
    EXPECT_FALSE(drawing->visibility());

    // Rapid moves: only a toolpath material has the switch.
    facade().showOrhideToolPathFastMove(model->uuid, false);
    auto* gcode = box(MeshType::Toolpath, glm::vec3(0.0f), glm::vec3(1.0f));
    delete gcode->material;
    auto* material = new GCodeMaterial();
    gcode->material = material;
    facade().showOrhideToolPathFastMove(gcode->uuid, false);
    EXPECT_TRUE(material->showOnlySlowMove);
    facade().showOrhideToolPathFastMove(gcode->uuid, true);
    EXPECT_FALSE(material->showOnlySlowMove);

    // Tab markers: shown and hidden by their records; a pocket has none to
    // clear.
    support tab;
    tab.idmesh = marker->uuid;
    facade().showOrhideSupportMeshes({tab}, false);
    EXPECT_FALSE(marker->visibility());
    facade().showOrhideSupportMeshes({tab}, true);
    EXPECT_TRUE(marker->visibility());
    Pocket2DPath pocket;
    const std::size_t before = step->children.size();
    facade().clearSupportFromMeshes(&pocket);
    EXPECT_EQ(step->children.size(), before);
}
