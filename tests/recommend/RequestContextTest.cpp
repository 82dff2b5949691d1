// Requests completed from the open project, and selections measured in the
// workspace's scene through the context the workspace installs.
#include "tests/workspace/FeatureScene.h"

#include "recommend/context/RecommendContext.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/Graph2DToolStrategy.h"
#include "workspace/RecommendContextBinding.h"

#include "project/ProjectManager.h"

#include <gtest/gtest.h>

namespace {

using featurescene::FeatureScene;
using featurescene::lineList;
using featurescene::rectangleRing;

// The project's stock material and chucks, restored on exit.
class ProjectChucks
{
public:
    // The member initialiser copies the whole project record before the body changes it, so saved
    // holds the state from before this object existed.
    ProjectChucks(const QList<double>& clamps, const QVector<int>& codes)
        : saved(ProjectManager::getInstance().getProjectInfo())
    {
        // A reference, not a copy: the writes below must reach the record that the strategies
        // read.
        ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        info.lstClamDiameter = clamps;
        info.vecClamDiameter = codes;
        info.stStockInfo.materialobj.materialId = QStringLiteral("m-alu");
        info.stStockInfo.materialobj.materialSubcategoryName = QStringLiteral("Aluminium 6061");
    }
    // Puts the whole record back, including whatever else a test altered in it meanwhile.
    ~ProjectChucks() { ProjectManager::getInstance().getProjectInfo() = saved; }
    // A copy would write its saved record back a second time, at its own end of life.
    ProjectChucks(const ProjectChucks&) = delete;
    ProjectChucks& operator=(const ProjectChucks&) = delete;

private:
    ProjectInfo saved;
};

// A headless workspace whose context the recommendation sees.
struct BoundScene
{
    BoundScene()
    {
        // The lambda keeps this object's address and asks for the scene when called, so a
        // BoundScene has to stay where it was built.
        RecommendContextBinding::bind([this] { return &work.scene(); });
    }
    // The destructor body runs before members are destroyed, so the context is gone while work
    // still exists.
    ~BoundScene() { RecommendContextBinding::unbind(); }
    FeatureScene work;
};

// Keeps the order of the meshes and reads through each pointer, so none may be null.
std::vector<std::string> idsOf(std::initializer_list<Mesh*> meshes)
{
    std::vector<std::string> ids;
    for (Mesh* mesh : meshes)
        ids.push_back(mesh->uuid);
    return ids;
}

TEST(RequestContext, ProjectMaterialAndChucks)
{
    struct Case
    {
        QList<double> clamps;
        QVector<int> codes;
        QList<double> expected;
    };
    // Codes count only when the clamp list is empty: 1 and 3 then give 3.175 and 6.0. With both
    // lists empty there are no chucks.
    const Case cases[] = {
        {{}, {1, 3}, {3.175, 6.0}},
        {{4.0, 8.0}, {1, 3}, {4.0, 8.0}}, // a clamp list is taken as it is
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the original project and not
        // from the case before.
        ProjectChucks project(c.clamps, c.codes);
        Graph2DRecommendParams flat;
        Graph2DToolStrategy::fillProjectContext(flat);
        Feature3DRecommendParams solid;
        Feature3DToolStrategy::fillProjectContext(solid);
        EXPECT_EQ(flat.chuckDiameters, c.expected);
        EXPECT_EQ(solid.chuckDiameters, c.expected);
        EXPECT_EQ(flat.materialId, "m-alu");
        EXPECT_EQ(flat.materialName, "Aluminium 6061");
        EXPECT_EQ(solid.materialId, "m-alu");
        EXPECT_EQ(solid.materialName, "Aluminium 6061");
    }
}

TEST(RequestContext, SelectionBoundsOfDrawings)
{
    BoundScene bound;
    FeatureScene& work = bound.work;
    // The outline spans 0 to 100 in x and 0 to 50 in y, which the merged extents below rely on.
    Mesh* plate = work.outline(rectangleRing(100.0f, 50.0f, 0.0f, glm::vec3(50, 25, 0)));
    Mesh* line = work.mesh(MeshType::Vector2D, {glm::vec3(0, 70, 0), glm::vec3(10, 70, 0)});
    Mesh* block = work.mesh(MeshType::Model, {glm::vec3(-10, 0, -4), glm::vec3(0, 5, 6)});

    const SelectionBounds flat = Graph2DToolStrategy::computeSelectionBounds(idsOf({plate}));
    EXPECT_TRUE(flat.valid); // height 0 is fine for a drawing
    EXPECT_NEAR(flat.extentX, 100.0, 1e-4);
    EXPECT_NEAR(flat.extentY, 50.0, 1e-4);
    EXPECT_EQ(flat.extentZ, 0.0);

    const SelectionBounds straight = Graph2DToolStrategy::computeSelectionBounds(idsOf({line}));
    // A drawing needs extent in both x and y. The line has none in y, yet its length in x is still
    // reported.
    EXPECT_FALSE(straight.valid);
    EXPECT_NEAR(straight.extentX, 10.0, 1e-4);
    EXPECT_EQ(straight.extentY, 0.0);

    // Several meshes merge; a missing id among them is skipped.
    std::vector<std::string> mixed = idsOf({plate, block, line});
    // Placed between two known ids, so the lookup has to carry on after a miss.
    mixed.insert(mixed.begin() + 1, "no such mesh");
    const SelectionBounds merged = Graph2DToolStrategy::computeSelectionBounds(mixed);
    EXPECT_TRUE(merged.valid);
    // x runs from the block's -10 to the plate's 100, y from 0 to the line's 70, and z from the
    // block's -4 to 6.
    EXPECT_NEAR(merged.extentX, 110.0, 1e-4);
    EXPECT_NEAR(merged.extentY, 70.0, 1e-4);
    EXPECT_NEAR(merged.extentZ, 10.0, 1e-4);

    for (const std::vector<std::string>& nothing :
         {std::vector<std::string>{}, std::vector<std::string>{"no such mesh", ""}}) {
        const SelectionBounds none = Graph2DToolStrategy::computeSelectionBounds(nothing);
        EXPECT_FALSE(none.valid);
        // An invalid result still has plain zero extents, not those of an inverted empty box.
        EXPECT_EQ(none.extentX, 0.0);
        EXPECT_EQ(none.extentY, 0.0);
        EXPECT_EQ(none.extentZ, 0.0);
    }
}

TEST(RequestContext, EdgeLinesOfStepModels)
{
    BoundScene bound;
    FeatureScene& work = bound.work;
    // The edge lines are the model's child and lie on its outline, as a
    // loaded STEP model has them; the model's box holds its children's.
    Mesh* model = work.mesh(MeshType::StepModel, {glm::vec3(0, 0, 0), glm::vec3(20, 10, 5)});
    Mesh* edges = work.mesh(MeshType::StepEdges, {glm::vec3(0, 0, 0), glm::vec3(20, 10, 5)}, model);

    // The edge lines count here, while the merge below, called with true, finds nothing in them
    // alone.
    const SelectionBounds lines = Graph2DToolStrategy::computeSelectionBounds(idsOf({edges}));
    EXPECT_TRUE(lines.valid);
    EXPECT_NEAR(lines.extentX, 20.0, 1e-4);
    glm::AABB box;
    // A far point, so that leftover contents would show in the results.
    box.extend(glm::vec3(1000.0f)); // replaced, not extended
    EXPECT_FALSE(Graph2DToolStrategy::mergeSelectedMeshWorldBounds(idsOf({edges}), box, true));
    EXPECT_TRUE(box.isEmpty());
    // Adding the model makes the same call succeed. Stops the test on failure, as the extents
    // below would mean nothing.
    ASSERT_TRUE(
        Graph2DToolStrategy::mergeSelectedMeshWorldBounds(idsOf({edges, model}), box, true));
    EXPECT_NEAR(box.max.x - box.min.x, 20.0f, 1e-4f);
    EXPECT_NEAR(box.max.z - box.min.z, 5.0f, 1e-4f);
}

TEST(RequestContext, WithoutContextEverySelectionIsEmpty)
{
    FeatureScene work; // a workspace, but no recommendation context
    Mesh* plate = work.outline(rectangleRing(100.0f, 50.0f));
    // Fails at once if a context is still installed from an earlier test.
    ASSERT_EQ(RecommendContext::current(), nullptr);
    EXPECT_FALSE(Graph2DToolStrategy::computeSelectionBounds(idsOf({plate})).valid);
    glm::AABB box;
    EXPECT_FALSE(Graph2DToolStrategy::mergeSelectedMeshWorldBounds(idsOf({plate}), box, false));

    // The workspace's context answers only while installed.
    RecommendContextBinding::bind([&work] { return &work.scene(); });
    // The very scene of this workspace, compared by address.
    EXPECT_EQ(RecommendContext::currentScene(), &work.scene());
    EXPECT_TRUE(Graph2DToolStrategy::computeSelectionBounds(idsOf({plate})).valid);
    // Has to come before work goes out of scope, since the bound lambda refers to it. The checks
    // since bind are EXPECTs, which don't leave the test early and skip this.
    RecommendContextBinding::unbind();
    EXPECT_EQ(RecommendContext::current(), nullptr);
}

// The first non-empty source wins outright: model meshes, then objects, then the keys of the face
// selection. Sources are not merged.
TEST(RequestContext, MeshIdsForTheBox)
{
    struct Case
    {
        std::vector<std::string> models;
        std::vector<std::string> objects;
        // Only the keys can become mesh ids; the face numbers don't appear in the expected lists.
        std::map<std::string, std::vector<std::int32_t>> faces;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"m1", "m2"}, {"o1"}, {{"f1", {1}}}, {"m1", "m2"}}, // model meshes win over objects
        {{}, {"o1"}, {{"f1", {1}}}, {"o1"}},
        {{}, {}, {{"f2", {1}}, {"", {2}}, {"f1", {3}}}, {"f1", "f2"}}, // map order, no empty id
        {{}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Feature3DRecommendParams request;
        request.modelMeshIds = c.models;
        request.objectIds = c.objects;
        request.faceSelection = c.faces;
        EXPECT_EQ(Feature3DToolStrategy::resolveMeshIdsForBounds(request), c.expected);
    }
}

} // namespace
