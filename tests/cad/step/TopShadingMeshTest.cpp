// Top shading from the mesh's own triangles, the blocker rules both
// computations share, the cache slots, and the selection filter built on
// them. Meshes and records are made in code.

#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingFilter.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int>;

// The same rectangle seen from below (its triangles face down).
Quad underside(float face, float x0, float y0, float x1, float y1, float z)
{
    // Swapping the second and fourth corners turns the order 0, 1, 2, 3 into 0, 3, 2, 1. The
    // outline stays the same but the winding, and with it the triangles' normal, is reversed.
    Quad q = level(face, x0, y0, x1, y1, z);
    std::swap(q.second[1], q.second[3]);
    return q;
}

// A wall in the plane x = 0 facing -x, from z 0 to 5.
Quad wallAtOrigin(float face)
{
    // The corner order decides the facing: the first edge runs along +z and the next along +y, and
    // z cross y is -x.
    return {face, {{{0, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 10, 0}}}};
}

// The frame is the default one, so up is +z and records and vertices share their coordinates.
// shade writes into the list it is given; tests pass a copy of the cached records, so the cache
// stays unshaded unless ensureTopShading fills it.
class TopShadingMesh : public StepMeshScene
{
protected:
    // Shades the mesh's records from its triangles in the world frame.
    static bool shade(Mesh* mesh, std::vector<StepFaceRecord>& records)
    {
        return computeTopShadingFromMesh(mesh, records, StepFaceFrame{}, nullptr, 1.0, 1.0);
    }

    // A plate `thickness` thick: face 1 its top, face 2 its bottom.
    Mesh* plate(float thickness)
    {
        // The plate has no side walls, yet the neighbour lists make its two faces adjacent. The
        // bottom is still shaded by the top, because adjacency excuses a blocker for walls, not
        // for a level face. Each record's normal has to agree with the winding of its rectangle.
        return stepMesh({planeRecord(1, {0, 0, 1}), planeRecord(2, {0, 0, -1})}, {{2}, {1}},
                        {level(1, 0, 0, 10, 10, thickness), underside(2, 0, 0, 10, 10, 0)});
    }
};

using TopShadingFilter = TopShadingMesh;

TEST_F(TopShadingMesh, ThePlateBottomIsShadedByItsTop)
{
    // 0.008 thick: only a sample moved 0.1 below the bottom meets the top.
    Mesh* mesh = plate(0.008f);
    double elapsed = -1.0;
    std::vector<StepFaceRecord> records = mesh->stepFaceCache->stepFaceRecords;
    // From a start at z -0.1 the top lies 0.108 up the ray, while from the bottom itself it would
    // be just 0.008 away.
    ASSERT_TRUE(computeTopShadingFromMesh(mesh, records, StepFaceFrame{}, &elapsed, 1.0, 1.0));
    EXPECT_GE(elapsed, 0.0);
    EXPECT_FALSE(records[0].topShaded);
    EXPECT_EQ(records[0].topShadingFaceIndex, -1);
    EXPECT_TRUE(records[1].topShaded);
    EXPECT_EQ(records[1].topShadingFaceIndex, 1);

    // Without an index list consecutive vertex triples form the triangles.
    Geometry& g = *mesh->geometry;
    std::vector<glm::vec3> flat;
    std::vector<float> ids;
    // Each index becomes a vertex of its own, with position and face id copied together. Two
    // rectangles of two triangles give 12 vertices, and both new lists are finished before the old
    // ones are replaced, since corners are shared.
    for (uint32_t i : g.indices.data) {
        flat.push_back(g.position.data[i]);
        ids.push_back(g.face_id.data[i]);
    }
    g.position.data = flat;
    g.face_id.data = ids;
    g.indices.data.clear();
    // Starts again from the unshaded records, so the flag below must come from the run without
    // indices.
    records = mesh->stepFaceCache->stepFaceRecords;
    ASSERT_TRUE(shade(mesh, records));
    EXPECT_TRUE(records[1].topShaded);
}

TEST_F(TopShadingMesh, TessellationsThatDoNotMatchTheRecordsFail)
{
    struct Case
    {
        const char* name;
        void (*spoil)(Mesh&);
    };
    // Each entry spoils one thing on a sound plate, and the computation must refuse it instead of
    // shading with part of the data.
    const Case cases[] = {
        {"triangle mixing two faces", [](Mesh& m) { m.geometry->face_id.data[1] = 2; }},
        {"face without triangles",
         [](Mesh& m) {
             // The record is valid in itself, but no vertex carries id 3, so the face could not be
             // sampled.
             m.stepFaceCache->stepFaceRecords.push_back(planeRecord(3, {1, 0, 0}));
         }},
        {"face id beyond the records",
         [](Mesh& m) {
             // The bottom's triangles stay consistent with each other; they name a face 3 where
             // there are two records.
             for (float& id : m.geometry->face_id.data)
                 if (id == 2)
                     id = 3;
         }},
        {"index out of range", [](Mesh& m) { m.geometry->indices.data[4] = 99; }},
        {"index count not a multiple of 3", [](Mesh& m) { m.geometry->indices.data.pop_back(); }},
        {"face ids fewer than vertices", [](Mesh& m) { m.geometry->face_id.data.pop_back(); }},
        {"non-finite vertex", [](Mesh& m) { m.geometry->position.data[0].y = NAN; }},
        {"records out of order",
         [](Mesh& m) {
             // The record at index 0 now belongs to face 2, which breaks the rule that face f sits
             // at index f - 1.
             std::swap(m.stepFaceCache->stepFaceRecords[0], m.stepFaceCache->stepFaceRecords[1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = plate(1.0f);
        c.spoil(*mesh);
        // Copied after the spoiling, because some of the cases change the cached records and not
        // the geometry.
        std::vector<StepFaceRecord> records = mesh->stepFaceCache->stepFaceRecords;
        EXPECT_FALSE(shade(mesh, records));
    }
    // ensureTopShading reports the failure and leaves slot and records alone.
    Mesh* mesh = plate(1.0f);
    mesh->geometry->face_id.data[1] = 2;
    EXPECT_FALSE(ensureTopShading(mesh, TopShadingSlot::Chain, true, 1.0, 1.0));
    EXPECT_FALSE(mesh->stepFaceCache->stepFaceChainCache.valid);
    EXPECT_FALSE(mesh->stepFaceCache->stepFaceWorldRecords[1].topShaded);
    // A missing mesh is a failure for the direct computation, whereas ensureTopShading treats it
    // as nothing to do and returns true.
    EXPECT_FALSE(computeTopShadingFromMesh(nullptr, mesh->stepFaceCache->stepFaceRecords,
                                           StepFaceFrame{}, nullptr, 1.0, 1.0));
}

TEST_F(TopShadingMesh, BlockerRulesOfAWall)
{
    // The two round blockers differ in their blend role alone; the size of 2 stays on both. At the
    // same height of 2.5 the fillet is ignored and the plain round face shades, so the role makes
    // the difference.
    StepFaceRecord fillet = faceRecord(2, StepSurfaceKind::Cylinder, {0, 1, 0}, 0, 0, 2);
    fillet.blendRole = StepFaceBlendRole::EdgeBlend;
    fillet.blendSize = 2.0;
    StepFaceRecord plainRound = fillet;
    plainRound.blendRole = StepFaceBlendRole::None;
    StepFaceRecord bore = faceRecord(1, StepSurfaceKind::Cylinder, {0, 0, 1}, 0, 5, 3);
    // The first sample of the wall sits at z 5/3 + 0.05.
    const float sampleZ = 5.0f / 3.0f + 0.05f;
    struct Case
    {
        const char* name;
        StepFaceRecord wall, blocker;
        Quad blockerQuad;
        bool adjacent;
        int32_t shadedBy;
    };
    // The level blockers span x = 0, so they lie above the wall on both sides of its plane. Pairs
    // of cases change one condition at a time: the same overhang at z 8 shades a wall when it is
    // separate and not when it is adjacent, for a plane wall and for a bore wall alike.
    const Case cases[] = {
        {"overhang above a plane wall", planeRecord(1, {-1, 0, 0}), planeRecord(2, {0, 0, -1}),
         underside(2, -5, 0, 5, 10, 8), false, 2},
        {"adjacent overhang above a plane wall", planeRecord(1, {-1, 0, 0}),
         planeRecord(2, {0, 0, -1}), underside(2, -5, 0, 5, 10, 8), true, -1},
        {"a wall above a wall",
         planeRecord(1, {-1, 0, 0}),
         planeRecord(2, {1, 0, 0}),
         {2, {{{-5, 0, 6}, {-5, 0, 9}, {5, 10, 9}, {5, 10, 6}}}},
         false,
         -1},
        {"fillet 2.5 above a plane wall", planeRecord(1, {-1, 0, 0}), fillet,
         level(2, -1, 0, 1, 10, sampleZ + 2.5f), false, -1},
        {"fillet 3.5 above a plane wall", planeRecord(1, {-1, 0, 0}), fillet,
         level(2, -1, 0, 1, 10, sampleZ + 3.5f), false, 2},
        {"round face 2.5 above a plane wall", planeRecord(1, {-1, 0, 0}), plainRound,
         level(2, -1, 0, 1, 10, sampleZ + 2.5f), false, 2},
        {"adjacent floor above a bore wall", bore, planeRecord(2, {0, 0, -1}),
         underside(2, -5, 0, 5, 10, 8), true, -1},
        {"floor above a bore wall", bore, planeRecord(2, {0, 0, -1}), underside(2, -5, 0, 5, 10, 8),
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adjacency is given in both directions, as lists of face ids indexed by face id minus
        // one.
        const std::vector<std::vector<int32_t>> neighbours =
            c.adjacent ? std::vector<std::vector<int32_t>>{{2}, {1}}
                       : std::vector<std::vector<int32_t>>{{}, {}};
        // The wall comes first, so its result is at index 0. Nothing is asked about the blocker's
        // own shading.
        Mesh* mesh = stepMesh({c.wall, c.blocker}, neighbours, {wallAtOrigin(1), c.blockerQuad});
        std::vector<StepFaceRecord> records = mesh->stepFaceCache->stepFaceRecords;
        ASSERT_TRUE(shade(mesh, records));
        EXPECT_EQ(records[0].topShaded, c.shadedBy != -1);
        EXPECT_EQ(records[0].topShadingFaceIndex, c.shadedBy);
    }
}

TEST_F(TopShadingMesh, SlotsHoldWhileAnglesAndUpStay)
{
    Mesh* mesh = plate(1.0f);
    ASSERT_TRUE(ensureTopShading(mesh, TopShadingSlot::Chain, true, 1.0, 1.0));
    // A reference into the cache, so later checks see what further calls do to the slot.
    const StepTopShadingCache& chain = mesh->stepFaceCache->stepFaceChainCache;
    EXPECT_TRUE(chain.valid);
    // Both lists follow the records: entry 0 is the open top, and entry 1 the bottom with face 1
    // as its cause.
    EXPECT_EQ(chain.topShaded, (std::vector<bool>{false, true}));
    EXPECT_EQ(chain.topShadingFaceIndex, (std::vector<int32_t>{-1, 1}));
    EXPECT_TRUE(mesh->stepFaceCache->stepFaceWorldRecords[1].topShaded);
    EXPECT_TRUE(isSameUpDirection(topShadingUpDirections().at(mesh->uuid + ":chain"), {0, 0, 1}));

    // The feature slot is not filled without leave to compute.
    EXPECT_FALSE(ensureTopShading(mesh, TopShadingSlot::Feature, false, 1.0, 1.0));
    // A hit copies the slot; a broken tessellation shows nothing is computed.
    mesh->geometry->face_id.data[1] = 2;
    // The slot still holds true, so the flag can return only by being copied from it.
    mesh->stepFaceCache->stepFaceWorldRecords[1].topShaded = false;
    ASSERT_TRUE(ensureTopShading(mesh, TopShadingSlot::Chain, false, 1.0, 1.0));
    EXPECT_TRUE(mesh->stepFaceCache->stepFaceWorldRecords[1].topShaded);
    // The feature slot with the same angles and up takes the chain's answer.
    ASSERT_TRUE(ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0));
    // The tessellation is still broken here, so the feature slot could not have been filled by
    // computing.
    EXPECT_EQ(mesh->stepFaceCache->stepFaceFeatureCache.topShaded, chain.topShaded);
    // Other angles, or the part turned 90 degrees about X, miss.
    EXPECT_FALSE(ensureTopShading(mesh, TopShadingSlot::Chain, false, 2.0, 1.0));
    // A move and a turn about the vertical axis leave model up at (0, 0, 1), so the slot still
    // holds although the transform has changed.
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(3, 4, 5)) *
                           glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(0, 0, 1)),
                       false);
    EXPECT_TRUE(ensureTopShading(mesh, TopShadingSlot::Chain, false, 1.0, 1.0));
    mesh->setTransform(glm::rotate(glm::mat4(1.0f), float(Math::kPi / 2), glm::vec3(1, 0, 0)),
                       false);
    EXPECT_FALSE(ensureTopShading(mesh, TopShadingSlot::Chain, false, 1.0, 1.0));
    // Restores the vertex to face 1, since the turned part has to be computed again and mixed
    // triangles would make that fail.
    mesh->geometry->face_id.data[1] = 1;
    ASSERT_TRUE(ensureTopShading(mesh, TopShadingSlot::Chain, true, 1.0, 1.0));
    // Up is now model +Y: nothing lies beyond either face.
    EXPECT_FALSE(mesh->stepFaceCache->stepFaceWorldRecords[1].topShaded);
    EXPECT_TRUE(isSameUpDirection(topShadingUpDirections().at(mesh->uuid + ":chain"), {0, 1, 0}));

    // Length plays no part, and a zero or non-finite direction compares equal to +z instead of
    // making the slot miss. A tilt of 0.001, about 0.06 degrees, already counts as a different
    // direction.
    EXPECT_TRUE(isSameUpDirection({0, 0, 0}, {0, 0, 5}));
    EXPECT_TRUE(isSameUpDirection({NAN, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(isSameUpDirection({0, 0.001f, 1}, {0, 0, 1}));
    // Nothing to shade is no failure.
    EXPECT_TRUE(ensureTopShading(nullptr, TopShadingSlot::Chain, true, 1.0, 1.0));
}

TEST_F(TopShadingFilter, SelectionDecisionOfOneFace)
{
    // The record is taken by value, so the plain wall can be reused with a different shading face
    // in each case.
    const auto shaded = [](StepFaceRecord r, int32_t by) {
        r.topShaded = by != -1;
        r.topShadingFaceIndex = by;
        return r;
    };
    StepFaceRecord fillet = faceRecord(3, StepSurfaceKind::Cylinder, {0, 1, 0}, 0, 0, 2);
    fillet.blendRole = StepFaceBlendRole::EdgeBlend;
    StepFaceRecord sphere = faceRecord(4, StepSurfaceKind::Sphere, {0, 0, 0}, 0, 0, 2);
    const StepFaceRecord overhang = planeRecord(5, {0, 0, -1});
    const StepFaceRecord otherWall = planeRecord(6, {1, 0, 0});
    // Face 1 (a plane wall) neighbours faces 3 and 5.
    Mesh* mesh = stepMesh(
        {planeRecord(1, {0, 1, 0}), planeRecord(2, {0, 0, 1}), fillet, sphere, overhang, otherWall},
        {{3, 5}, {}, {1}, {}, {1}, {}}, {});
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    // The table is indexed by face id itself, so six faces need seven entries and entry 0 belongs
    // to no face.
    const std::vector<const StepFaceRecord*> table = buildStepFaceTable(mesh);
    ASSERT_EQ(table.size(), 7u);
    const StepFaceRecord wall = planeRecord(1, {0, 1, 0});
    struct Case
    {
        const char* name;
        StepFaceRecord face;
        bool hidden;
    };
    // For a wall the blocking face decides: another wall or an adjacent fillet is excused, while a
    // downward plane, an untouched sphere or an id of 42 beyond the table keeps it hidden. A plane
    // facing down is hidden even without a blocker. The other faces follow their flag, so a sloped
    // plane stays hidden by the same face 6 that a wall is excused from.
    const Case cases[] = {
        {"unshaded wall", wall, false},
        {"wall shaded by a wall", shaded(wall, 6), false},
        {"wall shaded by an adjacent fillet", shaded(wall, 3), false},
        {"wall shaded by an adjacent overhang", shaded(wall, 5), true},
        {"wall shaded by a sphere it does not touch", shaded(wall, 4), true},
        {"wall shaded by an unknown face", shaded(wall, 42), true},
        {"down-facing plane, nothing below", planeRecord(2, {0, 0, -1}), true},
        {"up-facing plane, shaded", shaded(planeRecord(2, {0, 0, 1}), 5), true},
        {"up-facing plane, open", planeRecord(2, {0, 0, 1}), false},
        {"sloped plane keeps its flag", shaded(planeRecord(2, {1, 0, 1}), 6), true},
        {"sphere keeps its flag", shaded(sphere, 6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isTopShadedForSelection(mesh, &c.face, table, true), c.hidden);
        // With the last argument false no face is hidden, whatever its flag or direction says.
        EXPECT_FALSE(isTopShadedForSelection(mesh, &c.face, table, false));
    }
    EXPECT_FALSE(isTopShadedForSelection(mesh, nullptr, table, true));
    // The exemption is for walls: the upward plane is not excused from face 6, although the wall
    // in the cases above is.
    EXPECT_FALSE(isShadingFaceExempt(mesh, planeRecord(2, {0, 0, 1}), otherWall));
    EXPECT_FALSE(isShadingFaceExempt(nullptr, wall, fillet));
}

TEST_F(TopShadingFilter, BatchFilterDropsHiddenFacesInOrder)
{
    Mesh* mesh = plate(1.0f);
    // Both entries of the shaded bottom are dropped. 0, 9 and -4 name no face of the plate and
    // pass through unchanged, so the filter can be given mixed ids, and the rest keep their order.
    std::vector<int> ids{2, 0, 1, 9, 2, -4};
    filterBatchSelectedFacesByTopShading(mesh, ids);
    EXPECT_EQ(ids, (Ids{0, 1, 9, -4}));

    // The configuration is shared by the process, so it is switched back on below; the tests that
    // follow expect the filter to be active.
    g_step_face_similarity_config().useTopShading = false;
    // A new plate with an empty slot, so the check that the slot is still invalid shows that the
    // disabled filter computes nothing.
    Mesh* untouched = plate(1.0f);
    ids = {2, 1};
    filterBatchSelectedFacesByTopShading(untouched, ids);
    EXPECT_EQ(ids, (Ids{2, 1}));
    EXPECT_FALSE(untouched->stepFaceCache->stepFaceChainCache.valid);
    g_step_face_similarity_config().useTopShading = true;

    // Shading that cannot be made valid filters nothing.
    Mesh* broken = plate(1.0f);
    broken->geometry->face_id.data[1] = 2;
    ids = {2, 1};
    filterBatchSelectedFacesByTopShading(broken, ids);
    EXPECT_EQ(ids, (Ids{2, 1}));
}

TEST_F(TopShadingFilter, FaceTableReachesOnlyKnownIds)
{
    Mesh* mesh = plate(1.0f);
    // The table must be sized by the ids that occur in records and neighbour lists, not by this
    // count, which would ask for two billion pointers.
    mesh->stepFaceCount = 2000000000;
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    EXPECT_EQ(buildStepFaceTable(mesh).size(), 3u);
    // Face 7 is named as a neighbour but has no record. The table grows to 8 entries so that the
    // id can be looked up, and its entry is null, which readers of the table have to check.
    mesh->stepFaceCache->stepFaceNeighbours[0] = {2, 7};
    const std::vector<const StepFaceRecord*> table = buildStepFaceTable(mesh);
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[7], nullptr);
    // Entries point into the world records, so a table is usable only while that vector is not
    // reallocated.
    EXPECT_EQ(table[2], &mesh->stepFaceCache->stepFaceWorldRecords[1]);
    std::vector<int> ids{2, 1};
    // The filter has to work with the oversized count and the unknown neighbour as well, and still
    // drops the shaded bottom.
    filterBatchSelectedFacesByTopShading(mesh, ids);
    EXPECT_EQ(ids, (Ids{1}));
}

} // namespace
