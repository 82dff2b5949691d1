// Workpiece recognition's points without widgets: the approach position of
// each point kind and the turning of a recognition scene into the points a
// probe-type card offers.
#include "ui/jobsetup/MachineRecognitionApproach.h"
#include "ui/jobsetup/MachineRecognitionPointKinds.h"
#include "ui/jobsetup/MachineRecognitionPoints.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Scene = MachineRecognitionScene;

// One text covers every refusal that concerns the point or a missing output. Only an unknown kind
// has its own.
const QString kUnverifiedPoint =
    "The selected recognition point has no verified machine X, Y and Z coordinates.";
const QString kUnsupportedKind = "Unsupported recognition probe type.";

// Sets just what the approach calculation needs and leaves the remaining flags at their defaults.
// Tests start from this usable point and then spoil one property.
MachineRecognitionPoint verifiedPoint(int kind, double x, double y, double z)
{
    MachineRecognitionPoint point;
    point.kind = kind;
    point.machineX = x;
    point.machineY = y;
    point.machineXYValid = true;
    point.surfaceZ = z;
    point.surfaceZValid = true;
    return point;
}

// Corner kinds move 5 in X and 5 in Y, with signs that depend on the corner: from (100, 50), kind
// 0 gives (105, 45) and kind 3 gives (95, 55). Kinds 4 to 7 repeat the offsets of 0 to 3, and the
// centre kinds 8 to 13 keep X and Y. Z is the surface plus 30, here -3 + 30 = 27.
TEST(RecognitionPointsApproach, EveryKindGoesInFromItsCornerThirtyAboveTheTop)
{
    // Kind, then the approach from (100, 50, -3).
    const std::vector<std::tuple<int, double, double>> kinds = {
        {0, 105, 45},  {1, 95, 45},   {2, 105, 55},  {3, 95, 55},  {4, 105, 45},
        {5, 95, 45},   {6, 105, 55},  {7, 95, 55},   {8, 100, 50}, {9, 100, 50},
        {10, 100, 50}, {11, 100, 50}, {12, 100, 50}, {13, 100, 50}};
    for (const auto& [kind, x, y] : kinds) {
        QPointF xy;
        double z = 0;
        // Starts with old text so the check below proves that success empties the error and does
        // not merely leave it alone.
        QString error = "stale";
        ASSERT_TRUE(
            machineRecognitionApproachPosition(verifiedPoint(kind, 100, 50, -3), &xy, &z, &error))
            << "kind " << kind;
        EXPECT_EQ(xy, QPointF(x, y)) << "kind " << kind;
        EXPECT_DOUBLE_EQ(z, 27.0) << "kind " << kind;
        EXPECT_TRUE(error.isEmpty());
    }
}

// Each case edits a fresh usable point of kind 2. An empty expected error doubles as "usable", so
// the experimental flag alone does not refuse a point, while every other edit here does.
TEST(RecognitionPointsApproach, OnlyVerifiedTrustedPointsAreUsable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Edit = std::function<void(MachineRecognitionPoint&)>;
    struct Case
    {
        const char* name;
        Edit edit;
        QString error;
    };
    const std::vector<Case> cases = {
        {"experimental", [](MachineRecognitionPoint& p) { p.experimental = true; }, {}},
        {"demonstration", [](MachineRecognitionPoint& p) { p.demonstrationOnly = true; },
         kUnverifiedPoint},
        {"unconfirmed", [](MachineRecognitionPoint& p) { p.unconfirmed = true; }, kUnverifiedPoint},
        {"boundary", [](MachineRecognitionPoint& p) { p.touchesBoundary = true; },
         kUnverifiedPoint},
        {"xy unverified", [](MachineRecognitionPoint& p) { p.machineXYValid = false; },
         kUnverifiedPoint},
        {"no z", [](MachineRecognitionPoint& p) { p.surfaceZValid = false; }, kUnverifiedPoint},
        {"x not finite", [nan](MachineRecognitionPoint& p) { p.machineX = nan; }, kUnverifiedPoint},
        {"y infinite",
         [](MachineRecognitionPoint& p) { p.machineY = std::numeric_limits<double>::infinity(); },
         kUnverifiedPoint},
        {"z not finite", [nan](MachineRecognitionPoint& p) { p.surfaceZ = nan; }, kUnverifiedPoint},
        {"kind 14", [](MachineRecognitionPoint& p) { p.kind = 14; }, kUnsupportedKind},
        {"kind -1", [](MachineRecognitionPoint& p) { p.kind = -1; }, kUnsupportedKind},
        {"kind 14 unverified",
         [](MachineRecognitionPoint& p) {
             // Two faults at once settle the order of the checks: the coordinates are judged
             // before the kind, so the unverified text is reported and not the unsupported one.
             p.kind = 14;
             p.machineXYValid = false;
         },
         kUnverifiedPoint},
    };
    for (const Case& c : cases) {
        MachineRecognitionPoint point = verifiedPoint(2, 100, 50, -3);
        c.edit(point);
        // Marker values that no valid approach from this point would give. A refused call must
        // leave both outputs as they were, and the checks below look for these values.
        QPointF xy(-1, -1);
        double z = -1;
        QString error;
        const bool usable = machineRecognitionApproachPosition(point, &xy, &z, &error);
        EXPECT_EQ(usable, c.error.isEmpty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(xy, QPointF(-1, -1)) << c.name;
            EXPECT_EQ(z, -1) << c.name;
        }
    }
}

TEST(RecognitionPointsApproach, ZFromTheSurfaceElseTheCornersMean)
{
    // The surface Z of 0 is marked invalid and must be ignored. Using it would give 30, whereas
    // the derived -4.5 gives -4.5 + 30 = 25.5.
    MachineRecognitionPoint point = verifiedPoint(8, 10, 20, 0);
    point.surfaceZValid = false;
    point.derivedZ = -4.5;
    point.derivedZValid = true;
    QPointF xy;
    double z = 0;
    // The error pointer is optional: a null one is accepted here, unlike the two position outputs.
    ASSERT_TRUE(machineRecognitionApproachPosition(point, &xy, &z, nullptr));
    EXPECT_DOUBLE_EQ(z, 25.5);

    // A verified surface wins over the mean.
    point.surfaceZ = -2;
    // The derived Z is still valid at this point, so 28 (-2 + 30) rather than 25.5 shows which
    // source comes first.
    point.surfaceZValid = true;
    ASSERT_TRUE(machineRecognitionApproachPosition(point, &xy, &z, nullptr));
    EXPECT_DOUBLE_EQ(z, 28.0);

    // A derived Z that is not finite does not stand in.
    point.surfaceZValid = false;
    // derivedZValid is still true from above. The value itself is therefore checked for being
    // finite, not just its flag.
    point.derivedZ = std::numeric_limits<double>::quiet_NaN();
    QString error;
    EXPECT_FALSE(machineRecognitionApproachPosition(point, &xy, &z, &error));
    EXPECT_EQ(error, kUnverifiedPoint);
}

TEST(RecognitionPointsApproach, BothOutputsAreNeeded)
{
    // The point is fully usable, so each refusal below comes from the missing output, although the
    // text reported is the one for an unverified point.
    const MachineRecognitionPoint point = verifiedPoint(0, 1, 2, 3);
    QPointF xy;
    double z = 0;
    QString error;
    EXPECT_FALSE(machineRecognitionApproachPosition(point, nullptr, &z, &error));
    EXPECT_EQ(error, kUnverifiedPoint);
    EXPECT_FALSE(machineRecognitionApproachPosition(point, &xy, nullptr, &error));
    EXPECT_EQ(error, kUnverifiedPoint);
}

TEST(RecognitionPointsApproach, KindsFitTheirProbeTypeCards)
{
    namespace mr = machine_recognition;
    // Both loops run one step or more past the valid values, so out-of-range kinds and cards must
    // answer false. Each card from 3 to 6 owns one unbroken range of kinds, and no kind belongs to
    // two cards.
    for (int kind = -1; kind <= 14; ++kind) {
        for (int type = -1; type <= 7; ++type) {
            const bool fits =
                (type == 3 && kind >= 0 && kind <= 3) || (type == 4 && kind >= 4 && kind <= 7) ||
                (type == 5 && kind >= 8 && kind <= 10) || (type == 6 && kind >= 11 && kind <= 13);
            EXPECT_EQ(mr::kindFitsProbeType(kind, type), fits) << kind << " " << type;
        }
    }
    // Kind 6 is bottom-left and kind 7 bottom-right. A walk round the rectangle meets bottom-right
    // first, which is why the scene tests expect 7 before 6 and, for bosses, 3 before 2.
    EXPECT_EQ(mr::kindLabel(6), "Bottom-Left");
    EXPECT_EQ(mr::kindLabel(7), "Bottom-Right");
    EXPECT_EQ(mr::kindLabel(11), "X&Y Axis");
    EXPECT_EQ(mr::kindLabel(13), "Y Axis");
    EXPECT_TRUE(mr::kindLabel(14).isEmpty());
}

// Scenes ---------------------------------------------------------------

QImage frameImage(int width = 200, int height = 100)
{
    // The size of 200 x 100 puts the last pixel inside at x = 199, y = 99. The edge test depends
    // on it.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Only the given frame receives a pixel position, while the machine coordinates are shared by both
// frames. A feature built this way therefore counts for one frame and lets a test decide which
// frame finds more points.
Scene::LabelledPoint labelled(const QString& label, QPointF pixel, QPointF machine, double z,
                              int frame = 0)
{
    Scene::LabelledPoint point;
    point.label = label;
    point.pixel[frame] = pixel;
    point.pixelValid[frame] = true;
    point.machineX = machine.x();
    point.machineY = machine.y();
    point.machineXYValid = true;
    point.surfaceZ = z;
    point.surfaceZValid = true;
    return point;
}

// A rectangle in pixels from (left, top) to (right, bottom), the machine at
// ten times the pixel, its four corners at the given Z.
Scene::Feature rectangle(double left, double top, double right, double bottom,
                         std::array<double, 4> z = {-3, -3, -3, -3}, int frame = 0)
{
    Scene::Feature feature;
    feature.workpieceIndex = 1;
    feature.featureIndex = 2;
    feature.name = "block";
    feature.shapeKind = Scene::kCornerShape;
    // The corners go round from top-left as P1 to P4. This order makes P1-P3 and P2-P4 the real
    // diagonals, which the centre calculation needs.
    const QPointF corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i)
        feature.points.append(
            labelled(QString("P%1").arg(i + 1), corners[i], corners[i] * 10, z[size_t(i)], frame));
    // The outline is stored for the same frame as the points, so the feature is drawn only when
    // that frame is chosen.
    feature.outline[frame] = {corners[0], corners[1], corners[2], corners[3]};
    return feature;
}

Scene::Feature centreFeature(QPointF pixel, int frame = 0)
{
    // A feature with a single measured point and no outline: it can offer a centre but draws
    // nothing unless a test adds an outline.
    Scene::Feature feature;
    feature.workpieceIndex = 3;
    feature.featureIndex = 0;
    feature.name = "round";
    feature.shapeKind = Scene::kCentreShape;
    feature.points.append(labelled("center", pixel, {5, 6}, -1, frame));
    return feature;
}

Scene sceneWith(int status = 0)
{
    // Both frames get an image of equal size, so neither is preferred until features are added.
    // Tests blank an image to take a frame out.
    Scene scene;
    scene.status = status;
    scene.frames[0].image = frameImage();
    scene.frames[1].image = frameImage();
    return scene;
}

QList<int> kindsOf(const MachineRecognitionResult& result)
{
    // Keeps the order and any repeats, so comparing the list checks the sequence of the points as
    // well as their kinds.
    QList<int> kinds;
    for (const MachineRecognitionPoint& p : result.points)
        kinds.append(p.kind);
    return kinds;
}

TEST(RecognitionPointsScene, CornersOfBossesAndPockets)
{
    Scene scene = sceneWith();
    Scene::Feature boss = rectangle(10, 10, 60, 40);
    // These values belong to the feature, not to a corner. They are set so that the checks on P3
    // can show them arriving on the points made from it.
    boss.experimental = true;
    boss.note = "note";
    boss.source = "parent_top_rim";
    boss.value = 2.5;
    boss.valueValid = true;
    scene.protrusions.append(boss);
    scene.grooves.append(rectangle(100, 20, 150, 80));

    // Card 3 reads the protrusion and passes over the groove. The groove's outline is left out as
    // well, which is why one outline is expected below.
    const MachineRecognitionResult bosses = machineRecognitionPoints(scene, 3);
    EXPECT_EQ(bosses.status, 0);
    EXPECT_TRUE(bosses.error.isEmpty());
    EXPECT_EQ(bosses.frameIndex, 0);
    // Points follow the labels P1 to P4. P3 is bottom-right (kind 3) and P4 bottom-left (kind 2),
    // hence 3 before 2.
    ASSERT_EQ(kindsOf(bosses), (QList<int>{0, 1, 3, 2}));
    // Index 2 is P3 at pixel (60, 40). With the machine at ten times the pixel, its position must
    // be (600, 400).
    const MachineRecognitionPoint& bottomRight = bosses.points[2];
    EXPECT_EQ(bottomRight.pixelPosition, QPointF(60, 40));
    EXPECT_EQ(bottomRight.description, "Protrusion / Workpiece 1 / Feature 2 / P3");
    EXPECT_EQ(bottomRight.pointLabel, "P3");
    EXPECT_EQ(bottomRight.featureName, "block");
    EXPECT_EQ(bottomRight.machineX, 600);
    EXPECT_EQ(bottomRight.machineY, 400);
    EXPECT_TRUE(bottomRight.machineXYValid);
    EXPECT_EQ(bottomRight.surfaceZ, -3);
    EXPECT_TRUE(bottomRight.experimental);
    EXPECT_EQ(bottomRight.note, "note");
    EXPECT_EQ(bottomRight.source, "parent_top_rim");
    EXPECT_EQ(bottomRight.featureValue, 2.5);
    EXPECT_TRUE(bottomRight.featureValueValid);
    EXPECT_FALSE(bottomRight.centreFromCorners);
    EXPECT_EQ(bosses.message, "Workpiece recognition completed.");
    ASSERT_EQ(bosses.outlines.size(), 1);
    EXPECT_FALSE(bosses.outlines[0].uncertain);

    // The same scene is read again with another card, and now only the groove answers. The probe
    // type alone selects the group of features.
    const MachineRecognitionResult pockets = machineRecognitionPoints(scene, 4);
    ASSERT_EQ(kindsOf(pockets), (QList<int>{4, 5, 7, 6}));
    EXPECT_EQ(pockets.points[0].description, "Groove / Workpiece 1 / Feature 2 / P1");
    EXPECT_EQ(pockets.points[0].pixelPosition, QPointF(100, 20));
}

TEST(RecognitionPointsScene, NormalFeaturesServeBossesAfterProtrusions)
{
    Scene scene = sceneWith();
    // Added before the protrusion on purpose: the result order comes from the groups, not from the
    // order of filling. Four corners each put the first normal point at index 4.
    scene.normalFeatures.append(rectangle(10, 10, 60, 40));
    scene.protrusions.append(rectangle(100, 20, 150, 80));
    const MachineRecognitionResult result = machineRecognitionPoints(scene, 3);
    ASSERT_EQ(result.points.size(), 8);
    EXPECT_TRUE(result.points[0].description.startsWith("Protrusion"));
    EXPECT_TRUE(result.points[4].description.startsWith("Normal"));
    // Pockets take grooves only.
    EXPECT_TRUE(machineRecognitionPoints(scene, 6).points.isEmpty());
}

TEST(RecognitionPointsScene, CentresWhereTheDiagonalsCross)
{
    Scene scene = sceneWith();
    // The heights differ from the first corner by at most 0.008, which still counts as level.
    // Their mean is -12.008 / 4 = -3.002.
    scene.protrusions.append(rectangle(10, 10, 60, 40, {-3, -3.004, -2.996, -3.008}));
    const MachineRecognitionResult result = machineRecognitionPoints(scene, 5);
    ASSERT_EQ(kindsOf(result), (QList<int>{8, 9, 10}));
    // One centre is offered three times, once for each kind of the card. The diagonals (10,
    // 10)-(60, 40) and (60, 10)-(10, 40) cross at (35, 25), so the machine centre is (350, 250).
    for (const MachineRecognitionPoint& p : result.points) {
        EXPECT_EQ(p.pixelPosition, QPointF(35, 25));
        EXPECT_TRUE(p.machineXYValid);
        EXPECT_NEAR(p.machineX, 350, 1e-9);
        EXPECT_NEAR(p.machineY, 250, 1e-9);
        // No surface was measured at the centre itself. The corners' mean goes into derivedZ, the
        // value the approach falls back on when no surface Z is valid.
        EXPECT_FALSE(p.surfaceZValid);
        EXPECT_TRUE(p.derivedZValid);
        EXPECT_NEAR(p.derivedZ, (-3 - 3.004 - 2.996 - 3.008) / 4, 1e-12);
        EXPECT_TRUE(p.centreFromCorners);
        EXPECT_EQ(p.pointLabel, "center");
    }

    // A corner 0.011 mm off the first: no level top, no derived Z.
    scene.protrusions[0] = rectangle(10, 10, 60, 40, {-3, -3, -3.011, -3});
    for (const MachineRecognitionPoint& p : machineRecognitionPoints(scene, 5).points)
        EXPECT_FALSE(p.derivedZValid);

    // One corner without verified machine X and Y: the centre has none.
    scene.protrusions[0] = rectangle(10, 10, 60, 40);
    scene.protrusions[0].points[1].machineXYValid = false;
    const MachineRecognitionResult unverified = machineRecognitionPoints(scene, 5);
    // The centre is still listed, since its pixel position is known. Without valid machine
    // coordinates the approach calculation would refuse it.
    ASSERT_EQ(unverified.points.size(), 3);
    EXPECT_FALSE(unverified.points[0].machineXYValid);

    // Pocket centres of a groove.
    scene.grooves.append(rectangle(100, 20, 150, 80));
    // The protrusion is still in the scene but adds nothing here, because card 6 takes its centres
    // from grooves.
    EXPECT_EQ(kindsOf(machineRecognitionPoints(scene, 6)), (QList<int>{11, 12, 13}));
}

TEST(RecognitionPointsScene, CrossedOrFoldedCornersGiveNoCentre)
{
    Scene scene = sceneWith();
    // P1 to P4 out of order: the "diagonals" P1-P3 and P2-P4 are sides.
    Scene::Feature folded = rectangle(10, 10, 60, 40);
    // After the swap P1-P3 runs along y = 10 and P2-P4 along y = 40. The two lines are parallel
    // and have no crossing. Only pixels are swapped; the machine coordinates still describe a
    // proper rectangle and do not rescue the centre.
    std::swap(folded.points[1].pixel[0], folded.points[2].pixel[0]);
    scene.protrusions.append(folded);
    // Every corner on one line: no crossing at all.
    Scene::Feature flat = rectangle(10, 10, 60, 10);
    // With top and bottom both at 10, the two diagonals lie on the same line, so there is no
    // single crossing point to take.
    scene.protrusions.append(flat);
    EXPECT_TRUE(machineRecognitionPoints(scene, 5).points.isEmpty());
}

TEST(RecognitionPointsScene, GivenCentres)
{
    Scene scene = sceneWith();
    scene.protrusions.append(centreFeature({30, 30}));
    const MachineRecognitionResult result = machineRecognitionPoints(scene, 5);
    ASSERT_EQ(kindsOf(result), (QList<int>{8, 9, 10}));
    // A measured centre keeps its own surface Z of -1 and is not marked as worked out from
    // corners, in contrast to the rectangle's centre.
    EXPECT_FALSE(result.points[0].centreFromCorners);
    EXPECT_TRUE(result.points[0].surfaceZValid);
    EXPECT_EQ(result.points[0].surfaceZ, -1);
    EXPECT_EQ(result.points[0].description, "Protrusion / Workpiece 3 / Feature 0 / center");
    // A corner card takes no centre.
    EXPECT_TRUE(machineRecognitionPoints(scene, 3).points.isEmpty());
    // Only a point named "center" is one.
    scene.protrusions[0].points[0].label = "P1";
    EXPECT_TRUE(machineRecognitionPoints(scene, 5).points.isEmpty());
    // Another shape kind gives nothing.
    scene.protrusions[0] = centreFeature({30, 30});
    // The feature was rebuilt first, so its label is "center" again and only the shape kind can be
    // the reason for the empty result.
    scene.protrusions[0].shapeKind = 2;
    EXPECT_TRUE(machineRecognitionPoints(scene, 5).points.isEmpty());
}

TEST(RecognitionPointsScene, APointOnTheImageEdgeIsOutside)
{
    // The frames are 200 x 100 pixels.
    struct Case
    {
        QPointF corner;
        bool kept;
    };
    const std::vector<Case> cases = {{{199, 40}, true},
                                     {{200, 40}, false},
                                     {{60, 99}, true},
                                     {{60, 100}, false},
                                     {{-0.5, 40}, false}};
    for (const Case& c : cases) {
        Scene scene = sceneWith();
        Scene::Feature feature = rectangle(10, 10, 60, 40);
        // Only P3 is moved, and the other three corners stay well inside the image.
        feature.points[2].pixel[0] = c.corner;
        scene.protrusions.append(feature);
        // A rectangle counts as a whole: one corner outside removes all four points, so the result
        // is 4 or 0 and never 3. An x of 199 is inside and 200 is outside.
        EXPECT_EQ(machineRecognitionPoints(scene, 3).points.size(), c.kept ? 4 : 0)
            << c.corner.x() << ", " << c.corner.y();
    }
    Scene scene = sceneWith();
    // A given centre follows the same edge rule as a corner: x = 200 is already outside.
    scene.protrusions.append(centreFeature({200, 30}));
    EXPECT_TRUE(machineRecognitionPoints(scene, 5).points.isEmpty());
    // A corner without a valid pixel position in this frame.
    scene.protrusions[0] = rectangle(10, 10, 60, 40);
    // The stored position is still inside the image, so the validity flag alone is enough to lose
    // the whole rectangle.
    scene.protrusions[0].points[0].pixelValid[0] = false;
    EXPECT_TRUE(machineRecognitionPoints(scene, 3).points.isEmpty());
    // P2 twice and no P4.
    scene.protrusions[0] = rectangle(10, 10, 60, 40);
    // There are still four points, so counting them would not be enough. Each of the labels P1 to
    // P4 has to be present.
    scene.protrusions[0].points[3].label = "P2";
    EXPECT_TRUE(machineRecognitionPoints(scene, 3).points.isEmpty());
}

TEST(RecognitionPointsScene, TheFrameWithMorePointsWins)
{
    // First frame without an image: the second.
    Scene scene = sceneWith();
    scene.frames[0].image = QImage();
    // The flag marks the second frame, so finding it in the result shows that the frame flags are
    // taken from the chosen frame.
    scene.frames[1].flagA = true;
    scene.protrusions.append(rectangle(10, 10, 60, 40, {-3, -3, -3, -3}, 1));
    MachineRecognitionResult result = machineRecognitionPoints(scene, 3);
    EXPECT_EQ(result.frameIndex, 1);
    EXPECT_TRUE(result.frameFlagA);
    EXPECT_FALSE(result.frameFlagB);
    EXPECT_EQ(result.points.size(), 4);

    // Both images, the second with more points.
    scene = sceneWith();
    // This time the first frame carries the mark: flag B is false when the second frame wins and
    // true when the first does.
    scene.frames[0].flagB = true;
    scene.protrusions.append(rectangle(10, 10, 60, 40, {-3, -3, -3, -3}, 0));
    scene.protrusions.append(rectangle(10, 10, 60, 40, {-3, -3, -3, -3}, 1));
    scene.protrusions.append(rectangle(100, 10, 160, 40, {-3, -3, -3, -3}, 1));
    result = machineRecognitionPoints(scene, 3);
    EXPECT_EQ(result.frameIndex, 1);
    // The second frame wins with 8 points to 4, and only its own points are returned. The two
    // frames are not merged.
    EXPECT_EQ(result.points.size(), 8);
    EXPECT_FALSE(result.frameFlagB);

    // A tie keeps the first.
    scene.protrusions.removeLast();
    // With the last rectangle gone, each frame finds 4 points. The second frame has to find more,
    // not just as many, to be chosen.
    result = machineRecognitionPoints(scene, 3);
    EXPECT_EQ(result.frameIndex, 0);
    EXPECT_TRUE(result.frameFlagB);

    // Neither frame has an image.
    scene.frames[0].image = QImage();
    scene.frames[1].image = QImage();
    result = machineRecognitionPoints(scene, 3);
    // The scene came in with status 0. Without a usable image the result still turns into a
    // failure, with an error in place of a message.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.error, "The algorithm did not return a valid recognition image.");
    EXPECT_TRUE(result.points.isEmpty());
    EXPECT_TRUE(result.message.isEmpty());
}

TEST(RecognitionPointsScene, UnconfirmedFeaturesAreDrawnAndListedNotOffered)
{
    Scene scene = sceneWith(2);
    Scene::Feature doubtful = rectangle(10, 10, 60, 40);
    doubtful.workpieceIndex = 4;
    doubtful.featureIndex = 7;
    doubtful.name = "shadow";
    scene.unconfirmedFeatures.append(doubtful);
    Scene::Feature edge = rectangle(100, 10, 160, 40);
    // A feature that touches the boundary still yields its points, carrying the flag. The approach
    // calculation is what refuses them later.
    edge.touchesBoundary = true;
    scene.protrusions.append(edge);
    // Outlines of fewer than two points or with a coordinate not finite
    // are not drawn.
    Scene::Feature dot = centreFeature({30, 30});
    dot.outline[0] = {QPointF(1, 1)};
    scene.protrusions.append(dot);
    Scene::Feature broken = centreFeature({30, 30});
    broken.outline[0] = {QPointF(1, 1), QPointF(std::nan(""), 2)};
    scene.protrusions.append(broken);

    const MachineRecognitionResult result = machineRecognitionPoints(scene, 3);
    EXPECT_EQ(result.status, 2);
    // All four points come from the rectangle at the boundary. The unconfirmed one is not offered,
    // and card 3 takes no points from the two centre features.
    ASSERT_EQ(result.points.size(), 4);
    EXPECT_TRUE(result.points[0].touchesBoundary);
    EXPECT_FALSE(result.points[0].unconfirmed);
    // Two of the four outlines survive. The boundary rectangle comes first and the unconfirmed one
    // last, although the latter was added to the scene first, and both are marked uncertain.
    ASSERT_EQ(result.outlines.size(), 2);
    EXPECT_TRUE(result.outlines[0].uncertain);
    EXPECT_TRUE(result.outlines[1].uncertain);
    EXPECT_EQ(result.outlines[1].points.front(), QPointF(10, 10));
    // The general line comes first, then one line for each unconfirmed feature with its numbers
    // and name.
    EXPECT_EQ(result.message,
              "Some regions could not be confirmed. Only confirmed points can be selected.\n"
              "Unconfirmed / Workpiece 4 / Feature 7: shadow");

    // Nothing that fits: the line that says so.
    const MachineRecognitionResult centres = machineRecognitionPoints(scene, 6);
    EXPECT_EQ(centres.message,
              "Some regions could not be confirmed. Only confirmed points can be selected.\n"
              "No confirmed points match the selected probe type.\n"
              "Unconfirmed / Workpiece 4 / Feature 7: shadow");
}

TEST(RecognitionPointsScene, NoWorkpieceKeepsTheImageAndOffersNothing)
{
    Scene scene = sceneWith(1);
    // A rectangle that would fit card 3 is added on purpose, so the empty points and outlines show
    // that status 1 stops the reading of features.
    scene.protrusions.append(rectangle(10, 10, 60, 40));
    const MachineRecognitionResult result = machineRecognitionPoints(scene, 3);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.error.isEmpty());
    // Finding no workpiece is not a failure: the picture stays available and the error stays
    // empty, unlike with status 3.
    EXPECT_FALSE(result.image.isNull());
    EXPECT_TRUE(result.points.isEmpty());
    EXPECT_TRUE(result.outlines.isEmpty());
    EXPECT_EQ(result.message, "No workpiece was detected.");

    // Status 0 with no features at all still counts as completed, and the second line tells the
    // user why there is nothing to choose.
    EXPECT_EQ(machineRecognitionPoints(sceneWith(0), 3).message,
              "Workpiece recognition completed.\n"
              "No confirmed points match the selected probe type.");
}

TEST(RecognitionPointsScene, FailuresEndEarly)
{
    struct Case
    {
        int status;
        QString sceneError;
        int probeType;
        QString error;
    };
    // An error text in the scene wins over its status: with "camera lost", even status 0 or 2 ends
    // as 3. Status 3 without a text gets the general sentence, and cards outside 3 to 6 fail
    // although the scene itself is good.
    const std::vector<Case> cases = {
        {3, {}, 3, "Workpiece recognition failed."},
        {3, "camera lost", 3, "camera lost"},
        {0, "camera lost", 3, "camera lost"},
        {2, "camera lost", 3, "camera lost"},
        {0, {}, 2, "Unsupported recognition probe type."},
        {0, {}, 7, "Unsupported recognition probe type."},
        {0, {}, -1, "Unsupported recognition probe type."},
    };
    for (const Case& c : cases) {
        Scene scene = sceneWith(c.status);
        scene.error = c.sceneError;
        // The scene holds images and a rectangle that fits card 3, so the empty result below shows
        // that the failure returns before either is used.
        scene.protrusions.append(rectangle(10, 10, 60, 40));
        const MachineRecognitionResult result = machineRecognitionPoints(scene, c.probeType);
        EXPECT_EQ(result.status, 3) << c.error.toStdString();
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.image.isNull());
        // A value of -1 means no frame was chosen, which keeps it apart from 0, the first frame.
        EXPECT_EQ(result.frameIndex, -1);
        EXPECT_TRUE(result.points.isEmpty());
        EXPECT_TRUE(result.message.isEmpty());
    }
}

} // namespace
