// The copper analyses of a side: the narrowest isolation width, the widest
// engraving width that isolates every island, and the rings they read.

#include "tests/pcb/PcbProjectFixture.h"

#include "import/gerber/CopperImage.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Points = std::vector<glm::vec3>;
using Analysis = PCBToolpathGeneration;

// Turns n corners into 2n points, one pair per side, with the modulo adding the side back to the
// first corner. Neighbouring sides share exactly equal coordinates, so these rings close without
// any welding.
Points ring(const std::vector<glm::vec2>& corners)
{
    Points out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        out.emplace_back(corners[i], 0.0f);
        out.emplace_back(corners[(i + 1) % corners.size()], 0.0f);
    }
    return out;
}

Points box(float x0, float y0, float x1, float y1)
{
    return ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// An n-sided polygon with its corners on the circle, so its sides lie slightly inside radius r.
Points circle(float cx, float cy, float r, int n = 64)
{
    std::vector<glm::vec2> corners;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * M_PI * k / n;
        corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring(corners);
}

// A ring as the layer reader hands it over.
Points lines(const Utility::Ring& corners)
{
    // The corners arrive as doubles and are narrowed to float here, as mesh positions are stored
    // in float.
    std::vector<glm::vec2> out;
    for (const glm::dvec2& p : corners)
        out.emplace_back(p);
    return ring(out);
}

Utility::Ring rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Puts several rings into one mesh. Points are read in pairs, so joining the lists adds no segment
// between the last corner of one ring and the first of the next.
Points operator+(Points a, const Points& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PcbCopperClearance : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        // The selection tables live outside the fixture object, so they are cleared before and
        // after each test to keep one test's choices from reaching the next.
        PCBOutlineSelectionTables::reset();
        pcb().boardMode = PCBBoardMode::SingleTop;
    }
    void TearDown() override
    {
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

    // Builds a layer in the two places the analyses need: a Graphics on the top system that lists
    // the mesh uuids, and a source record that points to it through graphicsId. Each entry of
    // meshes becomes a mesh of its own, so rings that have to cut one another belong in one entry.
    void layer(const QString& id, PCBLayerType type, const std::vector<Points>& meshes)
    {
        auto* graphics = new Graphics();
        // Ids keep counting up within a test. Clearing pcb().sources drops the records but leaves
        // earlier Graphics and meshes in place, so a reused id could lead a new record to an old
        // layer.
        graphics->setId(nextId++);
        graphics->setName(id);
        graphics->setType(static_cast<GraphicsType>(2));
        std::vector<std::string> uuids;
        for (const Points& points : meshes) {
            auto* geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
            geometry->position.data = points;
            auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
            scene()->add("pcb", mesh);
            uuids.push_back(mesh->uuid);
        }
        graphics->setMeshesUuidList(uuids);
        // Appends to the existing list, because setting only the new layer would drop the outline
        // when copper is added after it.
        QList<Graphics*> layers = top->getGraphics();
        layers.append(graphics);
        top->setGraphics(layers);
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = type;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = Side::Top;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = graphics->getId();
        pcb().sources.append(record);
    }
    void board(float w = 50, float h = 40)
    {
        layer("outline", PCBLayerType::Outline, {box(0, 0, w, h)});
    }
    void copper(const std::vector<Points>& meshes)
    {
        layer("copper", PCBLayerType::Copper, meshes);
    }
    // maxWidth is the widest gap of interest and also the result when nothing narrower exists.
    // With a trigger of 0 the whole side is measured instead of stopping early.
    PCBCopperClearanceAnalysis clearance(double maxWidth = 1.0, double trigger = 0.0)
    {
        return Analysis::analyzeCopperClearance(scene(), project(), Side::Top, maxWidth, trigger);
    }
    PCBCopperToolSuitability suitability(const QList<double>& widths,
                                         std::vector<int>* progress = nullptr)
    {
        // The callback is handed over on every call; without a progress vector the pointer is null
        // and the reports are dropped.
        return Analysis::analyzeCopperToolSuitability(scene(), project(), Side::Top, widths, 0.0,
                                                      [progress](int p) {
                                                          if (progress)
                                                              progress->push_back(p);
                                                      });
    }

    int nextId = 30;
};

} // namespace

TEST_F(PcbCopperClearance, TheNarrowGapBetweenTwoPadsIsMeasuredAtItsMiddle)
{
    board();
    // The facing sides stand at x 11.6 and 11.85, which gives a width of 0.25 and a middle at
    // 11.725.
    copper({box(10, 10, 11.6f, 11.6f), box(11.85f, 10, 13.45f, 11.6f)});
    const PCBCopperClearanceAnalysis r = clearance();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_NEAR(r.minClearanceMm, 0.25, 1e-4);
    EXPECT_NEAR(r.minClearanceLocation.x, 11.725, 1e-4);
    // The two sides run parallel from y 10 to 11.6, so any height between them is an equally
    // narrow place and only the range is checked.
    EXPECT_GE(r.minClearanceLocation.y, 10.0);
    EXPECT_LE(r.minClearanceLocation.y, 11.6);
    EXPECT_FALSE(r.clearancesAtLeastRelevantWidth);
    EXPECT_EQ(r.copperContourCount, 2);
    EXPECT_EQ(r.outlineContourCount, 1);
    EXPECT_TRUE(r.error.isEmpty());
}

TEST_F(PcbCopperClearance, WidthsThatDoNotCount)
{
    // Far apart, a rounded pad alone, two pads 0.001 mm apart, and a 0.25 mm
    // track whose two sides face each other across its own copper: nothing
    // narrower than 1 mm is a clearance.
    board();
    // The first two pads are 13 - 11.6 = 1.4 mm apart, just above the relevant width of 1 mm.
    copper({box(10, 10, 11.6f, 11.6f), box(13, 10, 14.6f, 11.6f), circle(30, 20, 0.8f),
            box(20, 30, 21, 31), box(21.001f, 30, 22, 31), box(5, 35, 25, 35.25f)});
    const PCBCopperClearanceAnalysis r = clearance(1.0);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // With no width below the limit, the limit itself comes back as the minimum, so callers need
    // the flag to tell this from a measured 1.0.
    EXPECT_DOUBLE_EQ(r.minClearanceMm, 1.0);
    EXPECT_TRUE(r.clearancesAtLeastRelevantWidth);
}

TEST_F(PcbCopperClearance, TriggerModeEndsAtTheFirstWidthBelowTheTrigger)
{
    board();
    // The left pair is 0.3 mm apart and the right pair 0.2 mm. Both lie below the trigger of 0.35,
    // so the result shows which one ended the search.
    copper({box(10, 10, 11, 11), box(11.3f, 10, 12.3f, 11), box(30, 10, 31, 11),
            box(31.2f, 10, 32.2f, 11)});
    const PCBCopperClearanceAnalysis trigger = clearance(1.0, 0.35);
    ASSERT_TRUE(trigger.ok) << trigger.error.toStdString();
    EXPECT_TRUE(trigger.clearanceBelowTrigger);
    // In trigger mode the value is the first width found below the trigger, not the minimum: the
    // 0.2 mm gap further right is never reported.
    EXPECT_NEAR(trigger.minClearanceMm, 0.3, 1e-4);
    const PCBCopperClearanceAnalysis all = clearance(1.0, 0.0);
    EXPECT_NEAR(all.minClearanceMm, 0.2, 1e-4);
    // The pads of the left pair have 0.3 mm to their neighbour, those of the right pair 0.2 mm.
    // This value is the larger of the two, while the minimum is the smaller.
    EXPECT_NEAR(all.widestContourClearanceMm, 0.3, 1e-4);
}

TEST_F(PcbCopperClearance, RingsThatCannotBeRead)
{
    struct Case
    {
        const char* what;
        PCBLayerType type;
        Points points;
        const char* error;
    };
    // A closed triangle with two sides of 0.002 mm, too small to be a usable contour. In an
    // outline that is an error, in copper it is skipped.
    const Points speck = {{5, 5, 0},           {5.002f, 5, 0},      {5.002f, 5, 0},
                          {5.002f, 5.002f, 0}, {5.002f, 5.002f, 0}, {5, 5, 0}};
    // The open polyline lacks the side from (1, 2) back to (1, 1). The T-junction starts from a
    // closed ring and adds a segment at its corner (2, 1), which then has three ends, while (2,
    // 0.5) is left loose.
    const Case cases[] = {
        {"speck in the outline", PCBLayerType::Outline, speck,
         "A PCB clearance analysis object does not contain a usable contour."},
        {"open polyline", PCBLayerType::Copper,
         Points{{1, 1, 0}, {2, 1, 0}, {2, 1, 0}, {2, 2, 0}, {2, 2, 0}, {1, 2, 0}},
         "PCB clearance analysis found an open or unpaired branched contour."},
        {"T-junction", PCBLayerType::Copper,
         ring({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {1, 2}}) + Points{{2, 1, 0}, {2, 0.5f, 0}},
         "PCB clearance analysis found an open or unpaired branched contour."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the bad layer of the previous case would still be read and could supply the
        // error.
        pcb().sources.clear();
        board();
        // Good copper is present in every case, so the error can only come from the extra layer
        // and not from missing copper.
        copper({box(10, 10, 11, 11)});
        layer(c.type == PCBLayerType::Outline ? "outline-extra" : "copper-extra", c.type,
              {c.points});
        EXPECT_EQ(clearance().error, c.error);
    }
    // A copper speck is passed over.
    pcb().sources.clear();
    board();
    copper({box(10, 10, 11, 11), box(11.5f, 10, 12.5f, 11), speck});
    const PCBCopperClearanceAnalysis r = clearance();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Two pads and no third contour: the speck neither counts nor stops the analysis.
    EXPECT_EQ(r.copperContourCount, 2);
}

TEST_F(PcbCopperClearance, TheTwoNoCopperMessages)
{
    board();
    EXPECT_EQ(clearance().error,
              "No valid Top copper geometry is available for clearance analysis.");
    // The same board without copper gives a different text here, because the clearance analysis
    // names the side and the suitability analysis speaks of contours.
    const PCBCopperToolSuitability s = suitability({0.2});
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, "PCB clearance analysis did not find any usable contours.");
    // The board still has no copper, yet the side and the trigger are what gets reported, so both
    // arguments are checked before copper is looked for.
    EXPECT_EQ(Analysis::analyzeCopperClearance(scene(), project(), Side::Unassigned, 1.0, 0).error,
              "Select a Top or Bottom side for PCB clearance analysis.");
    // A trigger equal to the maximum is already refused; it has to be strictly smaller.
    EXPECT_EQ(Analysis::analyzeCopperClearance(scene(), project(), Side::Top, 1.0, 1.0).error,
              "Set a valid minimum-tool trigger width below the maximum relevant width.");
}

TEST_F(PcbCopperClearance, TheWidestToolThatIsolatesIsChosenWidestFirst)
{
    board(20, 20);
    copper({box(5, 5, 6.6f, 6.6f), box(6.85f, 5, 8.45f, 6.6f)});
    std::vector<int> progress;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The pads are 0.25 mm apart, so both 0.3 entries fail, NaN is passed over and 0.2 fits before
    // the narrower 0.0005 matters. The index 2 refers to the list as passed in, neither sorted nor
    // with the unusable entries removed.
    const PCBCopperToolSuitability s = suitability({0.3, nan, 0.2, 0.3, 0.0005}, &progress);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.suitableIndex, 2);
    ASSERT_FALSE(progress.empty());
    // Progress starts at 5, never falls and stops at 95, so a caller that wants to show 100 has to
    // do so itself once the result is back.
    EXPECT_EQ(progress.front(), 5);
    EXPECT_EQ(progress.back(), 95);
    for (std::size_t k = 1; k < progress.size(); ++k) {
        EXPECT_GE(progress[k], progress[k - 1]);
        EXPECT_LE(progress[k], 95);
    }
}

TEST_F(PcbCopperClearance, APocketTheToolCannotEnterFailsIt)
{
    // A copper frame around a 0.15 mm wide slot of bare board.
    board(20, 20);
    // Both rings go into one mesh, where the inner one is a hole in the outer one. The slot is
    // 0.15 mm wide, so a 0.3 mm tool cannot enter it and a 0.1 mm tool can.
    copper({box(5, 5, 10, 8) + box(6, 6.4f, 9, 6.55f)});
    const PCBCopperToolSuitability s = suitability({0.3, 0.1});
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.suitableIndex, 1);
    const PCBWideToolCoverage coverage =
        Analysis::analyzeWideToolCoverage(scene(), project(), Side::Top, 0.3);
    ASSERT_TRUE(coverage.ok) << coverage.error.toStdString();
    EXPECT_NEAR(coverage.boardArea, 400.0, 1e-3);
    // The 20 x 20 board minus the 5 x 3 frame, plus the 3 x 0.15 slot given back as bare board:
    // 385.45.
    EXPECT_NEAR(coverage.clearanceArea, 400.0 - 15.0 + 0.45, 1e-3);
    // The slot holds 0.45 of bare area, so a shortfall above 0.4 means that nearly all of it stays
    // uncut.
    EXPECT_LT(coverage.coveredArea, coverage.clearanceArea - 0.4);
}

TEST_F(PcbCopperClearance, AnOutlineChoiceOnTheBoardsOwnSideIsUsed)
{
    // A SingleBottom board reads its outline from Bottom, whatever the
    // stored outline side says.
    pcb().boardMode = PCBBoardMode::SingleBottom;
    pcb().outlineSourceSide = Side::Top;
    board();
    PCBOutlineFallbackState topChoice;
    topChoice.side = Side::Top;
    topChoice.enabled = true;
    topChoice.contourMode = PCBOutlineFallbackMode::SingleLine;
    // The reference is left at its defaults and lists no mesh uuids, so the one id expected below
    // is that of the mesh board() made.
    topChoice.objectReferences = {PCBObjectReference()};
    pcb().outlineFallbacks = {topChoice};
    const QStringList ids = collectOutlineMeshIds(scene(), project(), Side::Top);
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(ids[0], QString::fromStdString(layerNamed("outline")->getMeshesUuidList()[0]));
}

TEST_F(PcbCopperClearance, OnRandomBoardsTheSweepFindsTheNarrowestPair)
{
    // Separate rectangles: the narrowest pair is never blocked by a third
    // one (that one would be nearer), so the plain minimum over all pairs
    // and the board edges is the answer.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        pcb().sources.clear();
        // Fixed seeds make a failing board repeatable. The expected value comes from the same
        // rectangles, so the test does not depend on the exact numbers a library's distribution
        // produces.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        struct Rect
        {
            float x0, y0, x1, y1;
        };
        std::vector<Rect> rects;
        std::vector<Points> meshes;
        const float w = 40.0f;
        const float h = 30.0f;
        for (int cx = 0; cx < 12; ++cx)
            for (int cy = 0; cy < 9; ++cy) {
                // Cells are 3.2 mm apart. An offset below 1.2 plus a side below 2.0 stays within
                // that, so rectangles cannot overlap. The last column ends before 1 + 35.2 + 3.2 =
                // 39.4 and the last row before 29.8, inside the 40 x 30 board.
                const float x0 = 1.0f + cx * 3.2f + unit(random) * 1.2f;
                const float y0 = 1.0f + cy * 3.2f + unit(random) * 1.2f;
                const Rect r{x0, y0, x0 + 0.5f + unit(random) * 1.5f,
                             y0 + 0.5f + unit(random) * 1.5f};
                rects.push_back(r);
                meshes.push_back(box(r.x0, r.y0, r.x1, r.y1));
            }
        // Starts at the same 5.0 that is passed as the relevant width below, since the analysis
        // returns that limit when nothing is narrower.
        double expected = 5.0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& a = rects[i];
            expected = std::min(
                {expected, double(a.x0), double(a.y0), double(w - a.x1), double(h - a.y1)});
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& b = rects[j];
                // The gap along one axis, or 0 where the rectangles overlap on it. Side by side,
                // the hypotenuse is the plain gap; placed diagonally, it is the distance between
                // corners, for example 0.3 and 0.4 give 0.5.
                const double dx = std::max({0.0, double(b.x0) - a.x1, double(a.x0) - b.x1});
                const double dy = std::max({0.0, double(b.y0) - a.y1, double(a.y0) - b.y1});
                expected = std::min(expected, std::hypot(dx, dy));
            }
        }
        layer("outline", PCBLayerType::Outline, {box(0, 0, w, h)});
        copper(meshes);
        const PCBCopperClearanceAnalysis r = clearance(5.0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_NEAR(r.minClearanceMm, expected, 1e-6);
    }
}

TEST_F(PcbCopperClearance, ASliverFarFromTheCutFailsTheToolOnlyWhenItIsNoticeable)
{
    // A pad a hair's breadth from the board edge: a 0.2 mm tool cannot
    // enter the slit, and its middle lies more than a tool width from any
    // cut. Some 0.18 mm at either end lies within that width, so a 0.38 mm
    // pad leaves a sliver of about 0.012 mm, a 0.45 mm pad one of 0.08 mm.
    struct Case
    {
        const char* what;
        double gap;    // slit between pad and board edge
        double length; // pad side along that edge
        bool vertical; // slit along the left edge instead of the bottom one
        int suitable;
    };
    // Being longer than 0.02 mm or surviving the shrinking is enough on its own to fail the tool.
    // With 0.001 mm taken off each side, a 0.0015 mm slit vanishes and a 0.004 mm slit keeps
    // 0.002. The upright cases repeat the first kinds along the other axis, so width and height
    // are both tested.
    const Case cases[] = {
        {"short and thin: nothing noticeable", 0.0015, 0.38, false, 0},
        {"short and thin, upright", 0.0015, 0.38, true, 0},
        {"thin but wider than 0.02 mm", 0.0015, 0.45, false, -1},
        {"thin but taller than 0.02 mm", 0.0015, 0.45, true, -1},
        {"short but survives shrinking by 0.001 mm", 0.004, 0.38, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcb().sources.clear();
        board(20, 20);
        const float g = static_cast<float>(c.gap);
        const float l = static_cast<float>(c.length);
        // The pad reaches from the slit to 1 mm off the edge and is l long beside it. The vertical
        // form swaps x and y, which puts the slit at the left edge.
        copper({c.vertical ? box(g, 5, 1, 5 + l) : box(5, g, 5 + l, 1)});
        const PCBCopperToolSuitability s = suitability({0.2});
        // No suitable tool is a valid answer: ok stays true and the index is -1.
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(s.suitableIndex, c.suitable);
    }
}

TEST_F(PcbCopperClearance, ClearPolarityCutsAndLaterDarkCopperCountInDrawingOrder)
{
    // A 20 mm pour at (5, 5) on a 50 x 40 board; the cut-out (10, 10)-(20, 20)
    // in it; a 2 mm track from x 10.6 in the cut-out, 0.6 mm from its left
    // side. Rings go in as the layer reader composes them and, where they
    // only nest, also as drawn (all counter-clockwise, one after the other).
    using gerber::ImageRing;
    // The first flag marks a ring that clears copper, and only the cut-out sets it. Whether it
    // erases anything depends on its place in the drawn list.
    const ImageRing pour{rectangle(5, 5, 25, 25), false, false};
    const ImageRing cutOut{rectangle(10, 10, 20, 20), true, false};
    const ImageRing track{rectangle(10.6, 14, 19, 16), false, false};
    const ImageRing trackIntoPour{rectangle(10.6, 14, 22, 16), false, false};
    struct Case
    {
        const char* what;
        std::vector<ImageRing> drawn;
        bool nested;
        double clearanceArea;
        double width; // 1.0: nothing narrower than the relevant width
    };
    // The track covers 8.4 x 2 = 16.8 of the cut-out, leaving 1683.2 bare. The longer track ends
    // at x 22, but only its part up to the cut-out's side at x 20 is new copper, so 9.4 x 2 = 18.8
    // is taken off. The width 0.6 is the gap from x 10 to 10.6; on the right the shorter track
    // keeps 1.0, which is not below the limit.
    const Case cases[] = {
        {"a pour", {pour}, true, 2000 - 400, 1.0},
        {"a cut-out after it is a gap", {pour, cutOut}, true, 2000 - 400 + 100, 1.0},
        {"a dark track after the cut-out is copper again",
         {pour, cutOut, track},
         true,
         2000 - 400 + 100 - 8.4 * 2,
         0.6},
        {"a cut-out before the pour erases nothing", {cutOut, pour}, false, 2000 - 400, 1.0},
        {"a track from the cut-out onto the pour",
         {pour, cutOut, trackIntoPour},
         false,
         2000 - 400 + 100 - 9.4 * 2,
         0.6},
    };
    for (const Case& c : cases)
        for (const bool composed : {true, false}) {
            // Rings as drawn carry no polarity or order and are read by nesting alone. A cut-out
            // listed before the pour would still become a hole, and a track across the cut-out's
            // border does not nest, so those cases run only composed.
            if (!composed && !c.nested)
                continue;
            SCOPED_TRACE(std::string(c.what) + (composed ? ", composed" : ", as drawn"));
            Points rings;
            if (composed) {
                for (const Utility::Ring& r : gerber::composeCopper(c.drawn, 0.0005))
                    rings = rings + lines(r);
            } else {
                for (const ImageRing& r : c.drawn)
                    rings = rings + lines(r.ring);
            }
            pcb().sources.clear();
            board();
            // All rings share one mesh, so the cut-out counts as a hole in the pour and the track
            // as an island in that hole.
            copper({rings});
            const PCBWideToolCoverage coverage =
                Analysis::analyzeWideToolCoverage(scene(), project(), Side::Top, 0.3);
            ASSERT_TRUE(coverage.ok) << coverage.error.toStdString();
            EXPECT_NEAR(coverage.clearanceArea, c.clearanceArea, 1e-3);
            const PCBCopperClearanceAnalysis r = clearance(1.0);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_NEAR(r.minClearanceMm, c.width, 1e-4);
            if (c.width < 1.0) {
                // Halfway between the cut-out's left side at x 10 and the track's start at 10.6,
                // anywhere along the track's height from y 14 to 16.
                EXPECT_NEAR(r.minClearanceLocation.x, 10.3, 1e-4);
                EXPECT_GE(r.minClearanceLocation.y, 14.0);
                EXPECT_LE(r.minClearanceLocation.y, 16.0);
            } else {
                EXPECT_TRUE(r.clearancesAtLeastRelevantWidth);
            }
        }
}
