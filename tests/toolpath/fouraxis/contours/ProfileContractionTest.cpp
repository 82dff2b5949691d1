// The finishing stage's profile contraction (window union and cutter
// profile, the shared-contraction cache, its budget and report) and the
// tool-safe contours built on it.

#include "toolpath/fouraxis/contours/ProfileContraction.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/ContractionCache.h"
#include "toolpath/fouraxis/contours/FinishToolSafeContours.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Contour = std::vector<glm::vec3>;

// The ring is left open, four corners counter-clockwise with no repeated first point, so
// contractionArea gives +4 * half * half for it. A test that needs a hole must reverse the ring
// itself.
Contour contractionSquare(float half, float z, float cx = 0.0f, float cy = 0.0f)
{
    return {{cx - half, cy - half, z},
            {cx + half, cy - half, z},
            {cx + half, cy + half, z},
            {cx - half, cy + half, z}};
}

// Sizes are diameters and the taper is in degrees, while the expectations below work in radii: a
// tip and shank of 2.0 make a tool of radius 1. Both lengths are fixed, so tools differ only by
// the arguments.
ToolGeometry contractionTool(std::int32_t kind, double tip, double shank, double taper = 0.0,
                             std::int32_t variant = 1)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.variant = variant;
    tool.tipDiameter = tip;
    tool.shankDiameter = shank;
    tool.overallLength = 50.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = taper;
    return tool;
}

// Layers 0 .. count-1 at z = index * step, squares shrinking with the index so
// every contraction is visible in the union.
LayerContourMap contractionStack(int count, float step, float half = 5.0f)
{
    // The half-width follows i % 3, so with the default it runs 5.0, 4.7, 4.4 and is back at 5.0
    // for index 3. Adjacent layers therefore always differ in size.
    LayerContourMap layers;
    for (int i = 0; i < count; ++i)
        layers[i] = {contractionSquare(half - 0.3f * float(i % 3), float(i) * step)};
    return layers;
}

// Shoelace sum, positive for counter-clockwise rings. The closing edge is added after the loop,
// which makes open and closed rings give the same area: when the last point repeats the first,
// that term is zero. The contour must hold at least one point, because front and back are read
// unconditionally.
double contractionArea(const Contour& c)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        sum += double(c[i].x) * c[i + 1].y - double(c[i + 1].x) * c[i].y;
    sum += double(c.back().x) * c.front().y - double(c.front().x) * c.back().y;
    return sum * 0.5;
}

// Collects the report lines of one test by swapping the global report sink for its own lifetime.
// The two aliases below share this fixture, so both suites can check printed counters as well as
// returned contours.
class ContractionReports : public ::testing::Test
{
protected:
    ContractionReports()
    {
        // The sink holds a pointer to this fixture, so it must not outlive it. The sink returned
        // here is kept and put back by the destructor.
        previous_ =
            FourAxis::SetReportSink([this](FourAxis::ReportStream stream, const std::string& text) {
                // A report on the other stream fails the test, even one that never looks at the
                // lines.
                EXPECT_EQ(stream, FourAxis::ReportStream::Error);
                lines.push_back(text);
            });
    }
    // The destructor body runs before the members are destroyed, so the sink is replaced while the
    // vector it writes to still exists.
    ~ContractionReports() override { FourAxis::SetReportSink(previous_); }

    // The number after "name=" in the first report line.
    long long count(const std::string& name) const
    {
        // -1 stands for "no report" or "no such name". The pattern accepts digits alone, so a
        // printed zero stays distinct from a missing counter. As only the first line is searched,
        // a test that makes a second call has to clear the lines before reading its counters.
        if (lines.empty())
            return -1;
        const std::regex pattern(name + "=([0-9]+)");
        std::smatch match;
        if (!std::regex_search(lines.front(), match, pattern))
            return -1;
        return std::stoll(match[1].str());
    }
    bool hasLineStarting(const std::string& start) const
    {
        // rfind with position 0 can match nowhere but at the start, which makes this a prefix
        // test.
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0)
                return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    FourAxis::ReportSink previous_;
};

using ProfileContraction = ContractionReports;
using FinishToolSafeContours = ContractionReports;

TEST(ProfileContractionHeights, ToolHeightAtRadiusByKind)
{
    const double inf = std::numeric_limits<double>::infinity();
    const ToolGeometry ball = contractionTool(1, 4.0, 4.0);
    EXPECT_DOUBLE_EQ(FourAxisContours::ToolHeightAtRadius(ball, 0.5), 2.0 - std::sqrt(3.75));
    // The profile is symmetric about the tool axis, so a negative radius gives the height of its
    // absolute value, here about 0.064.
    EXPECT_DOUBLE_EQ(FourAxisContours::ToolHeightAtRadius(ball, -0.5), 2.0 - std::sqrt(3.75));
    EXPECT_DOUBLE_EQ(FourAxisContours::ToolHeightAtRadius(ball, 2.0), 2.0);
    // Beyond the shank radius of 2 there is no tool, which is expressed as an infinite height
    // rather than an error.
    EXPECT_EQ(FourAxisContours::ToolHeightAtRadius(ball, 2.5), inf);
    // Radius 2.5 is outside the tip radius 2 but inside the shank radius 3, and a flat end still
    // counts as height 0 there.
    EXPECT_EQ(FourAxisContours::ToolHeightAtRadius(contractionTool(0, 4.0, 6.0), 2.5), 0.0);

    // Tapered flat end: a cone from the tip radius.
    const ToolGeometry vee = contractionTool(3, 1.0, 6.0, 45.0);
    EXPECT_EQ(FourAxisContours::ToolHeightAtRadius(vee, 0.4), 0.0);
    // The cone starts at the tip radius 0.5, so the height is (2.5 - 0.5) / tan 45° = 2.
    EXPECT_NEAR(FourAxisContours::ToolHeightAtRadius(vee, 2.5), 2.0, 1e-12);

    // Tapered ball: ball up to the tangent radius, then the cone; variant 2
    // starts the cone at the top of the ball.
    const double theta = 30.0 * Math::kPi / 180.0;
    const ToolGeometry taperedBall = contractionTool(2, 2.0, 6.0, 30.0);
    EXPECT_NEAR(FourAxisContours::ToolHeightAtRadius(taperedBall, 0.5), 1.0 - std::sqrt(0.75),
                1e-12);
    // Ball and cone meet at radius cos 30° = 0.866 and height 1 - sin 30° = 0.5. From there the
    // cone climbs (2 - 0.866) / tan 30° = 1.964, about 2.464 in total.
    EXPECT_NEAR(FourAxisContours::ToolHeightAtRadius(taperedBall, 2.0),
                (1.0 - std::sin(theta)) + (2.0 - std::cos(theta)) / std::tan(theta), 1e-12);
    // Here the cone begins at radius 1 and height 1, so the same radius 2 gives 1 + 1.732 = 2.732
    // instead of 2.464.
    const ToolGeometry variant2 = contractionTool(2, 2.0, 6.0, 30.0, 2);
    EXPECT_NEAR(FourAxisContours::ToolHeightAtRadius(variant2, 2.0), 1.0 + 1.0 / std::tan(theta),
                1e-12);

    // A ball wider than its shank is rejected even though radius 1 itself lies on the ball.
    EXPECT_THROW(FourAxisContours::ToolHeightAtRadius(contractionTool(1, 6.0, 4.0), 1.0),
                 std::invalid_argument);
}

TEST_F(ProfileContraction, WindowUnionKeepsOuterBoundariesAtTheLayerHeight)
{
    // A ring: the hole goes, the outer boundary stays, counter-clockwise and
    // closed at the layer's height. Window union prints nothing.
    Contour hole = contractionSquare(1.0f, 0.4f);
    // Swapping the second and fourth corner reverses the ring to clockwise, which is what makes it
    // a hole inside the outer square.
    std::swap(hole[1], hole[3]);
    LayerContourMap layers;
    layers[2] = {contractionSquare(3.0f, 0.4f), hole};
    const LayerContourMap out = FourAxisContours::ContractByToolProfile(
        layers, 0, std::nullopt, nullptr, nullptr, 0.2f, true);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out.at(2).size(), 1u);
    const Contour& ring = out.at(2).front();
    EXPECT_EQ(ring.front(), ring.back());
    // 36 is the full 6 by 6 square, so the hole has been filled, and the positive sign proves the
    // counter-clockwise direction.
    EXPECT_NEAR(contractionArea(ring), 36.0, 1e-4);
    for (const glm::vec3& p : ring)
        EXPECT_EQ(p.z, 0.4f);
    EXPECT_TRUE(lines.empty());

    // A layer of degenerate contours is left out alone, and united from a
    // neighbour takes the height index * layer height.
    LayerContourMap thin;
    // Two points enclose no area. The negative window must be accepted too and must not reach for
    // other layers.
    thin[5] = {{{0, 0, 9}, {1, 0, 9}}};
    EXPECT_TRUE(FourAxisContours::ContractByToolProfile(thin, -3, std::nullopt, nullptr, nullptr,
                                                        0.2f, true)
                    .empty());
    // Clearing keeps key 5 with no contours, so the layer still exists and can be filled from
    // layer 6. Its height is then 5 * 0.2 = 1.0, not the 7.0 of the neighbour's points.
    thin[5].clear();
    thin[6] = {contractionSquare(1.0f, 7.0f)};
    const LayerContourMap united = FourAxisContours::ContractByToolProfile(
        thin, 1, std::nullopt, nullptr, nullptr, 0.2f, true);
    ASSERT_EQ(united.count(5), 1u);
    EXPECT_FLOAT_EQ(united.at(5).front().front().z, 1.0f);
}

TEST_F(ProfileContraction, EmptyMapStillReportsWithZeroCounts)
{
    const LayerContourMap out = FourAxisContours::ContractByToolProfile(
        {}, 2, contractionTool(1, 2.0, 2.0), nullptr, nullptr, 0.5f, true);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(lines.size(), 8u); // reuse, heading, five cache_top lines, timing
    EXPECT_EQ(count("logical_calls"), 0);
    EXPECT_EQ(count("candidate_double_use_keys"), 0);
    // The default budget is 256 * 1024 * 1024 bytes, printed both raw and in MiB.
    EXPECT_NE(lines.front().find("budget=268435456 B (256.00 MiB)"), std::string::npos);
    EXPECT_FALSE(hasLineStarting("  terminal"));
    EXPECT_FALSE(hasLineStarting("    delta="));
    EXPECT_TRUE(hasLineStarting("  cache_top_10: saved_cpu=0.00s, paths=0, points=0"));
    EXPECT_NE(lines.back().find("layers=0\n"), std::string::npos);
}

// A neighbour at axial distance d is pulled in by the tool's height at radius d: 0.134 at 0.5 and
// 1.0 at 1.0. Layers 1, 2 and 3 are each needed twice at distance one, and layer 2 twice at
// distance two (by layers 0 and 4). That makes the four shared keys, each computed once and hit
// once.
TEST_F(ProfileContraction, SharedContractionsAreComputedOnceAndHitOnce)
{
    const LayerContourMap layers = contractionStack(5, 0.5f);
    const ToolGeometry ball = contractionTool(1, 2.0, 2.0);
    const LayerContourMap reused =
        FourAxisContours::ContractByToolProfile(layers, 2, ball, nullptr, nullptr, 0.5f, true);
    EXPECT_NE(lines.front().find("enabled=true"), std::string::npos);
    for (const char* name : {"candidate_double_use_keys", "computed_keys", "accepted_keys",
                             "unique_computations", "cache_hits"})
        EXPECT_EQ(count(name), 4) << name;
    EXPECT_EQ(count("direct_recomputations"), 0);
    EXPECT_EQ(count("avoided_calls"), 4);
    EXPECT_GT(count("peak_live_bytes"), 0);

    lines.clear();
    const LayerContourMap direct =
        FourAxisContours::ContractByToolProfile(layers, 2, ball, nullptr, nullptr, 0.5f, false);
    EXPECT_NE(lines.front().find("enabled=false"), std::string::npos);
    EXPECT_EQ(count("candidate_double_use_keys"), 0);
    // Without reuse each contraction asked for is really carried out, so the two counters must
    // agree.
    EXPECT_EQ(count("logical_calls"), count("actual_InflatePaths_calls"));
    // The comparison is exact: reuse may save work but must not change a single coordinate.
    EXPECT_EQ(reused, direct);

    // Each output layer is the union of contracted neighbours: never smaller
    // than its own square.
    for (const auto& [index, contours] : reused)
        EXPECT_GE(contractionArea(contours.front()) + 1e-3,
                  contractionArea(layers.at(index).front()));
}

TEST_F(ProfileContraction, UnplannedKeysAndFlatEnds)
{
    // Layers 0, 1, 3 with one neighbour: no contraction has two users.
    LayerContourMap layers;
    // The gap at index 2 matters. Layer 1 would otherwise serve both 0 and 2, while layer 3 has no
    // neighbour within one index and keeps its own area of 16.
    layers[0] = {contractionSquare(1.0f, 0.0f)};
    layers[1] = {contractionSquare(4.0f, 0.5f)};
    layers[3] = {contractionSquare(2.0f, 1.5f)};
    const LayerContourMap out = FourAxisContours::ContractByToolProfile(
        layers, 1, contractionTool(1, 2.0, 2.0), nullptr, nullptr, 0.5f, true);
    EXPECT_EQ(count("candidate_double_use_keys"), 0);
    EXPECT_EQ(count("logical_calls"), 2); // layer 1 for 0, layer 0 for 1
    EXPECT_EQ(count("actual_InflatePaths_calls"), 2);
    // Layer 0 takes layer 1 pulled in by 1 - sqrt(0.75).
    const double pulled = 4.0 - (1.0 - std::sqrt(0.75));
    EXPECT_NEAR(contractionArea(out.at(0).front()), 4.0 * pulled * pulled, 1e-3);
    EXPECT_NEAR(contractionArea(out.at(3).front()), 16.0, 1e-4);

    // A flat end reaches full radius at its tip: neighbours are copied.
    lines.clear();
    const LayerContourMap flat = FourAxisContours::ContractByToolProfile(
        layers, 1, contractionTool(0, 2.0, 2.0), nullptr, nullptr, 0.5f, true);
    EXPECT_EQ(count("candidate_double_use_keys"), 0);
    EXPECT_EQ(count("logical_calls"), 0);
    // Layer 0 takes the whole square of layer 1, 4 * 4 * 4 = 64, because a flat end has height 0
    // and nothing is pulled in.
    EXPECT_NEAR(contractionArea(flat.at(0).front()), 64.0, 1e-4);
}

TEST_F(ProfileContraction, BudgetBypassRecomputesTheSecondUse)
{
    const LayerContourMap layers = contractionStack(5, 0.5f);
    const ToolGeometry ball = contractionTool(1, 2.0, 2.0);
    FourAxisContours::ContractionSettings tight;
    // No result fits, so each of the four shared keys is computed for its first user, not kept,
    // and computed again for its second. The contours must still equal those made without reuse.
    tight.budgetBytes = 100; // below any result's estimate
    const LayerContourMap bypassed = FourAxisContours::ContractByToolProfile(
        layers, 2, ball, nullptr, nullptr, 0.5f, true, tight);
    EXPECT_EQ(count("accepted_keys"), 0);
    EXPECT_EQ(count("computed_keys"), 4);
    EXPECT_EQ(count("budget_bypass_keys"), 4);
    EXPECT_EQ(count("budget_bypass_calls"), 4);
    EXPECT_EQ(count("direct_recomputations"), 4);
    EXPECT_EQ(count("cache_hits"), 0);
    EXPECT_EQ(count("peak_live_bytes"), 0);
    lines.clear();
    EXPECT_EQ(bypassed, FourAxisContours::ContractByToolProfile(layers, 2, ball, nullptr, nullptr,
                                                                0.5f, false));
}

TEST_F(ProfileContraction, AFailingFirstContractionEndsTheCallWithItsError)
{
    // Whichever layer computes a shared contraction first fails; the layer
    // waiting for it must not wait for ever, and the call reports the error.
    const LayerContourMap layers = contractionStack(6, 0.5f);
    for (const int threads : {1, 4}) {
        // The hook can be entered by several threads at once, so the counter is atomic. Exactly
        // one call throws and later ones do the real work, which leaves a single failed key.
        std::atomic<int> calls{0};
        FourAxisContours::ContractionSettings failing;
        failing.compute = [&](const Clipper2Lib::PathsD& paths, double delta) {
            if (calls++ == 0)
                throw std::runtime_error("injected contraction failure");
            return FourAxisContours::ComputeContraction(paths, delta);
        };
        // The thread count outlives this test, so the old value is saved here and put back after
        // the try block on each pass.
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        try {
            FourAxisContours::ContractByToolProfile(layers, 2, contractionTool(1, 2.0, 2.0),
                                                    nullptr, nullptr, 0.5f, true, failing);
            // ADD_FAILURE lets the function go on to restore the thread count. FAIL would return
            // at once and skip that.
            ADD_FAILURE() << "no error at " << threads << " threads";
        } catch (const std::runtime_error& e) {
            // An exception may not leave an OpenMP region by itself, so this checks that its type
            // and text survive the way back to the caller.
            EXPECT_STREQ(e.what(), "injected contraction failure");
        }
        omp_set_num_threads(before);
    }
}

TEST_F(ProfileContraction, BoundarySlicesJoinOnlyWhenBothAreGiven)
{
    LayerContourMap layers;
    layers[0] = {contractionSquare(1.0f, 0.0f)};
    LayerContourMap lower, upper;
    lower[0] = {contractionSquare(3.0f, -1.0f)};
    upper[0] = {contractionSquare(2.0f, 1.0f)};
    // Both slices lie 1 away from layer 0 and are pulled in by 1: lower shrinks from half-width 3
    // to 2, upper from 2 to 1. The union has half-width 2 and area 16, against 4 when a slice is
    // missing.
    const ToolGeometry ball = contractionTool(1, 2.0, 2.0); // full radius at height 1
    const LayerContourMap one =
        FourAxisContours::ContractByToolProfile(layers, 2, ball, &lower, nullptr, 0.5f, true);
    EXPECT_NEAR(contractionArea(one.at(0).front()), 4.0, 1e-4);
    EXPECT_FALSE(hasLineStarting("  terminal"));

    lines.clear();
    const LayerContourMap both =
        FourAxisContours::ContractByToolProfile(layers, 2, ball, &lower, &upper, 0.5f, true);
    EXPECT_NEAR(contractionArea(both.at(0).front()), 16.0, 1e-3); // lower pulled in by 1
    EXPECT_TRUE(hasLineStarting("  terminal contractions: calls=2, cpu="));
}

// With 24 layers and five neighbours on either side, many contractions are shared between threads.
// The maps are compared exactly, so the order in which threads finish must not show in any
// coordinate.
TEST_F(ProfileContraction, ResultsDoNotDependOnTheThreadCount)
{
    const LayerContourMap layers = contractionStack(24, 0.25f);
    const ToolGeometry ball = contractionTool(1, 3.0, 3.0);
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    const LayerContourMap single =
        FourAxisContours::ContractByToolProfile(layers, 5, ball, nullptr, nullptr, 0.25f, true);
    omp_set_num_threads(8);
    const LayerContourMap eight =
        FourAxisContours::ContractByToolProfile(layers, 5, ball, nullptr, nullptr, 0.25f, true);
    omp_set_num_threads(before);
    EXPECT_EQ(single, eight);
}

TEST_F(FinishToolSafeContours, ToolIsValidatedBeforeAnythingElse)
{
    // The first call pairs the bad tool with an empty map, the second with a zero normal. Either
    // alone gives an empty result further down, so both throws show that the tool check comes
    // before those early returns.
    const ToolGeometry broken = contractionTool(1, 6.0, 4.0);
    EXPECT_THROW(FourAxisContours::BuildFinishToolSafeContours({}, {0, 0, 1}, broken, 0.5f, nullptr,
                                                               nullptr, true),
                 std::invalid_argument);
    EXPECT_THROW(FourAxisContours::BuildFinishToolSafeContours(
                     contractionStack(2, 0.5f), {0, 0, 0}, broken, 0.5f, nullptr, nullptr, true),
                 std::invalid_argument);
    EXPECT_TRUE(FourAxisContours::BuildFinishToolSafeContours(contractionStack(2, 0.5f), {0, 0, 0},
                                                              contractionTool(1, 2.0, 2.0), 0.5f,
                                                              nullptr, nullptr, true)
                    .empty());
    EXPECT_TRUE(FourAxisContours::BuildFinishToolSafeContours(contractionStack(2, 0.5f), {0, 0, 0},
                                                              1.0f, 0.3f)
                    .empty());
    // An empty map with a tool still reports.
    EXPECT_TRUE(FourAxisContours::BuildFinishToolSafeContours(
                    {}, {0, 0, 1}, contractionTool(1, 2.0, 2.0), 0.5f, nullptr, nullptr, true)
                    .empty());
    // A missing report would give -1, so 0 proves that one was printed.
    EXPECT_EQ(count("logical_calls"), 0);
}

// Layer i holds a square of half-width 1 + i at height i * step, so a
// window of n makes layer 0 the square of layer n.
struct WindowCase
{
    // Besides labelling a failure, this text selects the function: "fine form" calls the variant
    // that takes neither radius nor step.
    const char* what;
    float radius;
    float step;
    // Expected reach in layer indices. Layer 0 then has half-width 1 + window.
    int window;
};

TEST_F(FinishToolSafeContours, WindowHalfWidths)
{
    LayerContourMap layers;
    for (int i = 0; i < 8; ++i)
        layers[i] = {contractionSquare(1.0f + float(i), float(i) * 0.3f)};
    // The plain form rounds up: 1.0 / 0.3 = 3.33 gives 4 and an area of 100. A step of zero or
    // less becomes 0.001, so 0.0025 / 0.001 = 2.5 gives 3 and an area of 64. A negative radius
    // leaves layer 0 with its own area of 4.
    const std::vector<WindowCase> cases = {
        {"ceil of 3.33", 1.0f, 0.3f, 4},
        {"negative radius", -1.0f, 0.3f, 0},
        {"zero step counts as 0.001", 0.0025f, 0.0f, 3},
        {"negative step counts as 0.001", 0.0025f, -2.0f, 3},
        {"fine form", -1.0f, -1.0f, 1},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LayerContourMap out =
            std::string(c.what) == "fine form"
                ? FourAxisContours::BuildFinishFineSafeContours(layers, {0, 0, 5})
                : FourAxisContours::BuildFinishToolSafeContours(layers, {0, 0, 5}, c.radius,
                                                                c.step);
        const double half = 1.0 + c.window;
        EXPECT_NEAR(contractionArea(out.at(0).front()), 4.0 * half * half, 1e-3);
    }
    // (0, 0, 5) works in the layers' own frame, as (0, 0, 1) does.
    EXPECT_EQ(FourAxisContours::BuildFinishToolSafeContours(layers, {0, 0, 5}, 1.0f, 0.3f),
              FourAxisContours::BuildFinishToolSafeContours(layers, {0, 0, 1}, 1.0f, 0.3f));
    // Forms without a tool profile print no report.
    EXPECT_TRUE(lines.empty());
}

TEST_F(FinishToolSafeContours, ProfileWindowFromTheShankRadius)
{
    // A flat end copies neighbours unchanged, so the window shows as which
    // neighbour's square layer 0 takes.
    LayerContourMap layers;
    for (int i = 0; i < 8; ++i)
        layers[i] = {contractionSquare(1.0f + float(i), float(i) * 0.5f)};
    struct ProfileCase
    {
        double shank;
        float step;
        int window;
    };
    // The window is rounded down here, unlike in the plain radius form: 1.0 / 0.3 = 3.33 gives 3,
    // not 4. It follows the step argument and not the 0.5 spacing of the points. In the last case
    // radius 0.003 over the minimum step 0.001 gives 3.
    for (const ProfileCase& c :
         {ProfileCase{2.0, 0.5f, 2}, ProfileCase{2.0, 0.3f, 3}, ProfileCase{0.006, 0.0f, 3}}) {
        SCOPED_TRACE(c.step);
        const LayerContourMap out = FourAxisContours::BuildFinishToolSafeContours(
            layers, {0, 0, 1}, contractionTool(0, c.shank, c.shank), c.step, nullptr, nullptr,
            true);
        const double half = 1.0 + c.window;
        EXPECT_NEAR(contractionArea(out.at(0).front()), 4.0 * half * half, 1e-3);
    }
    // One boundary map alone changes nothing.
    LayerContourMap lower;
    // Far larger than any layer, so the areas would change plainly if this slice were joined
    // without its upper partner.
    lower[0] = {contractionSquare(20.0f, -1.0f)};
    const ToolGeometry flat = contractionTool(0, 2.0, 2.0);
    EXPECT_EQ(FourAxisContours::BuildFinishToolSafeContours(layers, {0, 0, 1}, flat, 0.5f, &lower,
                                                            nullptr, true),
              FourAxisContours::BuildFinishToolSafeContours(layers, {0, 0, 1}, flat, 0.5f, nullptr,
                                                            nullptr, true));
}

TEST_F(FinishToolSafeContours, TurnsOntoTheAxisAndBack)
{
    // Layers across the X axis: the result lies in the same planes as the input.
    LayerContourMap layers;
    for (int i = 0; i < 3; ++i) {
        Contour c;
        // Moving x to y and y to z is a cyclic change of axes, so the square stays
        // counter-clockwise when seen from +X, the slice normal.
        for (const glm::vec3& p : contractionSquare(1.0f + float(i), 0.0f))
            c.emplace_back(float(i) * 0.5f, p.x, p.y);
        layers[i] = {c};
    }
    const LayerContourMap out =
        FourAxisContours::BuildFinishToolSafeContours(layers, {1, 0, 0}, 0.5f, 0.5f);
    ASSERT_EQ(out.size(), 3u);
    // Layer i was built in the plane x = i * 0.5. The tolerance leaves room for rounding in the
    // turn there and back.
    for (const auto& [index, contours] : out)
        for (const glm::vec3& p : contours.front())
            EXPECT_NEAR(p.x, float(index) * 0.5f, 1e-5);
}

} // namespace
