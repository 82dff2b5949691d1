// The single-mesh pass builders: outline polygons, the layer plan, the
// pattern of each contourType, drilling with its symbol, the older entry,
// and the records they refuse.
#include "toolpath/engine/SingleMeshPasses.h"
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/AxisNodeMesh.h"
#include "scene/DrillGeometry.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using enginetest::lineMesh;
using enginetest::rectangleMesh;
using OffsetEngine::layerHeights;
using OffsetEngine::passPattern;

// Depths are given as positive numbers below the surface, and the layer functions turn them into
// negative heights. The fields not set here keep their ContourParam defaults, so each test sets
// only what its case depends on.
ContourParam depths(float start, float end, float step, bool finishing = false, float finish = 0.0f)
{
    ContourParam p;
    p.startDepth = start;
    p.endDepth = end;
    p.stepDown = step;
    p.enableLastLayer = finishing;
    p.finishStepDown = finish;
    return p;
}

// The size check is an ASSERT, so a wrong layer count leaves this helper before the loop could
// index past the shorter list. It ends only the helper: the calling test goes on to its next
// table.
void expectHeights(const std::vector<double>& actual, const std::vector<double>& expected,
                   const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << " layer " << i;
}

// The distinct heights of the cutting vertices, in build order.
std::vector<double> cutHeights(const std::vector<PathVertex>& vertices)
{
    // Each height is compared with the last one kept, not with the whole list. Cuts at -1, -1, -2,
    // -1 would give -1, -2, -1, so a pass that returned to an earlier layer would show up as an
    // extra entry.
    std::vector<double> heights;
    for (const PathVertex& v : vertices)
        if (v.moveKind == PathVertex::kCut && (heights.empty() || heights.back() != v.z))
            heights.push_back(v.z);
    return heights;
}

TEST(SingleMeshPasses, LayerTables)
{
    expectHeights(layerHeights(depths(0, 3, 1)), {-1, -2, -3}, "three layers");
    // The finishing layer takes the last 0.5 of the 3 mm. The remaining 2.5 needs three steps to
    // stay within a step-down of 1, so each is 2.5 / 3 deep, followed by the finishing cut at -3.
    expectHeights(layerHeights(depths(0, 3, 1, true, 0.5f)), {-2.5 / 3, -5.0 / 3, -2.5, -3},
                  "finishing 0.5");
    // A finishing step larger than the whole depth does not lift a layer above the surface: both
    // the regular and the finishing layer land on the end depth.
    expectHeights(layerHeights(depths(0, 3, 1, true, 4.0f)), {-3, -3}, "finishing 4 on 3 mm");
    expectHeights(layerHeights(depths(2, 2, 1)), {}, "no depth");
    // The 3 mm between depths 1 and 4 do not divide by 2, so they are split into two equal steps
    // of 1.5 rather than one full step and a rest: -1 - 1.5 = -2.5, then -4.
    expectHeights(layerHeights(depths(1, 4, 2)), {-2.5, -4}, "from a start depth");
    expectHeights(layerHeights(depths(0, 3, 0)), {}, "step-down 0");

    // The older entry starts at the start depth itself.
    ContourParam older = depths(0, 3, 1, false, 0.0f);
    expectHeights(OffsetEngine::olderLayerHeights(older), {0, -1, -2}, "older");
    older.finishStepDown = 0.5f;
    // enableLastLayer is still false here, so in the older plan finishStepDown alone brings in the
    // finishing layer. Regular layers start at 0 and advance by 2.5 / 3; the one that would fall
    // on -2.5 is left out before the final -3.
    expectHeights(OffsetEngine::olderLayerHeights(older), {0, -2.5 / 3, -5.0 / 3, -3},
                  "older with finishing");
    older.stepDown = 0.0f; // a step of 0 would never advance: no regular layer
    expectHeights(OffsetEngine::olderLayerHeights(older), {-3}, "older step 0");
}

TEST(SingleMeshPasses, RadiusSpacingAndOffsetByContourType)
{
    ContourParam vbit = depths(0, 2, 1);
    vbit.toolType = 2;
    vbit.toolAngle = 90.0f;
    vbit.toolRadius = 3.0f;
    vbit.contourType = 0;
    // The radius comes from the cutting depth and the angle, not from toolRadius: 2 * tan(90 / 2
    // degrees) = 2, although toolRadius is 3. The contour of type 0 is then offset by that same
    // value, negative for inward.
    EXPECT_FLOAT_EQ(OffsetEngine::effectiveToolRadius(vbit), 2.0f);
    EXPECT_NEAR(passPattern(vbit).offset, -2.0, 1e-6);
    EXPECT_EQ(passPattern(vbit).pattern, 3);
    vbit.toolType = 3;
    vbit.tipRadius = 0.25f;
    // For toolType 3 the tip radius is added to the width gained with depth: 0.25 + 2 = 2.25.
    EXPECT_FLOAT_EQ(OffsetEngine::effectiveToolRadius(vbit), 2.25f);

    ContourParam lines = depths(0, 2, 1);
    lines.contourType = 3;
    lines.toolRadius = 1.5f;
    lines.stepOver = 40.0;
    EXPECT_EQ(passPattern(lines).pattern, 1);
    // For contourType 3 stepOver is a percentage of the tool diameter: 40 % of 2 * 1.5 is 1.2.
    // With toolType 3 the diameter is taken from the tip radius instead, so below 40 % of 0.2
    // gives 0.08.
    EXPECT_NEAR(passPattern(lines).spacing, 1.2, 1e-6);
    lines.toolType = 3;
    lines.tipRadius = 0.1f;
    EXPECT_NEAR(passPattern(lines).spacing, 0.08, 1e-6);

    ContourParam rings = depths(0, 2, 1);
    rings.contourType = 4;
    rings.toolRadius = 3.0f;
    rings.positionOffset = 2.0f;
    rings.stepOver = 1.5;
    EXPECT_EQ(passPattern(rings).pattern, 2);
    // For contourType 4 positionOffset has no effect: the offset is the tool radius alone, inward.
    // stepOver is used directly as a distance here, not as a percentage.
    EXPECT_EQ(passPattern(rings).offset, -3.0);
    EXPECT_EQ(passPattern(rings).spacing, 1.5);

    ContourParam outside = depths(0, 2, 1);
    outside.contourType = 1;
    outside.toolRadius = 1.0f;
    outside.positionOffset = 0.5f;
    // Outside the outline the tool radius and the extra positionOffset add up: 1 + 0.5. For
    // contourType 6 neither counts and the path stays on the outline itself.
    EXPECT_EQ(passPattern(outside).offset, 1.5);
    outside.contourType = 6;
    EXPECT_EQ(passPattern(outside).offset, 0.0);
}

// Members are destroyed in reverse order, so the generator goes before the scene it points to, and
// the saved engine values outlive both. Keep this order when adding members.
class SingleMeshPassesParse : public ::testing::Test
{
protected:
    // Returns the mesh it was given, so that a test can create and register an outline in one
    // expression.
    Mesh* addOutline(Mesh* mesh)
    {
        world.scene.addToCoordinate(mesh);
        return mesh;
    }
    AxisNodeMesh* node() { return world.scene.getCoordinateById(world.coordinateId); }

    // The passes set the engine-wide heights; later tests see them as they were.
    enginetest::SavedEngineValues saved;
    brenwick::test::EngineScene world;
    PathGenerator generator{&world.scene};
};

TEST_F(SingleMeshPassesParse, OutlinesInTheActiveSystem)
{
    Mesh* mesh = addOutline(lineMesh({{0, 0}, {1, 0}, {1, 1}}, false));
    generator.getPolys({mesh});
    ASSERT_EQ(generator.polygons.size(), 1u);
    EXPECT_EQ(generator.polygons[0].points, (enginetest::Points{{0, 0}, {1, 0}, {1, 1}}));

    // A moved mesh under a moved system: the points are taken into the
    // system, so only the mesh's own move shows.
    node()->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(100, 0, 0)), true);
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)), false);
    generator.getPolys({mesh});
    // Still one polygon: each getPolys call replaces the polygons of the call before.
    ASSERT_EQ(generator.polygons.size(), 1u);
    EXPECT_EQ(generator.polygons[0].points.front(), glm::dvec2(5, 0));
    // The outline's largest x is 1, plus the mesh's own move of 5. The system's move of 100 must
    // not appear in the bounds either.
    EXPECT_FLOAT_EQ(generator.bounds.max.x, 6.0f);

    // A node with two line-mesh children and a line mesh of its own child.
    auto* group = new Mesh("group", nullptr, MeshType::Model);
    group->add(rectangleMesh(0, 0, 2, 2));
    Mesh* parent = rectangleMesh(10, 0, 2, 2);
    parent->add(rectangleMesh(10.5, 0.5, 1, 1));
    group->add(parent);
    addOutline(group);
    generator.getPolys({group});
    // The group itself has no outline and adds nothing. The three are its first child, the second
    // child, and the rectangle nested inside that one, so the search must go down more than one
    // level.
    EXPECT_EQ(generator.polygons.size(), 3u);
}

TEST_F(SingleMeshPassesParse, InsideContourLayers)
{
    Mesh* mesh = addOutline(rectangleMesh(0, 0, 10, 10));
    ContourParam param = depths(0, 3, 1);
    param.contourType = 0;
    param.toolRadius = 1.0f;
    generator.parse(mesh, param);
    ASSERT_TRUE(generator.pathHelper);
    expectHeights(cutHeights(generator.pathHelper->vertices), {-1, -2, -3}, "cut heights");
    // With a tool radius of 1 the centre of the tool must stay 1 away from each side of the 10 x
    // 10 square, hence 1 to 9 on both axes.
    for (const PathVertex& v : generator.pathHelper->vertices) {
        EXPECT_GE(v.x, 1.0 - 1e-6);
        EXPECT_LE(v.x, 9.0 + 1e-6);
    }
    EXPECT_FALSE(generator.getGCode().empty());
    ASSERT_EQ(generator.gcodeMeshesUuidMap[0].size(), 1u);
    EXPECT_EQ(generator.generatedParams.size(), 1u);
    EXPECT_EQ(node()->attached.size(), 1u);

    // The next outline resets the result holder first.
    generator.parse(mesh, depths(0, 1, 1));
    expectHeights(cutHeights(generator.pathHelper->vertices), {-1}, "after a second parse");

    // A step-down of 0 resets and publishes nothing.
    ContourParam none = param;
    // Exactly 0 is accepted and gives an empty layer plan, unlike the tiny or NaN steps that parse
    // refuses with an exception. The count of 2 below comes from the two earlier calls.
    none.stepDown = 0.0f;
    generator.parse(mesh, none);
    EXPECT_TRUE(generator.pathHelper->vertices.empty());
    EXPECT_TRUE(generator.getGCode().empty());
    EXPECT_EQ(generator.generatedParams.size(), 2u);

    // No outline: nothing at all.
    generator.parse(nullptr, param);
    auto* empty = new Mesh("empty", nullptr, MeshType::Model);
    addOutline(empty);
    generator.parse(empty, param);
    EXPECT_EQ(generator.generatedParams.size(), 2u);
}

TEST_F(SingleMeshPassesParse, RefusedRecordsKeepTheLastResult)
{
    Mesh* mesh = addOutline(rectangleMesh(0, 0, 10, 10));
    ContourParam good = depths(0, 2, 1);
    good.contourType = 0;
    generator.parse(mesh, good);
    // These counts are the reference for the whole test. A successful parse resets the result
    // holder, so they survive only if a record is checked before that reset.
    const size_t kept = generator.pathHelper->vertices.size();
    const size_t keptLines = generator.getGCode().size();
    ASSERT_GT(kept, 0u);

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<ContourParam> bad;
    // A step of 1e-6 over a depth of 2 would mean two million layers. The last entry, infinity
    // times zero, is another NaN. Plain 0 is not in the list because it is a valid, empty plan.
    for (float step : {1e-6f, -1e-6f, nan, inf * 0.0f}) {
        ContourParam p = good;
        p.stepDown = step;
        bad.push_back(p);
    }
    ContourParam endless = good;
    endless.endDepth = inf;
    bad.push_back(endless);
    ContourParam noSpacingKind = good;
    noSpacingKind.contourType = 2;
    bad.push_back(noSpacingKind);
    ContourParam unknownKind = good;
    unknownKind.contourType = 9;
    bad.push_back(unknownKind);
    // The line spacing is a percentage of the diameter, so either a zero stepOver or a zero radius
    // makes it 0. Both factors get a record of their own.
    ContourParam noStepOver = good;
    noStepOver.contourType = 3;
    noStepOver.stepOver = 0.0;
    bad.push_back(noStepOver);
    ContourParam noRadius = good;
    noRadius.contourType = 3;
    noRadius.toolRadius = 0.0f;
    bad.push_back(noRadius);
    // Ring spacing is stepOver itself, so here the radius cannot make it 0 and one record is
    // enough.
    ContourParam noRingStep = good;
    noRingStep.contourType = 4;
    noRingStep.stepOver = 0.0;
    bad.push_back(noRingStep);

    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(generator.parse(mesh, bad[i]), std::invalid_argument) << i;
        EXPECT_EQ(generator.pathHelper->vertices.size(), kept) << i;
    }
    EXPECT_EQ(generator.generatedParams.size(), 1u);

    // The older entry refuses its own way of never ending.
    ContourParam older = good;
    // Passing a vector of meshes selects the older overload, which needs its own checks: zero line
    // spacing, and a spindle speed that cannot be written as a whole number. 1e12 is finite but
    // far beyond a 32-bit integer.
    older.contourType = 3;
    older.toolRadius = 0.0f;
    EXPECT_THROW(generator.parse(std::vector<Mesh*>{mesh}, older), std::invalid_argument);
    ContourParam noSpindle = good;
    noSpindle.spindleSpeed = nan;
    EXPECT_THROW(generator.parse(std::vector<Mesh*>{mesh}, noSpindle), std::invalid_argument);
    noSpindle.spindleSpeed = 1e12f;
    EXPECT_THROW(generator.parse(std::vector<Mesh*>{mesh}, noSpindle), std::invalid_argument);
    EXPECT_EQ(generator.pathHelper->vertices.size(), kept);
    EXPECT_EQ(generator.getGCode().size(), keptLines); // no job header either
}

TEST_F(SingleMeshPassesParse, DrillingWithRetractAndSymbol)
{
    Mesh* mesh = addOutline(rectangleMesh(-2, -2, 4, 4));
    ContourParam drill = depths(0, 3, 1);
    drill.contourType = 5;
    drill.toolRadius = 1.5f;
    drill.retractPosition = 1;
    drill.retractZ = 4.0f;
    generator.parse(mesh, drill);
    const std::vector<PathVertex>& v = generator.pathHelper->vertices;
    // Three layers, each a cut down followed by a rapid to retractZ. Even indices are the cuts, so
    // index 4 belongs to layer 4 / 2 = 2 at height -1 - 2 = -3. The rectangle is centred on the
    // origin, which is where the hole goes.
    ASSERT_EQ(v.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].x, 0.0, 1e-6);
        EXPECT_NEAR(v[i].y, 0.0, 1e-6);
        if (i % 2 == 0) {
            EXPECT_EQ(v[i].moveKind, PathVertex::kCut);
            EXPECT_NEAR(v[i].z, -1.0 - static_cast<double>(i / 2), 1e-6);
        } else {
            EXPECT_EQ(v[i].moveKind, PathVertex::kRapid);
            EXPECT_EQ(v[i].z, 4.0);
        }
    }
    EXPECT_TRUE(generator.getGCode().empty()); // drill points write no line

    // The symbol first, then the polyline; two parameter copies.
    ASSERT_EQ(generator.gcodeMeshesUuidMap[0].size(), 2u);
    EXPECT_EQ(generator.generatedParams.size(), 2u);
    Mesh* symbol = world.scene.getMeshById(generator.gcodeMeshesUuidMap[0][0]);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->kind, MeshType::ToolpathPart);
    EXPECT_EQ(symbol->parent, node());
    auto* geometry = dynamic_cast<DrillGeometry*>(symbol->geometry.get());
    ASSERT_NE(geometry, nullptr);
    EXPECT_FLOAT_EQ(geometry->radius, 1.5f);

    // Relative retract: a rapid 2 above each layer.
    drill.retractPosition = 2;
    drill.retractDistance = 2.0f;
    generator.parse(mesh, drill);
    ASSERT_EQ(generator.pathHelper->vertices.size(), 6u);
    // Index 3 is the retract after the second layer: -2 + 2 = 0. With retractPosition 0 below, the
    // retracts disappear and only the three cuts remain, even though retractDistance is still set.
    EXPECT_NEAR(generator.pathHelper->vertices[3].z, 0.0, 1e-6);
    drill.retractPosition = 0;
    generator.parse(mesh, drill);
    EXPECT_EQ(generator.pathHelper->vertices.size(), 3u);
}

TEST_F(SingleMeshPassesParse, NewestEntrySizesTheSymbolByTheOutline)
{
    struct Case
    {
        double width;
        double depth;
        float size;
    };
    // Both sizes differ from the tool radius of 3, so a symbol sized by the tool would fail either
    // case. For 3 x 2 the size equals half the shorter side; for 20 x 8 it is 2.5, less than that
    // half.
    for (const Case& c : {Case{20, 8, 2.5f}, Case{3, 2, 1.0f}}) {
        Mesh* mesh = addOutline(rectangleMesh(0, 0, c.width, c.depth));
        ContourParam drill = depths(0, 1, 1);
        drill.contourType = 5;
        drill.toolRadius = 3.0f;
        // parseNew files its meshes under this number in the caller's map. The generator's own map
        // must stay empty, since all results go to the containers passed in.
        generator.iteration = 4;
        std::vector<std::string> uuids;
        std::vector<ContourParam> params;
        std::map<int, std::vector<std::string>> uuidMap;
        std::vector<std::vector<glm::vec4>> polylines;
        generator.parseNew(mesh, drill, uuids, params, uuidMap, polylines, nullptr);
        // The symbol, then the one peck's line from its point to itself.
        ASSERT_EQ(uuids.size(), 2u) << c.width;
        EXPECT_EQ(uuidMap[4], uuids);
        EXPECT_EQ(params.size(), 2u);
        Mesh* symbol = world.scene.getMeshById(uuids[0]);
        ASSERT_NE(symbol, nullptr);
        EXPECT_FLOAT_EQ(dynamic_cast<DrillGeometry*>(symbol->geometry.get())->radius, c.size);
        EXPECT_NEAR(symbol->getPosWorld().x, c.width / 2, 1e-5);
        EXPECT_TRUE(generator.gcodeMeshesUuidMap.empty());

        // With the parse entry the symbol takes the tool radius.
        generator.parse(mesh, drill);
        // parse files under key 0, not under the iteration set above. The symbol is the last entry
        // here, whereas the three-layer drill finds it at index 0 with a polyline after it.
        Mesh* bySize = world.scene.getMeshById(generator.gcodeMeshesUuidMap[0].back());
        EXPECT_FLOAT_EQ(dynamic_cast<DrillGeometry*>(bySize->geometry.get())->radius, 3.0f);
        // Emptied so that the next case can again check that parseNew leaves this map alone.
        generator.gcodeMeshesUuidMap.clear();
    }
}

TEST_F(SingleMeshPassesParse, OlderEntryWritesHeaderDebugFileAndOldestPreview)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = QDir::currentPath();
    // The older entry writes gcode_debug.txt into the current directory, so the test moves to a
    // temporary one and returns at the end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const double savedSafe = PathContant::safe_height;

    Mesh* mesh = addOutline(rectangleMesh(0, 0, 10, 10));
    ContourParam param = depths(0, 3, 1);
    param.contourType = 6;
    param.toolNumber = 2;
    param.spindleSpeed = 12000.7f;
    param.safeZ = 15.0f;
    param.startX = 1.0f;
    param.startY = 2.0f;
    param.startZ = 10.0f;
    param.finishStepDown = 0.0f;
    generator.parse(std::vector<Mesh*>{mesh}, param);
    EXPECT_EQ(PathContant::safe_height, 0.0); // the start depth
    const std::vector<std::string> lines = generator.getGCode();
    ASSERT_GT(lines.size(), 5u);
    // The speed of 12000.7 is cut to a whole number, not rounded. The order of the moves matters:
    // up to the safe height, then across to the start point, and only then down to the start
    // height.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"T2 M6", "S12000 M3", "G0 Z15", "G0 X1 Y2", "G0 Z10"}));
    expectHeights(cutHeights(generator.pathHelper->vertices), {0, -1, -2}, "older layers");
    QFile debug(dir.filePath("gcode_debug.txt"));
    ASSERT_TRUE(debug.open(QIODevice::ReadOnly));
    // One line break per G-code line, so the debug file holds the header as well as the moves.
    EXPECT_EQ(debug.readAll().count('\n'), static_cast<int>(lines.size()));
    ASSERT_EQ(generator.gcodeMeshesUuidMap[0].size(), 1u);
    EXPECT_TRUE(generator.generatedParams.empty());

    // A second call adds to the same result holder.
    generator.parse(std::vector<Mesh*>{mesh}, param);
    // Unlike the single-mesh entry, this one does not reset first, so the header is written again
    // along with the moves and the line count doubles exactly.
    EXPECT_EQ(generator.getGCode().size(), 2 * lines.size());

    PathContant::safe_height = savedSafe;
    QDir::setCurrent(saved);
}

} // namespace
