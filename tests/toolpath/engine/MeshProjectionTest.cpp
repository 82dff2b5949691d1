// Filtered projections of facing loops, face projections of STEP models and
// the through holes of a visible model.

#include "tests/toolpath/engine/MeshFixtures.h"

#include "tests/support/EngineScene.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using meshfixture::signedArea;

// The fixture pairs a scene with a generator that reads it and keeps the source meshes alive for
// the length of a test. A test builds a source mesh, hands the raw pointer to the generator and
// reduces the returned line meshes to pairs of area and height. That makes the checks independent
// of where an outline starts, which way it runs and the order in which outlines are made.
class MeshProjection : public ::testing::Test
{
protected:
    // Takes ownership: the mesh is deleted with the fixture. The raw pointer stays good while the
    // vector grows, because growth moves the unique_ptr and not the mesh.
    Mesh* model(Mesh* mesh)
    {
        models.emplace_back(mesh);
        return mesh;
    }
    AxisNodeMesh* node() { return fixture.scene.getCoordinateById(fixture.coordinateId); }

    // Heights and absolute areas of the made outlines, by area.
    static std::vector<std::pair<double, float>> outlines(const std::vector<Mesh*>& made)
    {
        // Precondition: a made mesh has at least one vertex, since the height is read from the
        // first one.
        std::vector<std::pair<double, float>> result;
        for (const Mesh* mesh : made) {
            const std::vector<glm::vec3>& v = mesh->geometry->position.data;
            std::vector<glm::vec3> ring;
            // Outlines are stored as segment pairs a-b, b-c, c-a, so every second vertex gives the
            // ring a, b, c without repeats.
            for (std::size_t k = 0; k < v.size(); k += 2)
                ring.push_back(v[k]);
            // Rounding to hundredths lets the tests compare areas with ==: 99.998 becomes 100.0.
            // The absolute value drops the winding, which differs between outer rings and holes.
            result.emplace_back(std::round(std::abs(signedArea(ring)) * 100.0) / 100.0,
                                v.front().z);
        }
        // Pairs sort by area first and by height on a tie, so expected lists have to be written in
        // ascending area.
        std::sort(result.begin(), result.end());
        return result;
    }

    // A STEP model of two squares: face 1 (2 x 2) and face 2 (3 x 3).
    Mesh* twoFaceStepModel()
    {
        meshfixture::Corners corners;
        meshfixture::quad(corners, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1});
        meshfixture::quad(corners, {5, 0, 1}, {8, 0, 1}, {8, 3, 1}, {5, 3, 1});
        Mesh* mesh = model(meshfixture::triangleMesh(corners, MeshType::StepModel));
        // One face id per position. All start as face 2, then the first four, which belong to the
        // small square, become face 1.
        std::vector<float> faces(mesh->geometry->position.data.size(), 2.0f);
        std::fill(faces.begin(), faces.begin() + 4, 1.0f);
        mesh->geometry->face_id.setData(faces);
        // Face 9 does not exist in this model, so a projection that leaves its own working
        // selection behind cannot be mistaken for one that restored it.
        mesh->pickedFace = 9;
        mesh->selectedFaces = {9};
        return mesh;
    }

    // Declared before the generator, which takes the address of this scene in its initialiser;
    // members are initialised in declaration order.
    brenwick::test::EngineScene fixture;
    PathGenerator generator{&fixture.scene};
    std::vector<std::unique_ptr<Mesh>> models;
    const glm::vec3 red{1.0f, 0.0f, 0.0f};
};

TEST_F(MeshProjection, OutlinesLieAtTheHeightOfTheFacingTriangles)
{
    Mesh* box = model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 10}));
    // Two cells side by side, 20 long and 10 wide together, with tops at 10 and 5. They merge into
    // one outline of area 200.
    Mesh* stepped = model(meshfixture::cellPlate({20, 30, 40}, {0, 10}, {{10, 5}}));
    struct Case
    {
        Mesh* mesh;
        // Chooses the height when the facing triangles differ: the stepped plate gives its lowest,
        // 5, for false and its highest, 10, for true.
        bool top;
        std::vector<std::pair<double, float>> expected;
    };
    const Case cases[] = {
        {box, false, {{100.0, 10.0f}}}, // only the top faces up
        {box, true, {{100.0, 10.0f}}},
        {stepped, false, {{200.0, 5.0f}}},
        {stepped, true, {{200.0, 10.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        const std::vector<Mesh*> made = generator.generateContour2DByProjectMesh_DozIr(
            {c.mesh}, red, c.top, PathGenerator::All);
        EXPECT_EQ(outlines(made), c.expected);
        for (const Mesh* mesh : made) {
            // Made meshes hang under the active coordinate node, so unlike the sources they are
            // not put into models.
            EXPECT_EQ(mesh->parent, node());
            EXPECT_EQ(mesh->kind, MeshType::Vector2D);
            EXPECT_EQ(mesh->geometry->color.data.front(), red);
        }
    }
}

TEST_F(MeshProjection, PlateFiltersKeepAllTheLargestOrTheWideHole)
{
    struct Case
    {
        // Worked through: 5.003 + 3.19 = 8.193 goes to 1049/128 = 8.1953, a width of 3.1953, which
        // is kept. 5.003 + 3.18 = 8.183 goes to 1047/128 = 8.1797, a width of 3.1797, which is
        // dropped.
        float holeWidth;
        PathGenerator::ProjectContourFilter filter;
        std::vector<double> areas;
    };
    const Case cases[] = {
        {3.19f, PathGenerator::All, {31.9, 400.0}},
        {3.19f, PathGenerator::LargestOnly, {400.0}},
        {3.19f, PathGenerator::HolesOnly, {31.9}},
        {3.18f, PathGenerator::HolesOnly, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holeWidth << " filter " << c.filter);
        // The union works on a grid of 1/128: the hole starts at 5.003, which
        // rounds to 5, so that its far side rounds outwards and 3.19 stays
        // at least 3.189 wide, and 3.18 at most 3.18.
        const std::vector<Mesh*> made = generator.generateContour2DByProjectMesh_DozIr(
            {model(meshfixture::holedPlate(c.holeWidth, 5.003f))}, red, true, c.filter);
        const auto found = outlines(made);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(found.size(), c.areas.size());
        // The tolerance covers the grid: the hole is 10 long, so its area comes out near 31.95 and
        // not 31.9.
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i].first, c.areas[i], 0.1);
        // Numbering starts at 0 in each call and follows the filter, so a lone hole is contour 0
        // even though the outer ring was dropped.
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(made[i]->name, "project_contour" + std::to_string(i));
    }
}

TEST_F(MeshProjection, FaceMembersProjectTheChosenFacesAndRestoreTheSelection)
{
    // Shared by both members. Each round has to leave the selection and the indices as it found
    // them, or the second member starts from a changed model.
    Mesh* step = twoFaceStepModel();
    using Member =
        std::vector<Mesh*> (PathGenerator::*)(Mesh*, const std::vector<int>&, const glm::vec3&,
                                              bool, PathGenerator::ProjectContourFilter);
    for (Member member : {&PathGenerator::generateContour2DByProjectMeshFaces_DozIr,
                          &PathGenerator::generateContour2DByProjectMeshFacesYK_DozIr}) {
        const std::vector<Mesh*> second =
            (generator.*member)(step, {2}, red, true, PathGenerator::All);
        ASSERT_EQ(second.size(), 1u);
        // Only the 3 x 3 square is projected. The exact comparison works because outlines() has
        // rounded the area.
        EXPECT_EQ(outlines(second).front().first, 9.0);
        // The squares lie apart, at x 0 to 2 and 5 to 8, so they stay two outlines.
        EXPECT_EQ((generator.*member)(step, {1, 2}, red, true, PathGenerator::All).size(), 2u);
        EXPECT_EQ(step->pickedFace, 9);
        EXPECT_EQ(step->selectedFaces, std::vector<int32_t>{9});

        // An empty face list means nothing to project, not the whole model.
        EXPECT_TRUE((generator.*member)(step, {}, red, true, PathGenerator::All).empty());
        // A mesh that is not a STEP model is refused, and its selection keeps the default values.
        Mesh* plain = model(meshfixture::boxMesh({0, 0, 0}, {1, 1, 1}));
        EXPECT_TRUE((generator.*member)(plain, {1}, red, true, PathGenerator::All).empty());
        EXPECT_EQ(plain->pickedFace, -1);
        EXPECT_TRUE(plain->selectedFaces.empty());

        // A projection that throws still gives the selection back.
        const std::vector<uint32_t> indices = step->geometry->indices.data;
        // Far beyond the number of positions, so reading the triangles throws in the middle of the
        // projection, after the selection has been replaced.
        step->geometry->indices.data[0] = 1000;
        EXPECT_THROW((generator.*member)(step, {2}, red, true, PathGenerator::All),
                     std::out_of_range);
        EXPECT_EQ(step->pickedFace, 9);
        EXPECT_EQ(step->selectedFaces, std::vector<int32_t>{9});
        step->geometry->indices.data = indices;
    }
}

TEST_F(MeshProjection, ThroughHolesReportEveryHoleAndHonourTheCallbacks)
{
    Mesh* plate = model(meshfixture::holedPlate(3.0f));
    struct Report
    {
        int index;
        Mesh* mesh;
        bool accepted;
    };
    std::vector<Report> reports;
    PathGenerator::VisibleModelContourOptions options;
    // Called for refused holes too, so it sees a hole even when the call returns no mesh.
    options.onHole = [&](int index, const std::vector<glm::dvec2>& ring, Mesh* mesh,
                         bool accepted) {
        // The hole is 3 wide and 10 long; the ring is passed without a promise about its winding.
        EXPECT_NEAR(std::abs(signedArea(ring)), 30.0, 1e-2);
        reports.push_back({index, mesh, accepted});
    };
    // Returning true offers z as the height of the contour. Infinity is offered here to show that
    // a non-finite height is not taken over.
    options.holeZ = [](int, const std::vector<glm::dvec2>&, double& z) {
        z = std::numeric_limits<double>::infinity();
        return true;
    };

    // The 3-wide hole fails the size rule; no meshes are asked for anyway.
    EXPECT_TRUE(generator.generateThroughHoleContoursByProjectVisibleModel(plate, options).empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].index, 0);
    // With createMeshes off there is no mesh to hand over, whatever the verdict on the hole.
    EXPECT_EQ(reports[0].mesh, nullptr);
    EXPECT_FALSE(reports[0].accepted);

    options.createMeshes = true;
    // The callback's verdict replaces the size rule, so the same 3-wide hole now passes.
    options.acceptHole = [](int, const std::vector<glm::dvec2>&) { return true; };
    // The callback appends to the same list on every call; without this the count below would
    // include the first run.
    reports.clear();
    const std::vector<Mesh*> made =
        generator.generateThroughHoleContoursByProjectVisibleModel(plate, options);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].mesh, made[0]);
    EXPECT_TRUE(reports[0].accepted);
    EXPECT_EQ(made[0]->name, "project_contour0");
    EXPECT_EQ(made[0]->parent, node());
    EXPECT_EQ(made[0]->geometry->position.data.front().z, 0.0f); // the infinite z is ignored

    // A finite height is used as given, and 7.5 is exact in float, so it can be compared with ==.
    options.holeZ = [](int, const std::vector<glm::dvec2>&, double& z) {
        z = 7.5;
        return true;
    };
    const std::vector<Mesh*> raised =
        generator.generateThroughHoleContoursByProjectVisibleModel(plate, options);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0]->geometry->position.data.front().z, 7.5f);

    // The callback still accepts every hole, so the empty result comes from the hidden plate
    // alone. Holes of a hidden model are not even reported.
    plate->show(false);
    reports.clear();
    EXPECT_TRUE(generator.generateThroughHoleContoursByProjectVisibleModel(plate, options).empty());
    EXPECT_TRUE(reports.empty());
}

} // namespace
