// The line meshes that outline choices stand for, and the single closed
// polygon of one such mesh with the sentences for what it is not.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineContourExtraction.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <vector>

namespace {

using Points = std::vector<glm::vec3>;

// Lists a ring the way line geometry stores it, two points per side, so four corners become eight
// points. Clockwise swaps the second and fourth corner and keeps the first: square(5, 5, 10, true)
// runs (5, 5), (5, 15), (15, 15), (15, 5).
Points square(float x0, float y0, float size, bool clockwise = false)
{
    Points c = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
    if (clockwise)
        std::swap(c[1], c[3]);
    Points out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        out.push_back(c[i]);
        out.push_back(c[(i + 1) % c.size()]);
    }
    return out;
}

class PcbContourExtract : public PcbProjectFixture
{
protected:
    // Without a parent the mesh goes straight into the scene under "pcb". With one it hangs below
    // that mesh, which lets a test tell a group's children from a line mesh's children.
    Mesh* lines(const Points& points, Mesh* parent = nullptr, std::uint32_t mode = Geometry::kLines)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = mode;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        if (parent)
            parent->add(mesh);
        else
            scene()->add("pcb", mesh);
        return mesh;
    }
    static QString uuid(const Mesh* mesh) { return QString::fromStdString(mesh->uuid); }
    static PCBObjectReference byMeshes(const QStringList& uuids)
    {
        PCBObjectReference reference;
        reference.meshUuids = uuids;
        return reference;
    }
    // Fails the calling test if extraction succeeds, then hands back the message for comparison. A
    // null mesh is passed on as it is.
    QString failure(Mesh* mesh)
    {
        PCBOutlineContour contour;
        QString message;
        EXPECT_FALSE(extractClosedContour(mesh, contour, message));
        return message;
    }
};

// Compared word for word with what extraction reports, so a changed wording there has to be
// repeated here.
const QString kNotLines = "The selected object is not line geometry.";
const QString kNoContour = "The selected object does not contain a closed contour.";
const QString kBranched = "Each selected double-line object must be one unbranched closed contour.";
const QString kNotOne = "Each selected double-line object must contain exactly one closed contour.";

} // namespace

TEST_F(PcbContourExtract, LineMeshesOfReferencesAndLayers)
{
    auto* group = new Mesh("group", nullptr, MeshType::ModelLayer);
    scene()->add("pcb", group);
    Mesh* first = lines(square(0, 0, 10), group);
    Mesh* second = lines(square(20, 0, 10), group);
    // A line mesh's own children are not searched.
    lines(square(40, 0, 10), first);
    // The second mesh is reached twice, through the group and by its own uuid, yet may appear only
    // once. The unknown uuid beside it is skipped without spoiling the reference.
    QList<Mesh*> found = outlineLineMeshes(
        scene(), project(), {byMeshes({uuid(group)}), byMeshes({uuid(second), "unknown"})});
    EXPECT_EQ(found, (QList<Mesh*>{first, second}));

    // Unknown uuids: the layers with the id, in both machining systems.
    auto* bottom = new Coordinates();
    bottom->setId(1);
    project().lstCoordinate.insert(1, bottom);
    Mesh* topLine = lines(square(0, 50, 10));
    Mesh* bottomLine = lines(square(0, 70, 10));
    // Both layers carry id 42, one per system, so a single graphicsId has to yield two meshes, top
    // before bottom.
    for (auto [system, mesh] : {std::pair{top, topLine}, std::pair{bottom, bottomLine}}) {
        auto* layer = new Graphics();
        layer->setId(42);
        layer->setMeshesUuidList({mesh->uuid});
        system->setGraphics({layer});
    }
    PCBObjectReference byId = byMeshes({"unknown"});
    byId.graphicsId = 42;
    found = outlineLineMeshes(scene(), project(), {byId});
    EXPECT_EQ(found, (QList<Mesh*>{topLine, bottomLine}));
    // Found through its uuids, the id is not looked at.
    byId.meshUuids = QStringList{uuid(first)};
    // The reference still holds id 42. Were it also followed, topLine and bottomLine would join
    // the result.
    EXPECT_EQ(outlineLineMeshes(scene(), project(), {byId}), QList<Mesh*>{first});
}

TEST_F(PcbContourExtract, ASquareWeldsWithinAHundredthOfAMillimetre)
{
    // Each corner is given by two segment ends 0.005 mm apart, such as (10, 0.005) and (10, 0), so
    // no joint matches exactly and only welding can close the ring.
    const float g = 0.005f;
    const Points nearly = {{0, 0, 0},       {10, g, 0}, {10, 0, 0},     {10, 10, 0},
                           {10 + g, 10, 0}, {0, 10, 0}, {0, 10 - g, 0}, {g, 0, 0}};
    PCBOutlineContour contour;
    QString message;
    ASSERT_TRUE(extractClosedContour(lines(nearly), contour, message)) << message.toStdString();
    EXPECT_EQ(contour.points.size(), 4);
    // Moving one corner by 0.005 mm along an axis changes the area by 0.5 * 0.005 * 10 = 0.025, so
    // the tolerance holds whichever end stands for a corner.
    EXPECT_NEAR(contour.signedArea, 100.0, 0.2);
    // Compared exactly: the welded corner keeps the end seen first, (0, 0), and is not averaged
    // with its partner at (0.005, 0).
    EXPECT_EQ(contour.points.front(), glm::dvec2(0, 0));

    const float wide = 0.02f;
    EXPECT_EQ(failure(lines({{0, 0, 0},
                             {10, wide, 0},
                             {10, 0, 0},
                             {10, 10, 0},
                             {10 + wide, 10, 0},
                             {0, 10, 0},
                             {0, 10 - wide, 0},
                             {wide, 0, 0}})),
              kBranched)
        << "dangling ends";
}

TEST_F(PcbContourExtract, WhatIsNotOneClosedContour)
{
    // The repeated bottom side gives the corners (0, 0) and (10, 0) three segment ends each
    // instead of two.
    Points doubled = square(0, 0, 10);
    doubled.push_back({0, 0, 0});
    doubled.push_back({10, 0, 0});
    Points two = square(0, 0, 10);
    const Points other = square(20, 0, 10);
    two.insert(two.end(), other.begin(), other.end());
    const Points triangles = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Runs 0 to 5 to 10 and back along the x axis. Every joint has exactly two ends, so the ring
    // counts as closed and only its zero area rules it out.
    const Points flat = {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}};

    EXPECT_EQ(failure(lines(doubled)), kBranched) << "a segment drawn twice";
    EXPECT_EQ(failure(lines(two)), kNotOne);
    EXPECT_EQ(failure(lines(triangles, nullptr, Geometry::kTriangles)), kNotLines);
    EXPECT_EQ(failure(nullptr), kNotLines);
    EXPECT_EQ(failure(lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}})), kNoContour);
    // Seven points make three whole segments and a leftover. The expected message is the one for a
    // missing contour, although loose ends elsewhere give the branched one.
    EXPECT_EQ(
        failure(lines(
            {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}})),
        kNoContour)
        << "an odd count";
    EXPECT_EQ(failure(lines(flat)), "The selected contour has no usable enclosed area.");
}

TEST_F(PcbContourExtract, ShortSegmentsAreIgnoredAndClockwiseIsNegative)
{
    // The extra segment is 0.005 mm long and starts at a corner. If it counted, that corner would
    // have more than two ends and the square would be refused as branched.
    Points spur = square(0, 0, 10);
    spur.push_back({10, 10, 0});
    spur.push_back({10.005f, 10, 0});
    PCBOutlineContour contour;
    QString message;
    EXPECT_TRUE(extractClosedContour(lines(spur), contour, message)) << message.toStdString();

    Points clockwise = square(5, 5, 10, true);
    for (glm::vec3& p : clockwise)
        p.z = 1.6f;
    Mesh* mesh = lines(clockwise);
    // The contour still holds the previous square here, so the checks below also show that a new
    // extraction replaces the old points.
    ASSERT_TRUE(extractClosedContour(mesh, contour, message));
    EXPECT_NEAR(contour.signedArea, -100.0, 1e-6);
    EXPECT_EQ(contour.points.front(), glm::dvec2(5, 5));
    EXPECT_EQ(contour.points[1], glm::dvec2(5, 15));
    EXPECT_NEAR(contour.z, 1.6, 1e-6);
    EXPECT_DOUBLE_EQ(polygonSignedArea({}), 0.0);
}
