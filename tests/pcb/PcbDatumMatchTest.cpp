// The Top/Bottom datum matching over sources whose line meshes lie in the
// workspace scene of a headless application.

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds line meshes in the scene of a headless application, wraps their uuids in source records
// and checks which pair of contours the outline service picks. A test adds rectangles, appends
// records that name them and then calls resolve(), which reads the fixture's scene and its list of
// records together. The uuid strings are the only link between a record and its geometry, so a
// mesh that no record names plays no part. Ids are numbered by list position, so the expected
// "src-N" texts depend on the order in which sources are appended.
class PcbDatumMatch : public testing::Test
{
protected:
    // A closed rectangle as one line mesh of the scene.
    QString rectangle(float x0, float y0, float x1, float y1, float z = 0.0f)
    {
        // The corners run around the rectangle, so neighbours in the list share a side and the
        // loop below never draws a diagonal.
        const std::vector<glm::vec3> c = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
        std::vector<glm::vec3> points;
        // Four corners give eight points, two for each segment. The modulo closes the contour: at
        // i = 3 the second point is c[0] again.
        for (std::size_t i = 0; i < c.size(); ++i) {
            points.push_back(c[i]);
            points.push_back(c[(i + 1) % c.size()]);
        }
        auto* geometry = new Geometry();
        // Line mode reads the points in pairs, which is why corners are stored twice rather than
        // once as in a strip.
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        app.getScene()->add("pcb", mesh);
        return QString::fromStdString(mesh->uuid);
    }
    // Appends a ready, valid record and returns a reference into the list, so a test can adjust
    // the fields it cares about. The reference holds only until the list next changes: a further
    // append may move the elements, and removeLast or clear destroys them.
    PCBSourceRecord& source(PCBSourceSide side, PCBLayerType type, const QStringList& meshes)
    {
        PCBSourceRecord record;
        // The size is read before the append, so the first record is src-0, and numbering starts
        // over once the list is cleared.
        record.sourceId = QString("src-%1").arg(sources.size());
        record.originalFileName = record.sourceId + ".gbr";
        record.sourceSide = side;
        record.layerType = type;
        record.status = PCBParseStatus::Ready;
        record.objectReference.meshUuids = meshes;
        record.objectReference.referenceState = PCBReferenceState::Valid;
        sources.append(record);
        return sources.last();
    }
    PCBAlignmentDatumPair resolve()
    {
        return PCBOutlineSelectionService::resolveAlignmentDatumPair(app.getScene(), sources);
    }
    // Measures along x only; the tests that use it vary the x extent, so this is enough to tell
    // which contour was chosen.
    static double width(const PCBAlignmentDatum& d) { return d.maxX - d.minX; }

    Application app{800, 600};
    QList<PCBSourceRecord> sources;
};

} // namespace

TEST_F(PcbDatumMatch, TwoOutlinesOfOneSizeMatch)
{
    // The mesh lies at z = 1.6 and the datum is expected at 1.62, so the reported height sits 0.02
    // above the contour.
    const QString top = rectangle(0, 0, 100, 80, 1.6f);
    source(PCBSourceSide::Top, PCBLayerType::Outline, {top});
    source(PCBSourceSide::Bottom, PCBLayerType::Outline, {rectangle(200, 0, 300, 80)})
        .originalFileName.clear();
    const PCBAlignmentDatumPair pair = resolve();
    ASSERT_TRUE(pair.matched);
    // The allowance of 2.000 fits 2 % of the longest side, here 100. The other tests agree: 150
    // gives 3.0, while a 10 mm board would get 0.2 and is raised to 0.5.
    EXPECT_EQ(pair.message, "Matched Top/Bottom PCB outline datums (dimension difference 0.000 "
                            "mm, allowed 2.000 mm).");
    EXPECT_EQ(pair.topCandidateCount, 1);
    EXPECT_EQ(pair.bottomCandidateCount, 1);
    EXPECT_TRUE(pair.top.valid);
    EXPECT_FALSE(pair.top.inferred);
    EXPECT_NEAR(pair.top.z, 1.62, 1e-6);
    EXPECT_EQ(pair.top.sourceId, "src-0");
    EXPECT_EQ(pair.top.description, "Using matched PCB Outline: src-0.gbr");
    // Without a file name the display name, then the id, labels it.
    EXPECT_EQ(pair.bottom.description, "Using matched PCB Outline: src-1");
    EXPECT_EQ(pair.top.reference.meshUuids, QStringList{top});
    EXPECT_EQ(pair.top.reference.referenceState, PCBReferenceState::Valid);
    // Only sizes are compared, so a Bottom outline 200 mm away still matches and keeps its own
    // position.
    EXPECT_NEAR(pair.bottom.minX, 200.0, 1e-4);
}

TEST_F(PcbDatumMatch, SmallBoardsMeetTheFloorOrReportTheClosestPair)
{
    source(PCBSourceSide::Top, PCBLayerType::Copper, {rectangle(0, 0, 10, 10)});
    // The reference is kept for the second half of the test, which is valid because no source is
    // appended in between.
    PCBSourceRecord& bottom =
        source(PCBSourceSide::Bottom, PCBLayerType::Copper, {rectangle(20, 0, 30.4f, 10)});
    PCBAlignmentDatumPair pair = resolve();
    EXPECT_TRUE(pair.matched);
    EXPECT_NEAR(pair.dimensionDifferenceMm, 0.4, 1e-5);
    EXPECT_DOUBLE_EQ(pair.allowedDifferenceMm, 0.5);
    EXPECT_TRUE(pair.top.inferred);
    EXPECT_EQ(pair.top.description, "Using a matched closed contour from src-0.gbr (inferred).");

    // The new list replaces the old one. The 10.4 wide rectangle stays in the scene but is no
    // longer named, so the difference becomes 10.6 - 10 = 0.6, above the 0.5 floor.
    bottom.objectReference.meshUuids = QStringList{rectangle(20, 0, 30.6f, 10)};
    pair = resolve();
    EXPECT_FALSE(pair.matched);
    EXPECT_NEAR(width(pair.bottom), 10.6, 1e-5) << "the closest pair is still reported";
    // A valid datum does not imply a match; a caller has to look at matched.
    EXPECT_TRUE(pair.top.valid);
    EXPECT_EQ(pair.message, "No compatible Top/Bottom PCB outline pair was found (best "
                            "dimension difference 0.600 mm, allowed 0.500 mm). Please align "
                            "manually.");
}

TEST_F(PcbDatumMatch, ASharedOutlineServesBothSidesThroughItsCopy)
{
    PCBSourceRecord& shared =
        source(PCBSourceSide::SharedMechanical, PCBLayerType::Outline, {rectangle(0, 0, 100, 80)});
    PCBAlignmentDatumPair pair = resolve();
    EXPECT_FALSE(pair.matched);
    EXPECT_EQ(pair.topCandidateCount, 1) << "Top only without its copy";
    EXPECT_EQ(pair.bottomCandidateCount, 0);
    EXPECT_EQ(pair.message, "Automatic alignment could not reconstruct closed-contour "
                            "candidates on both PCB sides.");
    // With no candidate on one side there is no closest pair to report, so even the side that has
    // one stays invalid.
    EXPECT_FALSE(pair.top.valid);

    const QString copy = rectangle(-100, 0, 0, 80);
    shared.sharedBottomObjectReference.meshUuids = QStringList{copy};
    pair = resolve();
    ASSERT_TRUE(pair.matched);
    // The Bottom datum refers to the copy's mesh, not to the original, although both datums carry
    // the same source id.
    EXPECT_EQ(pair.bottom.reference.meshUuids, QStringList{copy});
    EXPECT_NEAR(pair.bottom.minX, -100.0, 1e-4);
    EXPECT_EQ(pair.top.sourceId, pair.bottom.sourceId);
}

TEST_F(PcbDatumMatch, ExcludedSourcesGiveNoCandidates)
{
    source(PCBSourceSide::Top, PCBLayerType::Outline, {rectangle(0, 0, 100, 80)});
    struct Case
    {
        PCBSourceSide side;
        PCBLayerType type;
        PCBParseStatus status;
        const char* what;
    };
    const Case cases[] = {
        {PCBSourceSide::Bottom, PCBLayerType::Drill, PCBParseStatus::Ready, "a drill layer"},
        {PCBSourceSide::Bottom, PCBLayerType::Ignore, PCBParseStatus::Ready, "an ignored layer"},
        {PCBSourceSide::Unknown, PCBLayerType::Copper, PCBParseStatus::Ready, "no side"},
        {PCBSourceSide::Bottom, PCBLayerType::Copper, PCBParseStatus::Unsupported, "unsupported"},
        {PCBSourceSide::Bottom, PCBLayerType::Copper, PCBParseStatus::Error, "an error"},
        {PCBSourceSide::SharedMechanical, PCBLayerType::Copper, PCBParseStatus::Ready,
         "shared but no outline"},
    };
    for (const Case& c : cases) {
        // The box has the size of the Top outline, so nothing about its geometry would keep it
        // from being a candidate.
        PCBSourceRecord& excluded = source(c.side, c.type, {rectangle(200, 0, 300, 80)});
        excluded.status = c.status;
        // The copy is filled in too, so the shared copper case is dropped for its layer type and
        // not for want of a Bottom reference.
        excluded.sharedBottomObjectReference.meshUuids = excluded.objectReference.meshUuids;
        EXPECT_EQ(resolve().bottomCandidateCount, 0) << c.what;
        // Each case must start with the Top source alone, or an earlier record could affect the
        // count.
        sources.removeLast();
    }
    // Empty and unknown states take part.
    source(PCBSourceSide::Bottom, PCBLayerType::Copper, {rectangle(200, 0, 300, 80)}).status =
        PCBParseStatus::Empty;
    source(PCBSourceSide::Bottom, PCBLayerType::Copper, {rectangle(400, 0, 500, 80)}).status =
        PCBParseStatus::Unknown;
    EXPECT_EQ(resolve().bottomCandidateCount, 2);
}

TEST_F(PcbDatumMatch, MappedBeforeInferredAndTheLargerSmallerAreaWins)
{
    // One box drawn by a copper layer (first) and by the outline.
    source(PCBSourceSide::Top, PCBLayerType::Copper, {rectangle(0, 0, 100, 80)});
    // The outline comes second on both sides, so choosing src-1 and src-3 cannot be explained by
    // list order.
    source(PCBSourceSide::Top, PCBLayerType::Outline, {rectangle(0, 0, 100, 80)});
    source(PCBSourceSide::Bottom, PCBLayerType::Copper, {rectangle(200, 0, 300, 80)});
    source(PCBSourceSide::Bottom, PCBLayerType::Outline, {rectangle(200, 0, 300, 80)});
    PCBAlignmentDatumPair pair = resolve();
    ASSERT_TRUE(pair.matched);
    EXPECT_FALSE(pair.top.inferred);
    EXPECT_FALSE(pair.bottom.inferred);
    EXPECT_EQ(pair.top.sourceId, "src-1");
    EXPECT_EQ(pair.bottom.sourceId, "src-3");

    // A larger compatible pair with a larger difference beats an exact one.
    sources.clear();
    // The small boxes agree exactly at 100 x 80. The large ones are 150 x 120 and 148.5 x 120,
    // which differ by 1.5 within an allowed 3.0. The smaller area of that pair, 17820, beats 8000,
    // so it wins despite its difference.
    source(PCBSourceSide::Top, PCBLayerType::Copper,
           {rectangle(0, 0, 100, 80), rectangle(-10, -10, 140, 110)});
    source(PCBSourceSide::Bottom, PCBLayerType::Copper,
           {rectangle(200, 0, 300, 80), rectangle(190, -10, 338.5f, 110)});
    pair = resolve();
    ASSERT_TRUE(pair.matched);
    EXPECT_NEAR(width(pair.top), 150.0, 1e-4);
    EXPECT_NEAR(pair.dimensionDifferenceMm, 1.5, 1e-4);
    EXPECT_DOUBLE_EQ(pair.allowedDifferenceMm, 3.0);
    // Of the source's two meshes, the one that holds the contour alone.
    EXPECT_EQ(pair.top.reference.meshUuids.size(), 1);
}

TEST_F(PcbDatumMatch, ContoursAndCandidatesAreCapped)
{
    // Twenty nested squares in one source: its twelve largest count.
    QStringList nested;
    // Square i has the side 100 - 2i, so the twelve kept run from 100 down to 78.
    for (int i = 0; i < 20; ++i)
        nested << rectangle(float(i), float(i), float(100 - i), float(100 - i));
    source(PCBSourceSide::Top, PCBLayerType::Copper, nested);
    // Seventy sources of one box each, 100 to 169 wide: the sixty-four
    // widest stay, so the 100-wide box that would match is gone.
    for (int i = 0; i < 70; ++i)
        source(PCBSourceSide::Bottom, PCBLayerType::Copper,
               {rectangle(200 + float(i), 0, 300 + float(2 * i), 100)});
    const PCBAlignmentDatumPair pair = resolve();
    EXPECT_EQ(pair.topCandidateCount, 12);
    EXPECT_EQ(pair.bottomCandidateCount, 64);
    EXPECT_FALSE(pair.matched);
    EXPECT_NEAR(width(pair.top), 100.0, 1e-4);
    // Box i is 100 + i wide. Dropping the six narrowest leaves 106 to 169, and 106 against 100 is
    // too far apart to match.
    EXPECT_NEAR(width(pair.bottom), 106.0, 1e-4) << "the closest of those kept";
}

TEST_F(PcbDatumMatch, AnAssembledContourKeepsTheSourceReference)
{
    // Four meshes of one segment each draw the Bottom square.
    QStringList sides;
    const std::vector<glm::vec3> c = {{200, 0, 0}, {300, 0, 0}, {300, 80, 0}, {200, 80, 0}};
    for (std::size_t i = 0; i < c.size(); ++i) {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        // Each mesh holds one open segment, and the last one leads back to the first corner, so a
        // closed contour appears only when all four are joined.
        geometry->position.data = {c[i], c[(i + 1) % c.size()]};
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        app.getScene()->add("pcb", mesh);
        sides << QString::fromStdString(mesh->uuid);
    }
    source(PCBSourceSide::Top, PCBLayerType::Outline, {rectangle(0, 0, 100, 80)});
    source(PCBSourceSide::Bottom, PCBLayerType::Outline, sides);
    const PCBAlignmentDatumPair pair = resolve();
    ASSERT_TRUE(pair.matched);
    // No single mesh holds the contour, so the reference cannot be narrowed to one and lists all
    // four in the source's order.
    EXPECT_EQ(pair.bottom.reference.meshUuids, sides);
}
