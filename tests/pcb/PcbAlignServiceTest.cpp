// The automatic alignment's pure computation: the presence, coordinate,
// dimension and compatibility checks in their order, the translation, the
// tolerance in force and the sentences that report them.

#include "pcb/services/outline/PCBAlignmentService.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Request = PCBAlignmentService::Request;

// A request that passes the presence and coordinate checks, leaving the sizes to the caller. The
// centres lie 40 mm apart in X and level in Y, so a successful alignment of these datums moves by
// (-40, 0). Tolerance and inferred flags keep their defaults.
Request datums(glm::dvec2 topSize, glm::dvec2 bottomSize)
{
    Request request;
    request.topAvailable = request.bottomAvailable = true;
    request.topCenter = {-20, -15};
    request.bottomCenter = {20, -15};
    request.topSize = topSize;
    request.bottomSize = bottomSize;
    return request;
}

// The service's sentences are compared whole, so any change of wording there has to be repeated
// here.
const QString kPresence = "Automatic alignment requires a mapped PCB Outline or an inferred "
                          "largest closed contour on both sides.";
const QString kCoordinates = "Automatic alignment found invalid PCB outline datum coordinates.";
const QString kDimensions = "Automatic alignment found invalid PCB outline datum dimensions.";

} // namespace

TEST(PcbAlignService, IdenticalDatumsNeedNoMove)
{
    Request request = datums({100, 80}, {100, 80});
    // Takes away the 40 mm offset, so the translation must come out as exactly zero and can be
    // compared without a margin.
    request.bottomCenter = request.topCenter;
    const auto result = PCBAlignmentService::align(request);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.manualAlignmentRequired);
    EXPECT_EQ(result.translation, glm::dvec2(0, 0));
    EXPECT_EQ(result.dimensionDifferenceMm, 0.0);
    // Two percent of the longest side, 100 mm.
    EXPECT_DOUBLE_EQ(result.allowedDifferenceMm, 2.0);
    EXPECT_EQ(result.residualMm, 0.0);
    // The literal pins the version, so raising it in the service fails here until this line
    // follows; the next check ties the result to the public accessor.
    EXPECT_EQ(result.algorithmVersion, "pcb_matched_outline_translation_v5");
    EXPECT_EQ(result.algorithmVersion, PCBAlignmentService::algorithmVersion());
    EXPECT_EQ(result.message, "Aligned automatically using side-specific mapped PCB outlines: "
                              "X 0.000 mm, Y 0.000 mm (tolerance 0.050 mm).");
}

TEST(PcbAlignService, TheTranslationBringsTheBottomCentreOntoTheTop)
{
    const auto result = PCBAlignmentService::align(datums({40, 30}, {40, 30}));
    ASSERT_TRUE(result.success);
    // Top minus Bottom: -20 - 20 = -40 in X, and -15 - (-15) = 0 in Y. Swapping the operands would
    // give +40.
    EXPECT_EQ(result.translation, glm::dvec2(-40, 0));
    // Two percent of 40 mm, still above the 0.5 mm floor.
    EXPECT_DOUBLE_EQ(result.allowedDifferenceMm, 0.8);
    EXPECT_EQ(result.message, "Aligned automatically using side-specific mapped PCB outlines: "
                              "X -40.000 mm, Y 0.000 mm (tolerance 0.050 mm).");
}

TEST(PcbAlignService, CompatibleDimensions)
{
    struct Case
    {
        glm::dvec2 top, bottom;
        bool passes;
        double difference, allowed;
    };
    const Case cases[] = {
        {{100, 80}, {98.1, 80}, true, 1.9, 2.0},
        {{100, 80}, {97.9, 80}, false, 2.1, 2.0},
        // The larger Bottom raises the limit, not enough.
        {{100, 80}, {102.1, 80}, false, 2.1, 2.042},
        // Small boards: the 0.5 floor, met exactly, passes.
        {{10, 10}, {10.5, 10}, true, 0.5, 0.5},
        {{10, 10}, {10.6, 10}, false, 0.6, 0.5},
        {{10, 10}, {10, 10.6}, false, 0.6, 0.5},
    };
    for (const Case& c : cases) {
        const auto result = PCBAlignmentService::align(datums(c.top, c.bottom));
        SCOPED_TRACE(testing::Message() << c.bottom.x << " x " << c.bottom.y);
        EXPECT_EQ(result.success, c.passes);
        // Exactly one of the two flags may be set, whichever way the case goes.
        EXPECT_NE(result.success, result.manualAlignmentRequired);
        // Differences such as 100 - 98.1 are not exact in binary, hence the small margin.
        EXPECT_NEAR(result.dimensionDifferenceMm, c.difference, 1e-9);
        EXPECT_NEAR(result.allowedDifferenceMm, c.allowed, 1e-9);
        if (!c.passes) {
            // The centres are still 40 mm apart here, so a zero shows that a refused alignment
            // hands out no move.
            EXPECT_EQ(result.translation, glm::dvec2(0, 0));
            EXPECT_EQ(result.message,
                      QString("Top and Bottom PCB outline datums do not have compatible "
                              "dimensions (difference %1 mm, allowed %2 mm). Please align "
                              "manually.")
                          .arg(QString::number(c.difference, 'f', 3),
                               QString::number(c.allowed, 'f', 3)));
        }
    }
    // One sentence spelled out in full, so the wording and the three decimals are also checked
    // without the formatting used in the loop.
    EXPECT_EQ(PCBAlignmentService::align(datums({100, 80}, {97.9, 80})).message,
              "Top and Bottom PCB outline datums do not have compatible dimensions (difference "
              "2.100 mm, allowed 2.000 mm). Please align manually.");
}

// Each case starts from a valid request and spoils it. Two of them break a later check as well,
// which proves the order: presence before coordinates, coordinates before dimensions.
TEST(PcbAlignService, TheFirstFailingCheckSpeaks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so NaN and infinity are
        // passed in as arguments.
        void (*spoil)(Request&, double, double);
        QString message;
    };
    const Case cases[] = {
        {"no Top datum",
         [](Request& r, double n, double) {
             r.topAvailable = false;
             r.topCenter.x = n; // ignored: presence comes first
         },
         kPresence},
        {"no Bottom datum", [](Request& r, double, double) { r.bottomAvailable = false; },
         kPresence},
        {"a NaN centre",
         [](Request& r, double n, double) {
             r.bottomCenter.y = n;
             r.topSize.x = 0; // ignored: coordinates come first
         },
         kCoordinates},
        {"an infinite centre", [](Request& r, double, double i) { r.topCenter.x = i; },
         kCoordinates},
        {"a zero width", [](Request& r, double, double) { r.bottomSize.x = 0; }, kDimensions},
        {"a negative height", [](Request& r, double, double) { r.topSize.y = -1; }, kDimensions},
        {"a NaN size", [](Request& r, double n, double) { r.topSize.y = n; }, kDimensions},
        {"an infinite size", [](Request& r, double, double i) { r.bottomSize.y = i; }, kDimensions},
    };
    for (const Case& c : cases) {
        Request request = datums({100, 80}, {100, 80});
        c.spoil(request, nan, inf);
        const auto result = PCBAlignmentService::align(request);
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_TRUE(result.manualAlignmentRequired) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.translation, glm::dvec2(0, 0)) << c.what;
        // Both figures stay zero because these requests are turned down before any sizes are
        // compared.
        EXPECT_EQ(result.dimensionDifferenceMm, 0.0) << c.what;
        EXPECT_EQ(result.allowedDifferenceMm, 0.0) << c.what;
        // The tolerance is reported even when the alignment fails.
        EXPECT_DOUBLE_EQ(result.toleranceMm, 0.05) << c.what;
    }
}

TEST(PcbAlignService, ToleranceInForce)
{
    // Values that cannot serve as a tolerance fall back to 0.05 mm. NaN needs its own case because
    // it compares false with everything, so a plain "not above zero" test written as <= would let
    // it through.
    for (double given : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        Request request = datums({100, 80}, {100, 80});
        request.toleranceMm = given;
        const auto result = PCBAlignmentService::align(request);
        EXPECT_DOUBLE_EQ(result.toleranceMm, 0.05) << given;
        EXPECT_TRUE(result.message.endsWith("(tolerance 0.050 mm).")) << given;
    }
    Request request = datums({100, 80}, {100, 80});
    // A usable value is kept, and 0.125 prints exactly in three decimals.
    request.toleranceMm = 0.125;
    EXPECT_TRUE(PCBAlignmentService::align(request).message.endsWith("(tolerance 0.125 mm)."));
    // A request with nothing filled in reports the same fallback.
    EXPECT_DOUBLE_EQ(PCBAlignmentService::align(Request()).toleranceMm, 0.05);
}

TEST(PcbAlignService, AnInferredDatumIsSaidSo)
{
    // One inferred side is enough to change the sentence, and the sentence is the same whichever
    // side it is.
    for (int side = 0; side < 2; ++side) {
        Request request = datums({100, 80}, {100, 80});
        (side ? request.bottomInferred : request.topInferred) = true;
        EXPECT_EQ(PCBAlignmentService::align(request).message,
                  "Aligned automatically using side-specific PCB outline datums (including an "
                  "inferred contour): X -40.000 mm, Y 0.000 mm (tolerance 0.050 mm).");
    }
}

TEST(PcbAlignService, DatumSizeTolerance)
{
    EXPECT_DOUBLE_EQ(PCBAlignmentService::datumSizeToleranceMm(10, 10, 10, 10), 0.5);
    EXPECT_DOUBLE_EQ(PCBAlignmentService::datumSizeToleranceMm(200, 150, 198, 151), 4.0);
    // The four lengths play one role.
    EXPECT_DOUBLE_EQ(PCBAlignmentService::datumSizeToleranceMm(151, 198, 150, 200), 4.0);
    // At 25 mm two percent is exactly 0.5 mm, the length where the floor and the percentage meet.
    EXPECT_DOUBLE_EQ(PCBAlignmentService::datumSizeToleranceMm(25, 1, 1, 1), 0.5);
}
