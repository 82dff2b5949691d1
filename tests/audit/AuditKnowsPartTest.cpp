// The audit against what the generator asked for: a 60 x 40 x 10 block
// with its origin at the top front left corner, a 40 x 20 x 6 part on its
// bottom, profiled round with a 6 mm flat end. Mutations of the header and
// of the placed mesh are findings of their own, and neither hides a cut
// the known stock or part forbids: a header that says the stock is taller
// does not let a cut pass its true bottom, and a mesh placed off the part
// does not let the profile into the part.

#include "tests/audit/AuditModel.h"
#include "tests/audit/AuditSetup.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/support/ProgramNumberText.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<glm::vec3> knownBoxTriangles(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                            {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<glm::vec3> out;
    for (const auto& f : faces)
        for (int k : f)
            out.push_back(c[k]);
    return out;
}

std::vector<glm::vec3> shifted(std::vector<glm::vec3> triangles, glm::vec3 by)
{
    for (glm::vec3& p : triangles)
        p += by;
    return triangles;
}

// The header as the writer would give it for the stock and origin, and a
// profile round the part at its foot (`wall`: the cutter centre's distance
// outside the part's side, 3 when it touches it).
std::string knownJob(const std::string& stock, const std::string& origin, double wall,
                     double depth = -10.0, double alongX = 0.0)
{
    const auto n = [](double v) { return brenwick::test::numberText(v); };
    const double x0 = 10.0 - wall + alongX, x1 = 50.0 + wall + alongX, y0 = 10.0 - wall,
                 y1 = 30.0 + wall;
    return ";@KSW|BEGIN\n" + stock + "\n" + origin +
           "\n;@KSW|MAXFEEDRATE|value=3000\n"
           ";@KSW|TOOL|number=1|id=|name=Flat 6|type=Flat End|handlediameter=6|sticklength=20|"
           "shoulderlength=0|flutelength=15|diameter=6|tipdiameter=0|cornerradius=0|angle=0|"
           "halfAngle=0\n;@KSW|END\n;@KSW|TOOLPATH_START|toolpath_number=1\nT1 M6\nG0 Z10\n"
           "G0 X" +
           n(x0) + " Y" + n(y0) + "\nG0 Z3\nG1 Z" + n(depth) + " F300\nG1 X" + n(x1) +
           " F1000\nG1 Y" + n(y1) + "\nG1 X" + n(x0) + "\nG1 Y" + n(y0) + "\nG0 Z10\n";
}

const std::string kTrueStock = ";@KSW|STOCK|id=cuboid|length=60|width=40|height=10|diameter=0";
const std::string kTrueOrigin = ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-30|y=-20|z=5";

class AuditKnowsPart : public ::testing::Test
{
protected:
    const audit::StockRecord known =
        audit::knownStock({false, 60.0, 40.0, 10.0, 0.0, audit::Origin::TopFrontLeft});
    // The part as the generator made it, in its own frame, and where it
    // was asked to be: on the stock's bottom, centred.
    const std::vector<glm::vec3> made = knownBoxTriangles({0, 0, 0}, {40, 20, 6});
    const std::vector<glm::vec3> asked =
        audit::placedPart(made, known, audit::Placement::OnTheBottom);
};

TEST_F(AuditKnowsPart, TheAskedPartStandsWhereThePlacementPutsIt)
{
    const audit::PlacementCheck check =
        audit::placementFindings(knownBoxTriangles({10, 10, -10}, {50, 30, -4}), asked, 0.01);
    EXPECT_TRUE(check.findings.empty());
    EXPECT_NEAR(check.boxes, 0.0, 1e-5);
}

// A part longer along Y than along X is laid down with its long side along
// X, a quarter turn about Z, as the program loads it; one longer along Z
// a quarter turn about Y; one longest along X as it was made.
TEST_F(AuditKnowsPart, ThePartIsLaidWithItsLongSideAlongX)
{
    const struct
    {
        const char* name;
        glm::vec3 size, laid;
    } parts[] = {
        {"long along X", {40, 20, 6}, {40, 20, 6}},
        {"long along Y", {20, 40, 6}, {40, 20, 6}},
        {"tall", {6, 20, 40}, {40, 20, 6}},
    };
    for (const auto& p : parts) {
        const std::vector<glm::vec3> laid = audit::placedPart(knownBoxTriangles({0, 0, 0}, p.size),
                                                              known, audit::Placement::OnTheBottom);
        glm::vec3 low(1e9f), high(-1e9f);
        for (const glm::vec3& q : laid) {
            low = glm::min(low, q);
            high = glm::max(high, q);
        }
        EXPECT_NEAR(high.x - low.x, p.laid.x, 1e-4) << p.name;
        EXPECT_NEAR(high.y - low.y, p.laid.y, 1e-4) << p.name;
        EXPECT_NEAR(high.z - low.z, p.laid.z, 1e-4) << p.name;
        EXPECT_NEAR(low.z, -10.0, 1e-4) << p.name << ": on the stock's bottom";
        EXPECT_NEAR(low.x + high.x, 60.0, 1e-4) << p.name << ": centred along X";
    }
}

// (s): a header naming another stock or origin than the job's is found;
// the true header is not.
TEST_F(AuditKnowsPart, AWrongHeaderStockIsFound)
{
    const struct
    {
        const char* name;
        std::string stock, origin;
        bool found;
    } headers[] = {
        {"true", kTrueStock, kTrueOrigin, false},
        {"taller", ";@KSW|STOCK|id=cuboid|length=60|width=40|height=12|diameter=0",
         ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-30|y=-20|z=6", true},
        {"a bar", ";@KSW|STOCK|id=cylinder|length=60|width=40|height=10|diameter=40", kTrueOrigin,
         true},
        {"origin moved", kTrueStock, ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-29|y=-20|z=5",
         true},
        {"origin at the centre", kTrueStock, ";@KSW|ORIGIN|id=0|type_name=center|x=0|y=0|z=0",
         true},
    };
    for (const auto& h : headers) {
        const audit::ProgramRecord program = audit::readProgram(knownJob(h.stock, h.origin, 3.0));
        const std::vector<audit::Breach> found = audit::headerStockFindings(program, known);
        EXPECT_EQ(!found.empty(), h.found) << h.name;
        const audit::AuditReport report = audit::auditAgainst(program, known, nullptr, {});
        EXPECT_EQ(report.keeps('s'), !h.found) << h.name << ": " << report.summary();
    }
}

// A header that says the stock is 12 high lets the old reading take a cut
// to Z -11 as inside the stock; against the job's 10 mm stock it passes
// the bottom.
TEST_F(AuditKnowsPart, AWrongHeaderHidesNoCutUnderTheTrueBottom)
{
    const std::string program =
        knownJob(";@KSW|STOCK|id=cuboid|length=60|width=40|height=12|diameter=0",
                 ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-30|y=-20|z=6", 3.0, -11.0);
    const audit::ModelSolid part(asked);
    EXPECT_TRUE(audit::auditProgram(program, &part, {}).keeps('c'));
    const audit::AuditReport known_ =
        audit::auditAgainst(audit::readProgram(program), known, &part, {});
    ASSERT_FALSE(known_.keeps('c'));
    EXPECT_NEAR(known_.breach('c')->amount, 1.0, 1e-6);
}

// (m): a mesh placed off the part by a millimetre or a tenth is found; the
// profile that follows the mesh placed a millimetre back along X cuts into
// the part as asked, which that mesh would hide.
TEST_F(AuditKnowsPart, AMisplacedMeshIsFoundAndHidesNoGouge)
{
    const struct
    {
        const char* name;
        std::vector<glm::vec3> scene;
        bool found;
    } scenes[] = {
        {"as asked", asked, false},
        {"a millimetre along X", shifted(asked, {1.0f, 0.0f, 0.0f}), true},
        {"a tenth up", shifted(asked, {0.0f, 0.0f, 0.1f}), true},
        {"a hair off", shifted(asked, {0.0f, 0.01f, 0.0f}), false},
    };
    for (const auto& s : scenes) {
        const audit::PlacementCheck check = audit::placementFindings(s.scene, asked, 0.05);
        EXPECT_EQ(!check.findings.empty(), s.found) << s.name;
        for (const audit::Breach& b : check.findings)
            EXPECT_EQ(b.rule, 'm') << s.name;
    }

    const std::string into = knownJob(kTrueStock, kTrueOrigin, 3.0, -10.0, -1.0);
    const audit::ModelSolid misplaced(shifted(asked, {-1.0f, 0.0f, 0.0f}));
    audit::AuditLimits limits;
    limits.standard.allowance = 0.05;
    EXPECT_TRUE(audit::auditProgram(into, &misplaced, limits).keeps('c'));
    const audit::ModelSolid part(asked);
    const audit::AuditReport report =
        audit::auditAgainst(audit::readProgram(into), known, &part, limits);
    ASSERT_FALSE(report.keeps('c'));
    EXPECT_NEAR(report.figures.largestGouge, 1.0, 0.02);
}

// An operation that leaves stock keeps off the part by it, less the
// tolerance: leaving 0.3 on the wall, a profile 0.28 off it keeps the
// rule, one 0.2 off or touching it does not.
TEST_F(AuditKnowsPart, AnOperationKeepsOffThePartByItsOwnStockToLeave)
{
    const audit::ModelSolid part(asked);
    const double tolerance = 0.05, leave = 0.3;
    audit::AuditLimits limits;
    limits.standard.allowance = tolerance - leave;
    const struct
    {
        double wall;
        bool keeps;
    } walls[] = {{3.28, true}, {3.0, false}, {3.2, false}};
    for (const auto& w : walls) {
        const audit::AuditReport report = audit::auditAgainst(
            audit::readProgram(knownJob(kTrueStock, kTrueOrigin, w.wall)), known, &part, limits);
        EXPECT_EQ(report.keeps('c'), w.keeps) << w.wall << ": " << report.summary();
        EXPECT_NEAR(report.figures.largestGouge, 3.0 - w.wall, 0.02) << w.wall;
    }
}

} // namespace

namespace {

// The part's distance is to its nearest face however coarse its mesh: a
// box of twelve triangles, points on and off its faces, their middles and
// near its corners.
// The stock the fit question's Apply takes, as the audit reckons it for
// itself: each side the stock's own where it holds the part within
// 0.01 mm, else the part's in whole millimetres up; on a bar, a round
// one's diameter from the part's farthest reach from the axis (not its
// box's corner), a square one's side from its box's farthest side.
TEST(AuditKnowsPartApply, TheStockApplyTakesHoldsThePart)
{
    const audit::AskedStock block{false, 100.0, 100.0, 10.0, 0.0, audit::Origin::TopFrontLeft};
    const audit::AskedStock round{true, 100.0, 35.0, 35.0, 35.0, audit::Origin::LeftCentre};
    const audit::AskedStock square{false, 100.0, 35.0, 35.0, 35.0, audit::Origin::LeftCentre};
    // A ring of radius `r` about X from x 0 to `length`.
    const auto ring = [](double r, double length) {
        std::vector<glm::vec3> out;
        for (int k = 0; k < 360; ++k) {
            const double a = k * 3.14159265358979 / 180.0;
            for (double x : {0.0, length})
                out.emplace_back(x, r * std::cos(a), r * std::sin(a));
        }
        return out;
    };
    const struct
    {
        const char* what;
        audit::AskedStock stock, held;
        std::vector<glm::vec3> part;
    } cases[] = {
        {"a block a part 10.004 high holds", block, block,
         knownBoxTriangles({0, 0, -10.004f}, {40, 20, 0})},
        {"a block for a part 102.3 long and 12.2 high",
         block,
         {false, 103.0, 100.0, 13.0, 0.0, audit::Origin::TopFrontLeft},
         knownBoxTriangles({0, 0, -12.2f}, {102.3f, 20, 0})},
        {"a round bar for a ring of radius 18.3",
         round,
         {true, 100.0, 35.0, 35.0, 37.0, audit::Origin::LeftCentre},
         ring(18.3, 80.0)},
        {"a round bar a ring of radius 17.504 fits", round, round, ring(17.504, 80.0)},
        {"a square bar for a ring of radius 18.3 (its box's side)",
         square,
         {false, 100.0, 37.0, 37.0, 35.0, audit::Origin::LeftCentre},
         ring(18.3, 80.0)},
        {"a round bar for a ring 120.4 long",
         round,
         {true, 121.0, 35.0, 35.0, 35.0, audit::Origin::LeftCentre},
         ring(10.0, 120.4)},
    };
    for (const auto& c : cases) {
        glm::dvec3 low(1e300), high(-1e300);
        for (const glm::vec3& p : c.part) {
            low = glm::min(low, glm::dvec3(p));
            high = glm::max(high, glm::dvec3(p));
        }
        const audit::AskedStock took = c.stock.origin == audit::Origin::LeftCentre
                                           ? audit::barHolding(c.stock, c.part)
                                           : audit::blockHolding(c.stock, high - low);
        EXPECT_EQ(took.length, c.held.length) << c.what;
        EXPECT_EQ(took.width, c.held.width) << c.what;
        EXPECT_EQ(took.height, c.held.height) << c.what;
        EXPECT_EQ(took.diameter, c.held.diameter) << c.what;
    }
}

TEST(AuditKnowsPartModel, TheDistanceIsToTheNearestFaceOfACoarseMesh)
{
    const audit::ModelSolid box(knownBoxTriangles({0, 0, -20}, {60, 40, 0}));
    const struct
    {
        glm::dvec3 at;
        double distance;
    } cases[] = {
        {{30, 20, 0}, 0.0},  {{30, 20, 1.5}, 1.5}, {{30, 20, -10}, 10.0},
        {{1, 20, -10}, 1.0}, {{30, 39, -10}, 1.0}, {{59.5, 0.2, -0.1}, 0.1},
        {{30, 0, -10}, 0.0}, {{61, 20, -10}, 1.0}, {{45, 30, -20}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(box.distance(c.at), c.distance, 1e-4)
            << c.at.x << " " << c.at.y << " " << c.at.z;
}

} // namespace
