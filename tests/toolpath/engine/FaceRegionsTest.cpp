// Flat regions of a triangle topology and their boundary loops, and the
// developer probes of the path generator.

#include "tests/toolpath/engine/MeshFixtures.h"

#include "tests/support/EngineScene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/TriangleFaceGroups.h"

#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <map>
#include <memory>

namespace {

// A topology welded from triangles as the detectors build it, with twins
// linked between triangles that run a shared edge both ways.
class Topology
{
public:
    // Works in two passes: first every triangle gets its points, half-edges, links and normal,
    // then twins are matched. The second pass searches the edges leaving a point, so it can run
    // only when all triangles are in.
    explicit Topology(const meshfixture::Corners& corners)
    {
        // Keyed on the exact coordinates: corners weld only if all three floats are equal, so
        // fixtures must repeat shared corners exactly.
        std::map<std::tuple<float, float, float>, TvTopoPoint*> weld;
        auto pointAt = [&](const glm::vec3& p) {
            // The lookup inserts a null pointer for a new position, and the reference lets the
            // assignment below fill that same map entry.
            TvTopoPoint*& slot = weld[std::make_tuple(p.x, p.y, p.z)];
            if (!slot) {
                points.push_back(std::make_unique<TvTopoPoint>());
                slot = points.back().get();
                slot->position = p;
            }
            return slot;
        };
        // Three corners make one triangle; an incomplete triple at the end is ignored, and fewer
        // than three corners give no faces.
        for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
            faces.push_back(std::make_unique<TvTopoFace>());
            TvTopoFace* face = faces.back().get();
            TvTopoPoint* p[3] = {pointAt(corners[k]), pointAt(corners[k + 1]),
                                 pointAt(corners[k + 2])};
            for (int e = 0; e < 3; ++e) {
                halfEdges.push_back(std::make_unique<TvTopoHalfEdge>());
                TvTopoHalfEdge* h = halfEdges.back().get();
                h->from = p[e];
                h->to = p[(e + 1) % 3];
                h->face = face;
                face->edges[e] = h;
                // Each point lists the half-edges that leave it, which is what the twin search
                // walks.
                p[e]->edges.push_back(h);
            }
            // A separate loop because edge 0 needs edges 1 and 2 to exist already. For e = 2 the
            // next edge is 0 and the previous one is 1.
            for (int e = 0; e < 3; ++e) {
                face->edges[e]->next = face->edges[(e + 1) % 3];
                face->edges[e]->prev = face->edges[(e + 2) % 3];
            }
            // Counter-clockwise corners seen from above give a normal towards +z: (0,0,0),
            // (1,0,0), (1,1,0) yield (0,0,1). The corners must not lie on one line, since a zero
            // vector cannot be normalised.
            const glm::vec3 n =
                glm::cross(p[1]->position - p[0]->position, p[2]->position - p[1]->position);
            face->normal = glm::normalize(n);
            // Taken from the cross product before normalising, so it is the signed area of the
            // triangle projected on XY: 0.5 for the example above, 0 for a vertical wall.
            face->weight = n.z / 2.0f;
        }
        // The twin of a half-edge A to B is one leaving B that ends at A. Triangles that run the
        // shared edge in the same direction find no match here, nor do edges on the outer
        // boundary.
        for (auto& h : halfEdges)
            for (TvTopoHalfEdge* other : h->to->edges)
                if (other->to == h->from)
                    h->twin = other;
    }

    // The pointers are borrowed and in the order the triangles were given; the Topology must
    // outlive the list and the regions and loops made from it.
    std::vector<TvTopoFace*> faceList() const
    {
        std::vector<TvTopoFace*> list;
        for (const auto& face : faces)
            list.push_back(face.get());
        return list;
    }

    // The elements are held by unique_ptr so that the raw links between them stay valid while the
    // vectors grow.
    std::vector<std::unique_ptr<TvTopoPoint>> points;
    std::vector<std::unique_ptr<TvTopoHalfEdge>> halfEdges;
    std::vector<std::unique_ptr<TvTopoFace>> faces;
};

std::vector<std::size_t> loopSizes(const std::vector<std::vector<TvTopoHalfEdge*>>& loops)
{
    std::vector<std::size_t> sizes;
    for (const auto& loop : loops)
        sizes.push_back(loop.size());
    return sizes;
}

TEST(FaceRegions, CoplanarNeighboursFormOneRegionWithOneLoop)
{
    meshfixture::Corners corners;
    meshfixture::quad(corners, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    Topology topology(corners);
    const auto regions = groupTriangleFaces(topology.faceList());
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].size(), 2u);
    const auto loops = reLinkTriFaces(regions);
    // Two triangles have six half-edges; the two along the shared diagonal drop out and leave
    // four. Fatal on mismatch because the loop below indexes loops[0] up to 3.
    ASSERT_EQ(loopSizes(loops), std::vector<std::size_t>{4});
    // Each half-edge is followed by the one starting where it ends.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(loops[0][k]->to, loops[0][(k + 1) % 4]->from);
}

TEST(FaceRegions, CubeGivesSixRegionsOfFourEdgedLoops)
{
    Topology topology(meshfixture::boxCorners({0, 0, 0}, {1, 1, 1}));
    const auto regions = groupTriangleFaces(topology.faceList());
    ASSERT_EQ(regions.size(), 6u);
    for (const auto& region : regions) {
        EXPECT_EQ(region.size(), 2u);
        EXPECT_TRUE(std::is_sorted(region.begin(), region.end()));
    }
    EXPECT_EQ(loopSizes(reLinkTriFaces(regions)), std::vector<std::size_t>(6, 4));
}

TEST(FaceRegions, SteepNeighboursLoneTrianglesAndEmptyLists)
{
    // Two triangles meeting at 90 degrees along x = 1.
    Topology bent({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}});
    // The triangles run the edge between (1,0,0) and (1,1,0) in opposite directions, so they are
    // linked as twins and only the angle keeps them apart. The shared edge then stays a border of
    // both, giving two loops of three.
    const auto bentRegions = groupTriangleFaces(bent.faceList());
    EXPECT_EQ(bentRegions.size(), 2u);
    // The extra parentheses keep the comma in {3, 3} from splitting the macro's arguments.
    EXPECT_EQ(loopSizes(reLinkTriFaces(bentRegions)), (std::vector<std::size_t>{3, 3}));

    Topology lone({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const auto loneRegions = groupTriangleFaces(lone.faceList());
    ASSERT_EQ(loneRegions.size(), 1u);
    EXPECT_EQ(loopSizes(reLinkTriFaces(loneRegions)), std::vector<std::size_t>{3});

    EXPECT_TRUE(groupTriangleFaces({}).empty());
    EXPECT_TRUE(reLinkTriFaces({}).empty());
}

// The view is not installed by default, so a test can check a probe both before and after
// install().
class DevProbes : public ::testing::Test
{
protected:
    void install()
    {
        view.mainScene = &fixture.scene;
        SceneView::install(&view);
    }
    // The installed pointer refers to a member of this fixture, so it is cleared before the
    // fixture goes away. It runs after a fatal assertion too, which keeps later tests from seeing
    // a dead view.
    void TearDown() override { SceneView::install(nullptr); }

    // Returns a copy of the list, so a result kept by a test does not change when more is drawn.
    std::vector<Mesh*> unnamedLayer() { return fixture.scene.layers["_unnamed_"]; }

    // Must stay ahead of the generator, whose initialiser takes the address of this fixture's
    // scene.
    brenwick::test::EngineScene fixture;
    PathGenerator generator{&fixture.scene};
    SceneView view;
};

TEST_F(DevProbes, DebugPathDrawsClosedRingsIntoTheInstalledScene)
{
    const std::vector<glm::vec3> unitSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(PathGenerator::debugPath(unitSquare, glm::mat4(1.0f), {1, 0, 0}, true), nullptr);

    install();
    Mesh* mesh = PathGenerator::debugPath(unitSquare, glm::mat4(1.0f), {1, 0, 0}, true);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "debug_path");
    EXPECT_EQ(mesh->kind, MeshType::Toolpath);
    // The closed ring is stored as segment pairs: four sides give eight points, the last pair
    // running back to the start.
    EXPECT_EQ(mesh->geometry->position.data, (std::vector<glm::vec3>{{0, 0, 0},
                                                                     {1, 0, 0},
                                                                     {1, 0, 0},
                                                                     {1, 1, 0},
                                                                     {1, 1, 0},
                                                                     {0, 1, 0},
                                                                     {0, 1, 0},
                                                                     {0, 0, 0}}));
    // A single mesh in the layer also shows that the call made before install() left nothing
    // behind.
    EXPECT_EQ(unnamedLayer(), std::vector<Mesh*>{mesh});

    EXPECT_EQ(PathGenerator::debugPath({{0, 0, 0}}, glm::mat4(1.0f), {1, 0, 0}, true), nullptr);
    // An open path keeps one vertex per point, four here. The matrix has 2 in its w place as well,
    // so the third corner (1,1,0) comes out as (2,2,0) only because the result is not divided by
    // w.
    Mesh* open = PathGenerator::debugPath(unitSquare, glm::mat4(2.0f), {1, 0, 0}, false);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->geometry->position.data.size(), 4u);
    EXPECT_EQ(open->geometry->position.data[2], glm::vec3(2, 2, 0));
}

TEST_F(DevProbes, ProbesRunTheInstalledHooksAndNothingWithoutThem)
{
    std::unique_ptr<Mesh> box(meshfixture::boxMesh({0, 0, 0}, {1, 1, 1}));
    const std::vector<Mesh*> selection{box.get()};
    // With no hooks set, the measuring probes return an empty optional, the others do nothing, and
    // simplifying hands the selection back.
    EXPECT_FALSE(generator.testRoundCorner(selection).has_value());
    EXPECT_FALSE(generator.testNarrowDist(selection).has_value());
    generator.testSuitableRadius(selection);
    generator.testSlicePath(selection, 0);
    EXPECT_EQ(generator.meshesSimplify(selection, true), selection);

    std::vector<float> candidates;
    int partRuns = 0;
    // The result encodes the arguments: 1.0 for the one-mesh selection can come only from a call
    // with `outside` false.
    generator.devProbes.roundCorner2D = [](const std::vector<Mesh*>& meshes, bool outside) {
        return outside ? -1.0f : static_cast<float>(meshes.size());
    };
    // Adding 4 to the limit makes the 4.0 expected below prove that the probe passes a limit of 0.
    generator.devProbes.verticalRoundCorner = [](const std::vector<Mesh*>&, float limit, bool) {
        return limit + 4.0f;
    };
    generator.devProbes.suitableClearTools = [&](Mesh*, const std::vector<float>& first,
                                                 const std::vector<float>& diameters, bool) {
        EXPECT_TRUE(first.empty());
        candidates = diameters;
        return diameters;
    };
    generator.devProbes.detectParts = [&](const std::vector<Mesh*>&) { return ++partRuns > 0; };
    generator.devProbes.sliceAll = [](const std::vector<Mesh*>&, const ContourParam& param) {
        EXPECT_EQ(param.toolRadius, 1.0f);
        return DevProbeHooks::SliceMap{
            {0, {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 1}, {2, 0, 1}}}}};
    };

    EXPECT_EQ(generator.testRoundCorner(selection), 1.0f);
    EXPECT_EQ(generator.testVerticalRoundCorner_3d(selection), 4.0f);
    // Run before the real selection, while `candidates` is still empty, so a list of diameters
    // reaching the hook would show.
    generator.testSuitableRadius({});
    EXPECT_TRUE(candidates.empty());
    generator.testSuitableRadius(selection);
    EXPECT_EQ(candidates, (std::vector<float>{6.35f, 6.0f, 4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f}));
    EXPECT_EQ(generator.meshesSimplify(selection, false), selection);
    // The counter lives in the detectParts hook, so one run means that simplifying with `false`
    // called it exactly once.
    EXPECT_EQ(partRuns, 1);

    // The slices are drawn into the installed scene, so the view has to be in place before the
    // call.
    install();
    generator.testSlicePath(selection, 3);
    const std::vector<Mesh*> drawn = unnamedLayer();
    ASSERT_EQ(drawn.size(), 2u);
    // The hook returned two paths in one layer; each becomes its own mesh, and their first colours
    // tell the drawing order.
    EXPECT_EQ(drawn[0]->geometry->color.data.front(), glm::vec3(0.0f));
    EXPECT_EQ(drawn[1]->geometry->color.data.front(), glm::vec3(0.05f, 0.0f, 0.0f));
}

} // namespace
