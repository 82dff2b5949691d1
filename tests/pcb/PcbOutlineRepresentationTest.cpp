// The board outline of a side resolved into one cached preview mesh: reused
// while the choice is unchanged, rebuilt when it moves, carried to the
// other side, refused while a generated layer is missing; and the previews
// shown, hidden and dropped by side or by choice.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/MeshType.h"
#include "scene/SceneLayerNames.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Mode = PCBOutlineFallbackMode;
using Layer = PCBSourceService::DerivedLayer;
using Points = std::vector<glm::vec3>;

// A closed polyline as separate segments.
Points segments(const std::vector<glm::vec2>& corners)
{
    // Corner i is joined to corner i + 1, and the modulo joins the last corner back to the first.
    // Four corners give eight vertices, and an empty list gives no vertices.
    Points out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        out.emplace_back(corners[i], 0.0f);
        out.emplace_back(corners[(i + 1) % corners.size()], 0.0f);
    }
    return out;
}

// The corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1). Tests compare vertices by index, so this
// order matters: vertices 0 and 1 are the ends of the y0 edge, and vertex 3 is the far end of the
// x1 edge.
Points rectangle(float x0, float y0, float x1, float y1)
{
    return segments({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A polygon of 720 corners, half a degree apart. At radius 50 the middle of a chord lies about
// 0.0005 inside the true circle, far below the 0.01 tolerance used on the centrelines, so the
// facets cannot fail those checks.
Points circle(float cx, float cy, float radius)
{
    std::vector<glm::vec2> corners;
    for (int k = 0; k < 720; ++k) {
        const double a = 2.0 * M_PI * k / 720.0;
        corners.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return segments(corners);
}

// Adds builders for line meshes and outline choices to the project fixture, with short ways to
// resolve a choice and look at what came out of it.
class PcbOutlineRepresentation : public PcbProjectFixture
{
protected:
    void TearDown() override
    {
        // The cache outlives the test's scene: empty it while the scene is
        // still there to delete the previews.
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PcbProjectFixture::TearDown();
    }

    // Makes a mesh of separate segments without a material. With a parent it hangs below that
    // mesh, which the caller must put in the scene itself; without one it goes straight into the
    // "pcb" layer.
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
    // Gives the project a second coordinate system under key 1. The tests that resolve, show or
    // register something for Bottom call this first, and some keep the pointer to look at the
    // layers that end up there.
    Coordinates* addBottom()
    {
        auto* bottom = new Coordinates();
        bottom->setId(1);
        bottom->setName("BOTTOM");
        project().lstCoordinate.insert(1, bottom);
        return bottom;
    }
    // Builds an enabled choice with one object reference per mesh, holding nothing but the mesh's
    // uuid. The state stays local: the project learns of it only when a test appends it to
    // outlineFallbacks.
    static PCBOutlineFallbackState choice(const QString& id, Side side, Mode mode,
                                          const QList<const Mesh*>& meshes)
    {
        PCBOutlineFallbackState state;
        state.fallbackId = id;
        state.side = side;
        state.enabled = true;
        state.contourMode = mode;
        for (const Mesh* mesh : meshes) {
            PCBObjectReference reference;
            reference.meshUuids = QStringList{QString::fromStdString(mesh->uuid)};
            state.objectReferences.append(reference);
        }
        return state;
    }
    // Here side is the side asked for, which may differ from state.side. This goes through
    // resolveRepresentation, which takes both contour modes; tests that want the double-line entry
    // point call the service's own resolve by its full name.
    PCBOutlineRepresentation resolve(const PCBOutlineFallbackState& state, Side side)
    {
        return PCBOutlineCenterlineService::resolveRepresentation(scene(), project(), state, side);
    }
    // Null means either that the result carries no mesh id or that the scene no longer has a mesh
    // with that id.
    Mesh* preview(const PCBOutlineRepresentation& r)
    {
        return r.meshId.isEmpty() ? nullptr : scene()->getMeshById(r.meshId.toStdString());
    }
    // Counts the whole no-save layer, so the tests compare it with an earlier count and never with
    // a fixed number.
    std::size_t previewCount() { return scene()->layers[scene_layer::kNoSave].size(); }
    // False both for a hidden layer and for one that is not registered. Where the difference
    // matters, a test has to ask derivedLayer as well.
    bool shown(Layer layer)
    {
        const Graphics* graphics = PCBSourceService::derivedLayer(project(), layer);
        return graphics && graphics->getShowState();
    }
};

// Compared word for word with the service's messages, these tell a contour used on its own side
// from one carried over to the other side.
const QString kOwnSide = "A single closed board contour is selected.";
const QString kMirrored = "A mirrored single-line board contour is available.";

} // namespace

// Resolves one unchanged choice three times: the first call builds, the second must return the
// same mesh, and the third must rebuild because the contour has moved in between.
TEST_F(PcbOutlineRepresentation, AnUnchangedChoiceKeepsItsPreviewAndAMovedOneReplacesIt)
{
    Mesh* contour = lines(rectangle(10, 10, 50, 40));
    const PCBOutlineFallbackState state = choice("fb1", Side::Top, Mode::SingleLine, {contour});

    const PCBOutlineRepresentation first = resolve(state, Side::Top);
    ASSERT_TRUE(first.resolved) << first.message.toStdString();
    EXPECT_EQ(first.message, kOwnSide);
    EXPECT_TRUE(first.meshId.startsWith("pcb-derived-2:")) << first.meshId.toStdString();
    Mesh* mesh = preview(first);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "PCB single-line outline fb1 top");
    // Resolving builds the preview hidden and unpickable; making it visible is left to
    // showRepresentation.
    EXPECT_FALSE(mesh->visibility());
    EXPECT_FALSE(mesh->pickable);
    EXPECT_EQ(mesh->kind, MeshType::Vector2D);
    EXPECT_EQ(scene()->findMeshName(mesh), scene_layer::kNoSave);
    // The two casts together pin the material: a single-line preview has the basic line material
    // and not the instanced one, which the double-line centreline uses.
    auto* material = dynamic_cast<MeshBasicLineMaterial*>(mesh->material.get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(dynamic_cast<MeshInstanceLineMaterial*>(mesh->material.get()), nullptr);
    EXPECT_FLOAT_EQ(material->lineWidth, 2.0f);
    EXPECT_EQ(material->color, glm::vec3(1.0f, 0.0f, 217.0f / 255.0f));
    // Closed: four segments, the last back to the first point.
    ASSERT_EQ(mesh->geometry->drawMode, Geometry::kLines);
    // An exact comparison, so the preview must keep the contour's starting corner and direction as
    // well as its shape.
    EXPECT_EQ(mesh->geometry->position.data, rectangle(10, 10, 50, 40));
    const Graphics* layer = PCBSourceService::derivedLayer(project(), Layer::TopOutline);
    ASSERT_NE(layer, nullptr);
    // The generated layer has to name this one mesh and nothing else, since the layer is how the
    // project refers to the preview.
    EXPECT_EQ(layer->getMeshesUuidList(), std::vector<std::string>{mesh->uuid});

    const std::size_t built = previewCount();
    const PCBOutlineRepresentation again = resolve(state, Side::Top);
    EXPECT_EQ(again.meshId, first.meshId);
    EXPECT_EQ(again.message, kOwnSide);
    EXPECT_EQ(previewCount(), built);

    // The contour's own vertices stay at x 10 to 50 and the choice is untouched; only the matrix
    // changes. The cache must notice that, and the new preview must hold the placed coordinates, x
    // 15 to 55.
    contour->setTransform(glm::translate(glm::mat4(1.0f), {5, 0, 0}), true);
    const PCBOutlineRepresentation moved = resolve(state, Side::Top);
    ASSERT_TRUE(moved.resolved);
    EXPECT_NE(moved.meshId, first.meshId);
    // The replaced preview has left the scene, so the count stays the same. It is looked up by its
    // id here, not through the earlier pointer.
    EXPECT_EQ(scene()->getMeshById(first.meshId.toStdString()), nullptr);
    EXPECT_EQ(previewCount(), built);
    EXPECT_EQ(preview(moved)->geometry->position.data, rectangle(15, 10, 55, 40));
}

// Each case gets past the checks before its own and fails on the next one: mode, then number of
// objects, then closedness, then even spacing.
TEST_F(PcbOutlineRepresentation, RefusalsComeInTheirOrder)
{
    auto* group = new Mesh("band", nullptr, MeshType::ModelLayer);
    scene()->add("pcb", group);
    Mesh* outer = lines(rectangle(0, 0, 100, 100), group);
    // Inset by 2 on every side. Along the straight edges the gap is 2, but from corner to corner
    // it is 2 * sqrt(2) = 2.828, which gives the 0.828 deviation in the last case.
    Mesh* inner = lines(rectangle(2, 2, 98, 98), group);
    // Two segments that meet at (10, 0) but leave the ends (0, 0) and (10, 10) apart, so the chain
    // is connected without being closed.
    Mesh* open = lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}});

    const struct
    {
        PCBOutlineFallbackState state;
        // True sends the case through the double-line entry point, which refuses a single-line
        // choice outright; false sends it through resolveRepresentation.
        bool throughResolve;
        QString message;
    } cases[] = {
        {choice("a", Side::Top, Mode::Disabled, {outer}), false,
         "The board-outline mode is disabled."},
        {choice("b", Side::Top, Mode::SingleLine, {outer}), true,
         "The board-outline mode is not Double line."},
        // A group of two line meshes counts as two objects.
        {choice("c", Side::Top, Mode::SingleLine, {group}), false,
         "Select exactly one closed contour object for the single-line board outline."},
        {choice("d", Side::Top, Mode::DoubleLine, {outer}), false,
         "Select exactly two closed contour objects for the double-line board outline."},
        {choice("e", Side::Top, Mode::SingleLine, {open}), false,
         "The selected object does not contain a closed contour."},
        {choice("f", Side::Top, Mode::DoubleLine, {open, inner}), false,
         "The selected object does not contain a closed contour."},
        // Sharp corners: not an even band.
        {choice("g", Side::Top, Mode::DoubleLine, {group}), true,
         "The spacing between the two contours is not sufficiently uniform (maximum deviation "
         "0.828 mm; allowed 0.300 mm)."},
    };
    // The cases share one scene and run in sequence, so a refusal that left something behind could
    // show up in a later case. The choice's id labels a failure.
    for (const auto& c : cases) {
        const PCBOutlineRepresentation r =
            c.throughResolve
                ? PCBOutlineCenterlineService::resolve(scene(), project(), c.state, Side::Top)
                : resolve(c.state, Side::Top);
        EXPECT_FALSE(r.resolved) << c.state.fallbackId.toStdString();
        EXPECT_EQ(r.message, c.message) << c.state.fallbackId.toStdString();
        EXPECT_TRUE(r.meshId.isEmpty());
    }
    // A refused choice must leave no cache entry, otherwise a later call could find a result that
    // was never built.
    EXPECT_TRUE(representationScopes().isEmpty());
}

// Both entry points must reach the same cached centreline, whichever one built it first.
TEST_F(PcbOutlineRepresentation, ADoubleLineGivesItsCentrelineEitherWay)
{
    // Radii 50 and 48 give the spacing of 2.000 in the message and a centreline at radius 49. The
    // choice names the inner circle first, so the outer one cannot be assumed to lead.
    Mesh* outer = lines(circle(0, 0, 50));
    Mesh* inner = lines(circle(0, 0, 48));
    const PCBOutlineFallbackState state =
        choice("fb2", Side::Top, Mode::DoubleLine, {inner, outer});

    const PCBOutlineRepresentation viaSingle = resolve(state, Side::Top);
    ASSERT_TRUE(viaSingle.resolved) << viaSingle.message.toStdString();
    EXPECT_EQ(viaSingle.message,
              "A centerline was generated between the two selected contours (spacing 2.000 mm).");
    const PCBOutlineRepresentation direct =
        PCBOutlineCenterlineService::resolve(scene(), project(), state, Side::Top);
    // Equal ids show that the second call reused the mesh instead of building another one under
    // the same name.
    EXPECT_EQ(direct.meshId, viaSingle.meshId);
    EXPECT_EQ(direct.message, viaSingle.message);

    Mesh* mesh = preview(direct);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "PCB double-line centerline fb2 top");
    EXPECT_NE(dynamic_cast<MeshInstanceLineMaterial*>(mesh->material.get()), nullptr);
    EXPECT_FALSE(mesh->visibility());
    const Points& vertices = mesh->geometry->position.data;
    ASSERT_GE(vertices.size(), 6u);
    for (const glm::vec3& v : vertices)
        ASSERT_NEAR(std::hypot(v.x, v.y), 49.0, 0.01);
    // The line is closed by repeating its first point exactly, so the comparison has no tolerance.
    EXPECT_EQ(vertices.front(), vertices.back());
}

// Covers a request without a side, which falls back to the side of the choice, and a request for
// the opposite side, which needs the shared outline's copy.
TEST_F(PcbOutlineRepresentation, SidesOfTheChoiceAndOfTheRequest)
{
    Coordinates* bottom = addBottom();
    // Unassigned on a Bottom choice: its own side.
    Mesh* own = lines(rectangle(0, 0, 20, 20));
    const PCBOutlineRepresentation onBottom =
        resolve(choice("fb1", Side::Bottom, Mode::SingleLine, {own}), Side::Unassigned);
    ASSERT_TRUE(onBottom.resolved) << onBottom.message.toStdString();
    EXPECT_EQ(onBottom.message, kOwnSide);
    EXPECT_TRUE(onBottom.meshId.startsWith("pcb-derived-3:"));
    EXPECT_EQ(preview(onBottom)->name, "PCB single-line outline fb1 bottom");
    // A cache scope is the choice's id, a bar and the side. The side is the one the request was
    // resolved to, so Unassigned does not appear in it.
    EXPECT_EQ(representationScopes(), QList<QByteArray>{"fb1|bottom"});

    // A Top choice asked for on Bottom: carried over by the shared
    // outline's mirrored copy, about x = 30.
    Mesh* outline = lines(rectangle(0, 0, 60, 50));
    Mesh* copy = lines(rectangle(0, 0, 60, 50));
    // Read from the right: move by -30, flip x, move back by 30, so x becomes 60 - x. A point at x
    // = 10 goes to -20, then 20, then 50; y stays as it was.
    copy->setTransform(glm::translate(glm::mat4(1.0f), {30, 0, 0}) *
                           glm::scale(glm::mat4(1.0f), {-1, 1, 1}) *
                           glm::translate(glm::mat4(1.0f), {-30, 0, 0}),
                       true);
    // The shared record ties the outline to its copy on the other side. The original goes in
    // objectReference and the copy in sharedBottomObjectReference; the pair is what lets a Top
    // contour be placed on Bottom.
    PCBSourceRecord shared;
    shared.sourceId = "outline";
    shared.sourceSide = PCBSourceSide::SharedMechanical;
    shared.layerType = PCBLayerType::Outline;
    shared.objectReference.meshUuids = QStringList{QString::fromStdString(outline->uuid)};
    shared.sharedBottomObjectReference.meshUuids = QStringList{QString::fromStdString(copy->uuid)};
    pcb().sources.append(shared);
    const PCBOutlineRepresentation mirrored =
        resolve(choice("fb2", Side::Top, Mode::SingleLine, {outline}), Side::Bottom);
    ASSERT_TRUE(mirrored.resolved) << mirrored.message.toStdString();
    EXPECT_EQ(mirrored.message, kMirrored);
    EXPECT_TRUE(mirrored.meshId.startsWith("pcb-derived-3:")) << mirrored.meshId.toStdString();
    const Points& vertices = preview(mirrored)->geometry->position.data;
    // Still four segments in the original order. Vertex 0 was at x = 0 and lands on 60, vertex 1
    // was at 60 and lands on 0, and the y of vertex 3 stays 50. The small tolerance allows for
    // float matrix arithmetic.
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_NEAR(vertices[0].x, 60.0f, 1e-4f);
    EXPECT_NEAR(vertices[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(vertices[3].y, 50.0f, 1e-4f);
    const Graphics* layer = PCBSourceService::derivedLayer(project(), Layer::BottomOutline);
    ASSERT_NE(layer, nullptr);
    // The layer must hang in the Bottom coordinate system and not merely exist. The cast is needed
    // because the list holds non-const pointers.
    EXPECT_TRUE(bottom->getGraphics().contains(const_cast<Graphics*>(layer)));
}

// The choice names the two circles one by one while the shared record names only their groups, so
// the service has to find each circle's counterpart inside the copied group.
TEST_F(PcbOutlineRepresentation, ADoubleLineInTheSharedOutlineTakesItsCopyOnTheOtherSide)
{
    addBottom();
    // The copy's lines drawn 200 mm to the right with untouched matrices:
    // only the counterparts themselves put the centreline there.
    auto* band = new Mesh("band", nullptr, MeshType::ModelLayer);
    auto* copy = new Mesh("band copy", nullptr, MeshType::ModelLayer);
    scene()->add("pcb", band);
    scene()->add("pcb", copy);
    Mesh* outer = lines(circle(0, 0, 50), band);
    Mesh* inner = lines(circle(0, 0, 48), band);
    // The pointers are dropped because the choice must not name these circles; they can be reached
    // only through the copied group.
    lines(circle(200, 0, 50), copy);
    lines(circle(200, 0, 48), copy);
    PCBSourceRecord shared;
    shared.sourceId = "outline";
    shared.sourceSide = PCBSourceSide::SharedMechanical;
    shared.layerType = PCBLayerType::Outline;
    shared.objectReference.meshUuids = QStringList{QString::fromStdString(band->uuid)};
    shared.sharedBottomObjectReference.meshUuids = QStringList{QString::fromStdString(copy->uuid)};
    pcb().sources.append(shared);

    const PCBOutlineRepresentation r =
        resolve(choice("fb1", Side::Top, Mode::DoubleLine, {outer, inner}), Side::Bottom);
    ASSERT_TRUE(r.resolved) << r.message.toStdString();
    EXPECT_TRUE(r.meshId.startsWith("pcb-derived-3:"));
    // Measured from (200, 0). A centreline left around the origin would fail at once: its point
    // (49, 0) is 151 away from that centre.
    for (const glm::vec3& v : preview(r)->geometry->position.data)
        ASSERT_NEAR(std::hypot(v.x - 200.0, v.y), 49.0, 0.01);
}

// Once the project has recorded a generated layer for a choice, losing that layer must refuse the
// choice without touching the cached preview, and registering it again must bring the same preview
// back.
TEST_F(PcbOutlineRepresentation, AMissingGeneratedLayerLeavesTheCacheAlone)
{
    Mesh* contour = lines(rectangle(10, 10, 50, 40));
    pcb().boardMode = PCBBoardMode::SingleTop;
    // Unlike the other tests, this one stores the choice in the project, because the service
    // records the generated layer's state on the stored entry.
    pcb().outlineFallbacks.append(choice("fb1", Side::Top, Mode::SingleLine, {contour}));
    // A reference to the stored entry and not a copy, so the later calls see the state that
    // building the preview writes into it.
    const PCBOutlineFallbackState& state = pcb().outlineFallbacks.front();

    const PCBOutlineRepresentation built = resolve(state, Side::Top);
    ASSERT_TRUE(built.resolved) << built.message.toStdString();
    // Building the preview recorded its generated layer.
    EXPECT_EQ(pcb().outlineFallbacks.front().strIndependentLayerState, "ManualGeneratedTop");

    PCBSourceService::removeDerivedLayer(project(), Layer::TopOutline);
    const std::size_t before = previewCount();
    // Both modes must give the same message. With one contour the double-line mode would otherwise
    // complain about the number of objects, so this shows that the missing layer is checked first.
    for (const Mode mode : {Mode::SingleLine, Mode::DoubleLine}) {
        // Changing the mode on a copy keeps the project's own entry as it was built.
        PCBOutlineFallbackState asked = state;
        asked.contourMode = mode;
        const PCBOutlineRepresentation refused = resolve(asked, Side::Top);
        EXPECT_FALSE(refused.resolved);
        EXPECT_EQ(refused.message, "No board outline is selected. Select contour objects in the "
                                   "canvas, then use the current selection.");
    }
    EXPECT_EQ(previewCount(), before);
    EXPECT_NE(preview(built), nullptr);
    EXPECT_EQ(representationScopes(), QList<QByteArray>{"fb1|top"});

    // Naming the old mesh in a new layer is enough: the same id comes back, so the cache entry
    // survived the refusals.
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline, {built.meshId});
    EXPECT_EQ(resolve(state, Side::Top).meshId, built.meshId);
}

// Walks one choice through Top, Bottom and no side, checking after each call that the previous
// preview and its layer went dark, then drops the previews.
TEST_F(PcbOutlineRepresentation, ShowingASideShowsItsPreviewAlone)
{
    addBottom();
    Mesh* contour = lines(rectangle(10, 10, 50, 40));
    const PCBOutlineFallbackState state = choice("fb1", Side::Top, Mode::SingleLine, {contour});

    // Nothing has been resolved yet, so showing has to build the preview itself. The resolve after
    // it fetches that mesh from the cache for inspection.
    PCBOutlineCenterlineService::showRepresentation(scene(), projectRecord(), state, Side::Top);
    Mesh* onTop = preview(resolve(state, Side::Top));
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(onTop->visibility());
    EXPECT_TRUE(shown(Layer::TopOutline));
    // The preview lies on its contour and stands in for it.
    EXPECT_FALSE(contour->visibility());

    // No shared outline record is set up here, and the Top choice still yields a Bottom preview.
    PCBOutlineCenterlineService::showRepresentation(scene(), projectRecord(), state, Side::Bottom);
    Mesh* onBottom = preview(resolve(state, Side::Bottom));
    ASSERT_NE(onBottom, nullptr);
    EXPECT_TRUE(onBottom->visibility());
    EXPECT_FALSE(onTop->visibility());
    EXPECT_FALSE(shown(Layer::TopOutline));
    EXPECT_TRUE(shown(Layer::BottomOutline));
    EXPECT_FALSE(contour->visibility());

    // Unassigned shows through the Top outline layer.
    PCBOutlineCenterlineService::showRepresentation(scene(), projectRecord(), state,
                                                    Side::Unassigned);
    // The Top preview is the same mesh as before: switching sides hid it and kept it cached, so
    // the earlier pointer still serves.
    EXPECT_TRUE(onTop->visibility());
    EXPECT_FALSE(onBottom->visibility());
    EXPECT_TRUE(shown(Layer::TopOutline));
    EXPECT_FALSE(shown(Layer::BottomOutline));

    // Dropping the visible same-side preview gives the contour back.
    PCBOutlineCenterlineService::clear(scene(), "fb1");
    EXPECT_TRUE(contour->visibility());
    EXPECT_TRUE(representationScopes().isEmpty());

    // An unresolved choice shows nothing but still hides every layer.
    PCBOutlineFallbackState disabled = state;
    // Disabled is refused before any contour is looked at, which makes it the simplest choice that
    // cannot resolve.
    disabled.contourMode = Mode::Disabled;
    PCBOutlineCenterlineService::showRepresentation(scene(), projectRecord(), disabled, Side::Top);
    EXPECT_FALSE(shown(Layer::TopOutline));
}

TEST_F(PcbOutlineRepresentation, NoRequestedSideShowsTheLayerThePreviewWasMadeFor)
{
    Coordinates* bottom = addBottom();
    Mesh* contour = lines(rectangle(10, 10, 50, 40));
    const PCBOutlineFallbackState state = choice("fb1", Side::Bottom, Mode::SingleLine, {contour});
    // Top may already hold layers from the fixture, so the test compares with this count instead
    // of expecting none.
    const int topLayers = top->getGraphics().size();
    // Shown twice to prove that the second call reuses the layer; a second registration would make
    // Bottom's list two long.
    for (int call = 0; call < 2; ++call)
        PCBOutlineCenterlineService::showRepresentation(scene(), projectRecord(), state,
                                                        Side::Unassigned);
    Mesh* onBottom = preview(resolve(state, Side::Unassigned));
    ASSERT_NE(onBottom, nullptr);
    EXPECT_TRUE(onBottom->visibility());
    // One Bottom outline layer naming the shown preview; Top gained none.
    EXPECT_EQ(top->getGraphics().size(), topLayers);
    ASSERT_EQ(bottom->getGraphics().size(), 1);
    EXPECT_EQ(bottom->getGraphics().front()->getMeshesUuidList(),
              std::vector<std::string>{onBottom->uuid});
    EXPECT_TRUE(shown(Layer::BottomOutline));
}

TEST_F(PcbOutlineRepresentation, ClearingByChoiceAndBySide)
{
    Coordinates* bottom = addBottom();
    Mesh* contour = lines(rectangle(10, 10, 50, 40));
    // The ids are picked to catch loose matching: "fb1" is the beginning of "fb10", and the empty
    // id is the beginning of everything. Three ids on two sides give six cached previews.
    for (const char* id : {"fb1", "fb10", ""})
        for (const Side side : {Side::Top, Side::Bottom})
            ASSERT_TRUE(resolve(choice(id, Side::Top, Mode::SingleLine, {contour}), side).resolved);
    ASSERT_EQ(representationScopes(), (QList<QByteArray>{"fb1|top", "fb1|bottom", "fb10|top",
                                                         "fb10|bottom", "|top", "|bottom"}));
    const std::size_t all = previewCount();

    PCBOutlineCenterlineService::clear(scene(), "fb1");
    EXPECT_EQ(representationScopes(),
              (QList<QByteArray>{"fb10|top", "fb10|bottom", "|top", "|bottom"}));
    // An empty id means the choice whose id is empty, not every choice, so both "fb10" entries
    // stay.
    PCBOutlineCenterlineService::clear(scene(), "");
    EXPECT_EQ(representationScopes(), (QList<QByteArray>{"fb10|top", "fb10|bottom"}));
    // Two clears of two sides each have removed four previews. The generated layers stay, because
    // clearing by choice does not remove them.
    EXPECT_EQ(previewCount(), all - 4);
    ASSERT_NE(PCBSourceService::derivedLayer(project(), Layer::BottomOutline), nullptr);

    // Clearing by side goes further than clearing by choice: it drops that side's previews and
    // also takes its generated layer out of the project.
    PCBOutlineCenterlineService::clearSide(scene(), project(), Side::Bottom);
    EXPECT_EQ(representationScopes(), QList<QByteArray>{"fb10|top"});
    EXPECT_EQ(PCBSourceService::derivedLayer(project(), Layer::BottomOutline), nullptr);
    EXPECT_TRUE(layerNames(bottom).isEmpty());
    ASSERT_NE(PCBSourceService::derivedLayer(project(), Layer::TopOutline), nullptr);

    // Only the Top entry is left by now. Clearing without a side removes it and its layer, which
    // brings the total to six previews removed.
    PCBOutlineCenterlineService::clearSide(scene(), project(), Side::Unassigned);
    EXPECT_TRUE(representationScopes().isEmpty());
    EXPECT_EQ(PCBSourceService::derivedLayer(project(), Layer::TopOutline), nullptr);
    EXPECT_EQ(previewCount(), all - 6);
}

TEST_F(PcbOutlineRepresentation, HidingAllWithNothingCachedHidesTheLayers)
{
    addBottom();
    // The ids name no mesh in the scene and nothing is cached, so hiding has to work from the
    // layers themselves.
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline, {"pcb-derived-2:a"});
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::BottomOutline,
                                           {"pcb-derived-3:b"});
    ASSERT_TRUE(shown(Layer::TopOutline));
    ASSERT_TRUE(shown(Layer::BottomOutline));
    const int revision = PCBSourceService::derivedLayerRevision();
    PCBOutlineCenterlineService::hideAll(scene(), project());
    EXPECT_FALSE(shown(Layer::TopOutline));
    EXPECT_FALSE(shown(Layer::BottomOutline));
    // One step for each of the two layers that went from shown to hidden.
    EXPECT_EQ(PCBSourceService::derivedLayerRevision(), revision + 2);
    EXPECT_TRUE(representationScopes().isEmpty());
}
