// Board-outline loops taken out of machining geometry: which loops a line
// mesh draws, which of them lie on the outline, and the hidden filtered
// copy that replaces a mesh holding other geometry too.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineDetection.h"
#include "pcb/services/outline/PCBOutlineLoops.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "scene/MeshType.h"
#include "scene/SceneLayerNames.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace {

using Side = PCBExecutionSide;
using Points = std::vector<glm::vec3>;
using Service = PCBOutlineSelectionService;

// Turns corners into the vertex pairs of a line list: n corners give 2n vertices, and the modulo
// joins the last corner back to the first. No corners give an empty list, since the loop body with
// the modulo never runs.
Points closed(const std::vector<glm::vec2>& corners)
{
    Points out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        out.emplace_back(corners[i], 0.0f);
        out.emplace_back(corners[(i + 1) % corners.size()], 0.0f);
    }
    return out;
}

// With x0 < x1 and y0 < y1 the corners run counter-clockwise, so the signed area comes out
// positive. The first pair is the bottom side, and vertices 2 and 3 are the right side; tests that
// edit single vertices rely on this order.
Points rectangle(float x0, float y0, float x1, float y1)
{
    return closed({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Joins two line lists into one mesh's worth of vertices. Both must have an even count, or the
// pairs after the seam would connect the wrong points.
Points operator+(Points a, const Points& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An open path of two segments meeting at (30, 10). It closes no loop, so it stands for geometry
// that has to survive the filter.
const Points kTracks = {{10, 10, 0}, {30, 10, 0}, {30, 10, 0}, {30, 40, 0}};

class PcbOutlineFilter : public PcbProjectFixture
{
protected:
    // The base fixture goes first because pcb() is used right after it. The selection tables are
    // static, so they are reset here and again in TearDown to keep one test's entries out of the
    // next.
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        PCBOutlineSelectionTables::reset();
        pcb().boardMode = PCBBoardMode::SingleTop;
    }
    void TearDown() override
    {
        // Cached representations are erased while the scene still exists, hence before the base
        // TearDown.
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

    // Vertices are taken two at a time as separate segments. With a parent the mesh inherits that
    // parent's transform; without one it sits directly in the "pcb" layer, so its coordinates are
    // world coordinates.
    Mesh* lines(const Points& points, Mesh* parent = nullptr)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = points;
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        if (parent)
            parent->add(mesh);
        else
            scene()->add("pcb", mesh);
        return mesh;
    }
    // A machinable Outline source whose Top layer holds `mesh`.
    void outlineSource(const Mesh* mesh)
    {
        auto* layer = new Graphics();
        // This number is what ties the record below to the layer: objectReference.graphicsId must
        // hold the same 7.
        layer->setId(7);
        layer->setName("board.gko");
        layer->setType(static_cast<GraphicsType>(2));
        layer->setMeshesUuidList({mesh->uuid});
        top->setGraphics({layer});
        PCBSourceRecord record;
        record.sourceId = "outline";
        record.layerType = PCBLayerType::Outline;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = Side::Top;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = 7;
        pcb().sources.append(record);
    }
    // The service edits the list in place, so it works on a copy and the caller's ids stay
    // available for comparison.
    QStringList filter(const QStringList& ids, Side side = Side::Top)
    {
        QStringList out = ids;
        Service::filterMatchingOutlineGeometry(scene(), project(), side, out);
        return out;
    }
    static QString id(const Mesh* mesh) { return QString::fromStdString(mesh->uuid); }
    // Gives null once a mesh has left the scene, which is how the tests see that an outdated copy
    // was removed.
    Mesh* mesh(const QString& id) { return scene()->getMeshById(id.toStdString()); }
    // Hidden copies live in this layer, so its size shows whether a call added a mesh or reused
    // one.
    std::size_t noSaveCount() { return scene()->layers[scene_layer::kNoSave].size(); }
};

} // namespace

TEST_F(PcbOutlineFilter, LoopsOfALineMesh)
{
    // Welded within 0.01 mm, a segment shorter than that ignored.
    Points gapped = rectangle(0, 0, 10, 5);
    // Vertex 2 starts the right side, while vertex 1, the end of the bottom side, stays at x = 10.
    // The corner now has a 0.005 mm gap, inside the weld distance.
    gapped[2].x += 0.005f;
    gapped.push_back({0, 0, 0});
    gapped.push_back({0.004f, 0, 0});
    const QList<OutlineContour> welded = extractClosedContours(lines(gapped));
    ASSERT_EQ(welded.size(), 1);
    EXPECT_EQ(welded[0].points.size(), 4);
    // Indices are those of the first vertex of a segment. The 0.004 mm segment starts at 8 and
    // must not appear.
    EXPECT_EQ(welded[0].segmentStartIndices, (QList<std::uint64_t>{0, 2, 4, 6}));
    EXPECT_NEAR(welded[0].signedArea, 50.0, 1e-3);
    EXPECT_NEAR(welded[0].perimeter, 30.0, 1e-3);
    // The tolerance is far below the 0.005 mm gap, so the welded corner has to keep x = 10 and not
    // 10.005 or a mean of the two.
    EXPECT_NEAR(welded[0].maxX, 10.0, 1e-6);

    // A T-junction or a dangling segment spoils its whole component, not
    // a separate loop beside it.
    const Points tee =
        closed({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {0, 5}}) + Points{{5, 0, 0}, {5, -3, 0}};
    // Three segments meet at (5, 0), so the walk round the loop is no longer unique there.
    EXPECT_TRUE(extractClosedContours(lines(tee)).isEmpty());
    const Points spur = rectangle(0, 0, 10, 5) + Points{{10, 5, 0}, {12, 7, 0}};
    // The spur spoils the first rectangle at (10, 5); the one from x = 20 shares no point with it
    // and is the single loop left.
    EXPECT_TRUE(extractClosedContours(lines(spur + rectangle(20, 0, 22, 2))).size() == 1);
    // Fewer than 6 vertices, or an odd count.
    EXPECT_TRUE(
        extractClosedContours(lines({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}})).isEmpty());
    // Eight vertices plus one make nine, so the last has no partner. The whole mesh is refused
    // although its first eight close a loop.
    Points odd = rectangle(0, 0, 1, 1);
    odd.push_back({3, 3, 0});
    EXPECT_TRUE(extractClosedContours(lines(odd)).isEmpty());
    EXPECT_TRUE(extractClosedContours(nullptr).isEmpty());
}

TEST_F(PcbOutlineFilter, AnOutlineAmongTracksLeavesAHiddenCopyOfTheTracks)
{
    Mesh* outline = lines(rectangle(0, 0, 100, 80));
    outlineSource(outline);
    // The copper layer is placed 5 mm to the right of its drawing.
    Mesh* group = new Mesh("copper", nullptr, MeshType::Model);
    scene()->add("pcb", group);
    group->setTransform(glm::translate(glm::mat4(1.0f), {5, 0, 0}), false);
    // Drawn from -5 to 95, the rectangle lands on 0 to 100 after the group's shift and so matches
    // the outline. Comparing local coordinates would miss it.
    Mesh* copper = lines(rectangle(-5, 0, 95, 80) + kTracks, group);

    // The group's id is passed, not the mesh's, so the filter has to descend to the child and hand
    // back one id for it.
    const QStringList out = filter({id(group)});
    ASSERT_EQ(out.size(), 1);
    ASSERT_NE(out[0], id(copper));
    Mesh* filtered = mesh(out[0]);
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(filtered->name, "PCB outline-filtered machining geometry " + copper->uuid);
    EXPECT_FALSE(filtered->visibility());
    EXPECT_FALSE(filtered->pickable);
    EXPECT_EQ(filtered->kind, MeshType::Vector2D);
    EXPECT_EQ(scene()->findMeshName(filtered), scene_layer::kNoSave);
    auto* material = dynamic_cast<MeshBasicLineMaterial*>(filtered->material.get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->color, glm::vec3(0.0f));
    ASSERT_EQ(filtered->geometry->drawMode, Geometry::kLines);
    // The copy has no parent to place it, so its vertices carry the group's shift: x = 10 becomes
    // 15 and 30 becomes 35. The rectangle's eight vertices are gone.
    const Points world = {{15, 10, 0}, {35, 10, 0}, {35, 10, 0}, {35, 40, 0}};
    EXPECT_EQ(filtered->geometry->position.data, world);

    // Unchanged: the same copy again, no second mesh.
    const std::size_t before = noSaveCount();
    // Asking by the mesh's own id instead of the group's must reach the same cached copy.
    EXPECT_EQ(filter({id(copper)}), out);
    EXPECT_EQ(noSaveCount(), before);
    // Moved: the old copy leaves the scene and a new one stands in.
    group->setTransform(glm::translate(glm::mat4(1.0f), {5, 1, 0}), false);
    // The outline moves by the same 1 mm, so the loop still matches and a copy is still needed;
    // moving the copper alone would end the match.
    outline->setTransform(glm::translate(glm::mat4(1.0f), {0, 1, 0}), false);
    const QStringList moved = filter({id(copper)});
    ASSERT_EQ(moved.size(), 1);
    EXPECT_NE(moved[0], out[0]);
    EXPECT_EQ(mesh(out[0]), nullptr);
    // One copy out and one in leaves the count unchanged, so repeated moves do not pile up hidden
    // meshes.
    EXPECT_EQ(noSaveCount(), before);
}

TEST_F(PcbOutlineFilter, WhichLoopsMatchTheOutline)
{
    outlineSource(lines(rectangle(0, 0, 100, 80)));
    // The outline alone: gone. Drawn the other way from another corner: a
    // match too.
    Mesh* onlyOutline = lines(rectangle(0, 0, 100, 80));
    // Clockwise from the top right corner, whereas rectangle() runs counter-clockwise from the
    // bottom left.
    Mesh* reversed = lines(closed({{100, 80}, {100, 0}, {0, 0}, {0, 80}}));
    // Shifted 0.02 mm, a different loop, no loop at all: kept as they are.
    Mesh* shifted = lines(rectangle(0.02f, 0, 100.02f, 80));
    Mesh* pad = lines(rectangle(10, 10, 12, 12));
    Mesh* track = lines(kTracks);
    Mesh* group = new Mesh("silk", nullptr, MeshType::Model);
    scene()->add("pcb", group);
    Mesh* inGroup = lines(kTracks, group);

    EXPECT_EQ(filter({id(onlyOutline), id(reversed)}), QStringList());
    // Also covers the list handling: the unknown id is dropped, the group gives way to its child,
    // the second pad is removed as a duplicate, and the input order is kept.
    EXPECT_EQ(filter({id(shifted), id(pad), id(track), "no-such-mesh", id(group), id(pad)}),
              (QStringList{id(shifted), id(pad), id(track), id(inGroup)}));
}

TEST_F(PcbOutlineFilter, WithoutAnOutlineOrIdsTheListStays)
{
    Mesh* copper = lines(rectangle(0, 0, 100, 80) + kTracks);
    Mesh* group = new Mesh("g", nullptr, MeshType::Model);
    scene()->add("pcb", group);
    // With no outline to compare against, the list comes back as given: the group is not even
    // expanded to its children.
    EXPECT_EQ(filter({id(copper), id(group)}), (QStringList{id(copper), id(group)}));
    outlineSource(lines(rectangle(0, 0, 100, 80)));
    EXPECT_EQ(filter({}), QStringList());
}

TEST_F(PcbOutlineFilter, AnEnabledChoiceOnTheOutlineSideIsTheTarget)
{
    // The canvas choice wins over the Outline layer.
    outlineSource(lines(rectangle(0, 0, 100, 80)));
    Mesh* chosen = lines(rectangle(0, 0, 50, 40));
    // The state is held by reference, so the edits below change the project data that the filter
    // reads.
    PCBOutlineFallbackState& state = Service::ensureFallbackState(pcb(), Side::Top);
    state.enabled = true;
    state.contourMode = PCBOutlineFallbackMode::SingleLine;
    PCBObjectReference reference;
    reference.meshUuids = QStringList{id(chosen)};
    state.objectReferences = {reference};
    Mesh* big = lines(rectangle(0, 0, 100, 80));
    Mesh* small = lines(rectangle(0, 0, 50, 40));
    // Matching is by shape and place, not by id: the small rectangle goes although it is not the
    // chosen mesh itself. The big one stays, since the Outline layer no longer counts.
    EXPECT_EQ(filter({id(big), id(small)}), QStringList{id(big)});
}

namespace {

// One source whose Top layer holds several line meshes, for detection.
class PcbOutlineDetect : public PcbOutlineFilter
{
protected:
    // Records the uuid for the layer that detect() builds, so parts must be added before the first
    // detect() call.
    Mesh* part(const Points& points)
    {
        Mesh* mesh = lines(points);
        meshes.push_back(mesh->uuid);
        return mesh;
    }
    OutlineDetection detect(const QString& sourceId = "outline")
    {
        // Source and layer are built once. Later calls reuse them, which lets a test alter the
        // record between two calls; to start again, the sources have to be cleared.
        if (pcb().sources.isEmpty()) {
            auto* layer = new Graphics();
            layer->setId(7);
            layer->setType(static_cast<GraphicsType>(2));
            layer->setMeshesUuidList(meshes);
            top->setGraphics({layer});
            PCBSourceRecord record;
            record.sourceId = "outline";
            // Detection has to work from the loops alone, so the source is not marked as an
            // Outline layer.
            record.layerType = PCBLayerType::Copper;
            record.sourceSide = PCBSourceSide::Top;
            record.executionSide = Side::Top;
            record.status = PCBParseStatus::Ready;
            record.strMappingState = QStringLiteral("Confirmed");
            record.objectReference.graphicsId = 7;
            pcb().sources.append(record);
        }
        return autoDetectOutline(scene(), project(), Side::Top, sourceId);
    }
    std::vector<std::string> meshes;
};

} // namespace

TEST_F(PcbOutlineDetect, OneRectangleIsASingleLine)
{
    Mesh* only = part(rectangle(0, 0, 100, 80));
    const OutlineDetection found = detect();
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.mode, PCBOutlineFallbackMode::SingleLine);
    EXPECT_EQ(found.detectedMeshIds, QStringList{id(only)});
}

TEST_F(PcbOutlineDetect, NestedPairs)
{
    struct Case
    {
        const char* what;
        Points outer;
        Points inner;
        PCBOutlineFallbackMode mode;
    };
    // In the second row the left corners are sqrt(1.5² + 1²) = 1.803 mm apart and the right ones
    // 1.118 mm, so the gap is uneven. The last row's second rectangle is 98 x 78 mm, the same size
    // as the inner one of the first row; it is just not inside the other.
    const Case cases[] = {
        // Median (1 + 1.414) / 2 = 1.207, deviation 0.207.
        {"evenly 1 mm apart", rectangle(0, 0, 100, 80), rectangle(1, 1, 99, 79),
         PCBOutlineFallbackMode::DoubleLine},
        // Deviation about 0.744 against max(0.106, 0.3).
        {"shifted 0.5 mm", rectangle(0, 0, 100, 80), rectangle(1.5f, 1, 99.5f, 79),
         PCBOutlineFallbackMode::SingleLine},
        {"0.005 mm apart", rectangle(0, 0, 100, 80), rectangle(0.005f, 0.005f, 99.995f, 79.995f),
         PCBOutlineFallbackMode::SingleLine},
        // Median 1.207 above 0.05 x 10.
        {"small board", rectangle(0, 0, 10, 10), rectangle(1, 1, 9, 9),
         PCBOutlineFallbackMode::SingleLine},
        {"side by side", rectangle(0, 0, 100, 80), rectangle(120, 0, 218, 78),
         PCBOutlineFallbackMode::SingleLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this detect() would keep the previous case's source and layer. Earlier meshes
        // stay in the scene, but clearing the uuid list keeps them off the new layer.
        pcb().sources.clear();
        for (Graphics* old : top->getGraphics())
            delete old;
        // The list still holds the deleted pointers until this call, so it must come before
        // anything reads the layers again.
        top->setGraphics({});
        meshes.clear();
        // The smaller one first: the order found is by area.
        Mesh* inner = part(c.inner);
        Mesh* outer = part(c.outer);
        const OutlineDetection found = detect();
        // A rejected pair is still a success: the result falls back to the larger loop as a single
        // line.
        EXPECT_TRUE(found.found);
        EXPECT_EQ(found.mode, c.mode);
        const QStringList ids = c.mode == PCBOutlineFallbackMode::DoubleLine
                                    ? QStringList{id(outer), id(inner)}
                                    : QStringList{id(outer)};
        EXPECT_EQ(found.detectedMeshIds, ids);
    }
}

TEST_F(PcbOutlineDetect, AmbiguousOrUnusableSourcesFindNothing)
{
    // The inner line twice: two accepted partners.
    part(rectangle(0, 0, 100, 80));
    part(rectangle(1, 1, 99, 79));
    part(rectangle(1, 1, 99, 79));
    EXPECT_FALSE(detect().found);
    // The source exists by now, so this fails on the id alone.
    EXPECT_FALSE(detect("no-such-source").found);
    pcb().sources[0].strMappingState = "NeedsReview";
    EXPECT_FALSE(detect().found);
}

TEST_F(PcbOutlineDetect, AMeshOfTwoLoopsGivesNoCandidate)
{
    // The same two rectangles as separate meshes pass as a double line; joined in one mesh they
    // give nothing, not even the outer loop.
    part(rectangle(0, 0, 100, 80) + rectangle(1, 1, 99, 79));
    const OutlineDetection found = detect();
    EXPECT_FALSE(found.found);
    EXPECT_TRUE(found.detectedMeshIds.isEmpty());
}

TEST_F(PcbOutlineFilter, ATopDoubleLineIsMirroredOntoTheBottom)
{
    // An L-shaped double line chosen on Top; on Bottom its loops stand
    // mirrored about the vertical through their centre and moved onto
    // the Bottom centreline, here 200 mm to the right.
    const std::vector<glm::vec2> outerL = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}};
    const std::vector<glm::vec2> innerL = {{0.5f, 0.5f}, {39.5f, 0.5f}, {39.5f, 9.5f},
                                           {9.5f, 9.5f}, {9.5f, 29.5f}, {0.5f, 29.5f}};
    // Mirroring maps x to 40 - x, which keeps the span 0 to 40, and then 200 is added: corner (10,
    // 30) becomes (230, 30) mirrored and (210, 30) unmirrored.
    const auto moved = [](std::vector<glm::vec2> corners, bool mirror) {
        for (glm::vec2& p : corners)
            p = {(mirror ? 40.0f - p.x : p.x) + 200.0f, p.y};
        return closed(corners);
    };
    pcb().boardMode = PCBBoardMode::DoubleSided;
    pcb().outlineSourceSide = Side::Top;
    Mesh* outer = lines(closed(outerL));
    Mesh* inner = lines(closed(innerL));
    Mesh* mirrored = lines(moved(outerL, true));
    Mesh* straight = lines(moved(outerL, false));
    const auto layerOf = [](Coordinates* system, const std::vector<std::string>& uuids, int id) {
        auto* layer = new Graphics();
        layer->setId(id);
        layer->setType(static_cast<GraphicsType>(2));
        layer->setMeshesUuidList(uuids);
        // Layers are appended to the current list and set back, so a coordinate system keeps those
        // it already has.
        QList<Graphics*> layers = system->getGraphics();
        layers.append(layer);
        system->setGraphics(layers);
    };
    auto* bottom = new Coordinates();
    bottom->setId(1);
    bottom->setName("BOTTOM");
    project().lstCoordinate.insert(1, bottom);
    layerOf(top, {outer->uuid, inner->uuid}, 11);
    // Both loops span x = 200 to 240, so either one puts the Bottom centre at x = 220 and the pair
    // does not shift it.
    layerOf(bottom, {mirrored->uuid, straight->uuid}, 12);

    PCBOutlineFallbackState& state = Service::ensureFallbackState(pcb(), Side::Top);
    state.enabled = true;
    state.contourMode = PCBOutlineFallbackMode::DoubleLine;
    // One reference per loop, the outer one first.
    for (const Mesh* mesh : {outer, inner}) {
        PCBObjectReference reference;
        reference.meshUuids = QStringList{id(mesh)};
        state.objectReferences.append(reference);
    }
    const PCBOutlineRepresentation onBottom =
        PCBOutlineCenterlineService::resolveRepresentation(scene(), project(), state, Side::Bottom);
    // Checked before the filter so that a failed resolve shows its own message instead of a
    // puzzling list mismatch.
    ASSERT_TRUE(onBottom.resolved) << onBottom.message.toStdString();
    EXPECT_EQ(filter({id(mirrored), id(straight)}, Side::Bottom), QStringList{id(straight)});
    // On Top the chosen loops themselves are the targets.
    EXPECT_EQ(filter({id(outer), id(mirrored)}, Side::Top), QStringList{id(mirrored)});
}
