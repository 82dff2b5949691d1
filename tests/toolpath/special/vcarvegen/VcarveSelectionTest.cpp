// The older V-carve generator's selection entry: closed outlines grouped
// into regions, the statuses, the region orders, the plain pass's settings
// and the progress of the stages.
#include "tests/toolpath/special/vcarvegen/VcarveTestScene.h"
#include "toolpath/special/vcarvegen/VcarveRegionOrder.h"
#include "toolpath/special/vcarvegen/VcarveRules.h"

#include "scene/Sigs.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <cmath>

namespace {

using specialtest::outlineMesh;
using specialtest::rectangleOutline;
using vcarvetest::VcarveScene;

// The stage labels and counts the hub carried during a scope.
struct StageLog
{
    StageLog()
        : connection(Sigs::get()->sigProgressStage.connect([this](const QString& label, int count) {
              stages.push_back({label, count});
          }))
    {
    }
    std::vector<std::pair<QString, int>> stages;
    boost::signals2::scoped_connection connection;
};

TEST(VcarveRegionGroups, OutlinesGroupWithTheHolesDirectlyInside)
{
    VcarveScene s;
    Mesh* outer = s.select(rectangleOutline(0, 0, 100, 100));
    Mesh* hole = s.select(rectangleOutline(20, 20, 60, 60));
    Mesh* island = s.select(rectangleOutline(40, 40, 20, 20));
    Mesh* apart = s.select(rectangleOutline(200, 0, 10, 10));
    VcarveGenerator generator(&s.scene);
    const std::vector<std::vector<Mesh*>> regions =
        generator.groupMeshesForOffset({outer, hole, island, apart});
    // The outline with its hole is made at the hole's index, the island and
    // the separate outline at their own.
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0], (std::vector<Mesh*>{outer, hole}));
    EXPECT_EQ(regions[1], (std::vector<Mesh*>{island}));
    EXPECT_EQ(regions[2], (std::vector<Mesh*>{apart}));
    EXPECT_EQ(VcarveGenerator::computeInsideOrNot({outer, hole, island, apart}),
              (std::vector<int>{-1, 0, 1, -1}));

    // A flat outline and a smaller one that is not flat (its corners from
    // -1 to 1 high): neither box holds the other, and the relation follows
    // the outline found inside.
    Mesh* low = rectangleOutline(0, 0, 10, 10, 0.0f);
    Mesh* high = rectangleOutline(2, 2, 5, 5, 0.0f);
    for (size_t k = 0; k < high->geometry->position.data.size(); ++k)
        high->geometry->position.data[k].z = (k / 2) % 2 == 0 ? -1.0f : 1.0f;
    s.scene.add(low);
    s.scene.add(high);
    low->updateBoundingBox();
    high->updateBoundingBox();
    EXPECT_EQ(VcarveGenerator::contain2D(low, high).first, 1);
    EXPECT_EQ(VcarveGenerator::contain2D(high, low).first, 2);
    EXPECT_NEAR(VcarveGenerator::contain2D(low, high).second, 0.25f, 1e-6f);
}

TEST(VcarveRegionGroups, StatusesOfTheSelectionEntry)
{
    struct Case
    {
        const char* what;
        std::vector<Mesh*> (*make)();
        int32_t status;
        size_t outputs;
    };
    const Case cases[] = {
        {"one square", [] { return std::vector<Mesh*>{rectangleOutline(0, 0, 40, 30)}; },
         VcarveGenerator::kDone, 1},
        {"nothing selected", [] { return std::vector<Mesh*>{}; }, VcarveGenerator::kNoRegion, 0},
        {"crossing outlines",
         [] {
             return std::vector<Mesh*>{rectangleOutline(0, 0, 10, 10),
                                       rectangleOutline(5, 5, 10, 10)};
         },
         VcarveGenerator::kNoRegion, 0},
        {"an open outline",
         [] {
             Mesh* open = outlineMesh({{0, 0}, {10, 0}, {10, 10}});
             open->geometry->position.data.pop_back(); // the closing pair's end
             open->geometry->position.data.pop_back();
             return std::vector<Mesh*>{rectangleOutline(20, 0, 5, 5), open};
         },
         VcarveGenerator::kNotClosed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VcarveScene s;
        for (Mesh* mesh : c.make())
            s.select(mesh);
        VcarveGenerator generator(&s.scene);
        StageLog log;
        EXPECT_EQ(generator.ParseSelected(vcarvetest::vBit()), c.status);
        EXPECT_EQ(generator.meshIds.size(), c.outputs);
        if (c.status == VcarveGenerator::kDone) {
            // Two layers of one region.
            ASSERT_EQ(log.stages.size(), 1u);
            EXPECT_EQ(log.stages[0], std::make_pair(QString("1/1"), 2));
        }
    }
}

TEST(VcarveRegionGroups, EveryStageAnnouncesItselfWithOneCount)
{
    VcarveScene s;
    s.select(rectangleOutline(0, 0, 40, 30));
    s.select(rectangleOutline(100, 0, 40, 30));
    VcarveGenerator generator(&s.scene);
    std::vector<ClearParamF> clears(2);
    for (ClearParamF& c : clears) {
        c.toolRadius = 1.0f;
        c.endDepth = 2.0f;
    }
    generator.SetContourFParamList(vcarvetest::vBit(), clears);
    StageLog log;
    ASSERT_EQ(generator.ParseSelected(vcarvetest::vBit()), VcarveGenerator::kDone);
    // Two layers times two regions, sent again by each clearing stage.
    const std::vector<std::pair<QString, int>> expected{{"1/3", 4}, {"2/3", 4}, {"3/3", 4}};
    EXPECT_EQ(log.stages, expected);
    // A V run per region, then clearing runs; the first rings the stages
    // made for their successors are gone with the last stage.
    EXPECT_GE(generator.meshIds.size(), 4u);
    for (const std::string& id : generator.meshIds)
        EXPECT_EQ(s.scene.getMeshById(id)->name, "gcode_polyline");
    EXPECT_TRUE(generator.previewMeshes.empty());

    // A zero step-down makes no layers: the count is 0, not a division.
    VcarveParam flat = vcarvetest::vBit();
    flat.stepDown = 0.0f;
    EXPECT_EQ(VcarveRules::progressCount(flat, 2), 0);
}

TEST(VcarveRegionGroups, OnLineRunsThePlainPassPerMesh)
{
    VcarveScene s;
    s.select(rectangleOutline(0, 0, 40, 30));
    // Open and overlapping: the plain pass neither checks nor groups.
    s.select(outlineMesh({{10, 10}, {60, 10}}));
    VcarveGenerator generator(&s.scene);
    VcarveParam v = vcarvetest::vBit();
    v.onLine = 1;
    v.machiningType = 6;
    EXPECT_EQ(generator.ParseSelected(v), VcarveGenerator::kDone);
    EXPECT_EQ(generator.meshIds.size(), 2u);

    // A zero step-down: no passes and no output.
    VcarveGenerator still(&s.scene);
    v.stepDown = 0.0f;
    EXPECT_EQ(still.ParseSelected(v), VcarveGenerator::kDone);
    EXPECT_TRUE(still.meshIds.empty());
}

TEST(VcarveRegionGroups, ThePlainPassSettingsByMachiningType)
{
    ParamF p;
    p.toolType = 1;
    p.toolRadius = 3.0f;
    p.positionOffset = 0.5f;
    p.stepOver = 40.0;
    struct Case
    {
        int32_t machiningType;
        int type;
        double offset, spacing;
        bool usable;
    };
    const Case cases[] = {
        {0, 3, -3.5, 0.0, true},  {1, 3, 3.5, 0.0, true},  {3, 1, -3.5, 2.4, true},
        {4, 2, -3.0, 40.0, true}, {5, 4, 0.0, 0.0, true},  {6, 3, 0.0, 0.0, true},
        {2, 0, 0.0, 0.0, false},  {9, 0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machiningType);
        p.machiningType = c.machiningType;
        const VcarveRules::PlainPass pass = VcarveRules::plainPass(p, p.toolRadius);
        EXPECT_EQ(pass.type, c.type);
        EXPECT_NEAR(pass.offset, c.offset, 1e-6);
        EXPECT_NEAR(pass.spacing, c.spacing, 1e-9);
        EXPECT_EQ(pass.usable, c.usable);
    }
    // A step-over of 0 leaves rings and lines without a spacing.
    p.stepOver = 0.0;
    p.machiningType = 4;
    EXPECT_FALSE(VcarveRules::plainPass(p, p.toolRadius).usable);
}

TEST(VcarveRegionGroups, RegionsRunNearestFirstFromTheStart)
{
    VcarveScene s;
    // First points (stored) at (50, 0), (0, 0) and (10, 0).
    std::vector<std::vector<Mesh*>> regions{{rectangleOutline(50, 0, 5, 5)},
                                            {rectangleOutline(0, 0, 5, 5)},
                                            {rectangleOutline(10, 0, 5, 5)}};
    for (const auto& r : regions)
        s.select(r.front());
    ParamF p;
    p.startX = 60.0f;
    p.startY = 0.0f;
    auto firstX = [](const std::vector<std::vector<Mesh*>>& list) {
        std::vector<float> xs;
        for (const auto& r : list)
            xs.push_back(r.front()->geometry->position.data.front().x);
        return xs;
    };
    struct Case
    {
        int order;
        VcarveStage stage;
        std::vector<float> xs;
    };
    const Case cases[] = {
        // Nearest the start, then each next nearest the one before.
        {0, VcarveStage::Carving, {50, 10, 0}},
        // The selection box's centre is at x 27.5.
        {2, VcarveStage::Carving, {10, 50, 0}},
        {3, VcarveStage::Carving, {0, 50, 10}},
        {1, VcarveStage::Carving, {50, 0, 10}},
        {0, VcarveStage::Clearing, {50, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        std::vector<std::vector<Mesh*>> ordered = regions;
        p.regionOrder = c.order;
        orderVcarveRegions(ordered, p, s.scene, c.stage);
        EXPECT_EQ(firstX(ordered), c.xs);
    }
}

} // namespace
