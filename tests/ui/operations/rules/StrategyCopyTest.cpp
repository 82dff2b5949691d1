// Copying between the strategy panel's choices and each kind's operation.
#include "ui/operations/rules/StrategyCopy.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/VToolPath.h"

#include <gtest/gtest.h>

namespace {

// Checks what survives a trip through the panel: loadStrategy copies an operation's strategy into
// the choices and storeStrategy writes the choices to an operation. panelFor has to run first,
// because the kind and variant it sets decide which fields are copied. roundTrip chains these
// steps into a fresh target, so a field that was not copied shows its default there. Tests that
// must inspect or change the choices between the steps write the chain out by hand. Numbers may
// come back rounded to a field's decimals or to single precision.
StrategyChoices panelFor(PathType kind, int32_t variant = OwnStrategy)
{
    StrategyChoices choices;
    adaptStrategyToKind(choices, kind, variant);
    return choices;
}

// The kind is set separately from the class, which lets a test pair a class with a kind that is
// not its own, such as a Contour2DPath that says Pocket2D.
template <class Path> Path operation(PathType kind)
{
    Path path;
    path.setType(kind);
    return path;
}

// Loads `source` into a fresh panel of its kind and stores it into a fresh
// operation of the same kind.
template <class Path> Path roundTrip(const Path& source, int32_t variant = OwnStrategy)
{
    // The variant reaches both copy calls through the choices; it is not passed to them.
    StrategyChoices choices = panelFor(source.getType(), variant);
    loadStrategy(choices, source);
    // Writing into a copy of the source would hide a field that storeStrategy skips.
    Path target = operation<Path>(source.getType());
    storeStrategy(choices, target);
    return target;
}

} // namespace

TEST(StrategyCopy, Pocket2DRoundsToTheFields)
{
    auto pocket = operation<Pocket2DPath>(PathType::Pocket2D);
    pocket.setPocketStrategy(PocketStrategy(1));
    pocket.setDirection(Direction(1));
    // The angle field keeps three decimals and the offset field two, so 12.34567 returns as 12.346
    // and 0.127 as 0.13.
    pocket.setParallelAngle(12.34567);
    pocket.setPositionOffset(0.127);
    pocket.setPathDirection(PathDirection(1));
    pocket.setPathOrder(PathOrderCLear(2));
    const Pocket2DPath stored = roundTrip(pocket);
    EXPECT_EQ(stored.getPocketStrategy(), 1);
    EXPECT_EQ(stored.getDirection(), 1);
    EXPECT_EQ(stored.getParallelAngle(), 12.346);
    EXPECT_EQ(stored.getPositionOffset(), 0.13);
    EXPECT_EQ(stored.getPathDirection(), 1);
    EXPECT_EQ(stored.getPathOrder(), 2);
    EXPECT_FALSE(stored.spiral);
}

TEST(StrategyCopy, Pocket2DSpiralOnlyWithOffset)
{
    auto pocket = operation<Pocket2DPath>(PathType::Pocket2D);
    // Directions 0 and 1 belong to Parallel, 2 and 3 to Offset. So 3 is loaded as index 1 of the
    // offset combo and stored as 1 + 2 = 3.
    pocket.setDirection(Direction(3));
    pocket.spiral = true;
    StrategyChoices choices = panelFor(PathType::Pocket2D);
    EXPECT_TRUE(loadStrategy(choices, pocket).empty()); // a 2D pocket loads silently
    EXPECT_EQ(choices.plunge, 1);
    // The combo is locked as after a click on Spiral, but a click would leave index 0. Loading the
    // direction before the spiral would lose it, and 3 would come back as 2.
    EXPECT_FALSE(choices.offsetDirectionEnabled);
    EXPECT_EQ(choices.offsetDirection, 1); // the stored direction is loaded after the spiral's
    Pocket2DPath stored = operation<Pocket2DPath>(PathType::Pocket2D);
    storeStrategy(choices, stored);
    EXPECT_TRUE(stored.spiral);
    EXPECT_EQ(stored.getDirection(), 3);

    // Parallel forces the direct plunge: the flag is stored false.
    pocket.setPocketStrategy(PocketStrategy(1));
    // Direction 3 does not belong to Parallel, so it is replaced by 0. The spiral flag is still
    // true from above, which is what gives the false below its meaning.
    pocket.setDirection(Direction(0));
    const Pocket2DPath parallel = roundTrip(pocket);
    EXPECT_FALSE(parallel.spiral);
    EXPECT_EQ(parallel.getPocketStrategy(), 1);
}

TEST(StrategyCopy, ForeignDirectionsAndStrategiesKeepTheChoice)
{
    // Parallel with an Offset direction: the combos stay, storing writes
    // the parallel combo's current choice.
    auto pocket = operation<Pocket2DPath>(PathType::Pocket2D);
    pocket.setPocketStrategy(PocketStrategy(1));
    pocket.setDirection(Direction(2));
    StrategyChoices choices = panelFor(PathType::Pocket2D);
    // Both combos are moved to 1 first: direction 2 taken as an offset direction would turn the
    // offset combo to 0.
    choices.parallelDirection = 1;
    choices.offsetDirection = 1;
    loadStrategy(choices, pocket);
    EXPECT_EQ(choices.parallelDirection, 1);
    EXPECT_EQ(choices.offsetDirection, 1);
    Pocket2DPath stored = operation<Pocket2DPath>(PathType::Pocket2D);
    storeStrategy(choices, stored);
    // The foreign direction 2 does not survive the trip: index 1 of the parallel combo is stored
    // as direction 1.
    EXPECT_EQ(stored.getDirection(), 1);

    // A strategy neither 0 nor 1 leaves Offset of the fresh panel.
    pocket.setPocketStrategy(PocketStrategy(7));
    const Pocket2DPath unknown = roundTrip(pocket);
    // The unknown 7 is not carried over; the panel stores its own Offset, and direction 2 matches
    // index 0 of the offset combo.
    EXPECT_EQ(unknown.getPocketStrategy(), 0);
    EXPECT_EQ(unknown.getDirection(), 2);
}

TEST(StrategyCopy, Pocket3DAnnouncesItsStrategy)
{
    auto pocket = operation<Pocket3DPath>(PathType::Pocket3D);
    pocket.setPocketStrategy(PocketStrategy(1));
    pocket.setDirection(Direction(1));
    pocket.setParallelAngle(30);
    // The offset is copied even though the layout of a 3D pocket shows no offset group.
    pocket.setPositionOffset(0.5);
    pocket.setPathOrder(PathOrderCLear(3));
    pocket.setToolContainment(Containment(1));
    StrategyChoices choices = panelFor(PathType::Pocket3D);
    // The returned list holds one entry for the loaded strategy: true for Parallel, false for
    // Offset. The caller gets an empty list from a 2D pocket.
    EXPECT_EQ(loadStrategy(choices, pocket), std::vector<bool>{true});
    auto stored = operation<Pocket3DPath>(PathType::Pocket3D);
    storeStrategy(choices, stored);
    EXPECT_EQ(stored.getPocketStrategy(), 1);
    EXPECT_EQ(stored.getDirection(), 1);
    EXPECT_EQ(stored.getParallelAngle(), 30.0);
    EXPECT_EQ(stored.getPositionOffset(), 0.5);
    EXPECT_EQ(stored.getPathOrder(), 3);
    EXPECT_EQ(stored.getToolContainment(), 1);

    pocket.setPocketStrategy(PocketStrategy(0));
    pocket.setDirection(Direction(3));
    // A second fresh panel keeps the Parallel state of the first load out of this check.
    StrategyChoices offset = panelFor(PathType::Pocket3D);
    EXPECT_EQ(loadStrategy(offset, pocket), std::vector<bool>{false});
    EXPECT_EQ(offset.offsetDirection, 1);
}

TEST(StrategyCopy, ReliefKeepsSinglePrecision)
{
    auto relief = operation<Relief3DPath>(PathType::Relief3D);
    // Bound type 2 disables the boundary offset field, yet its value is still loaded and stored.
    relief.setBoundType(BoundType(2));
    relief.setBoundOffset(0.1f);
    relief.setPocketStrategy(PocketStrategy(0));
    relief.setDirection(Direction(3));
    relief.setPathDirection(PathDirection(1));
    // 0 differs from the -1 that a fresh relief panel holds, so a containment that was not loaded
    // would show.
    relief.setToolContainment(ToolContainment(0));
    StrategyChoices choices = panelFor(PathType::Relief3D);
    EXPECT_EQ(loadStrategy(choices, relief), std::vector<bool>{false});
    EXPECT_FALSE(choices.boundaryOffset.enabled);
    auto stored = operation<Relief3DPath>(PathType::Relief3D);
    storeStrategy(choices, stored);
    EXPECT_EQ(stored.getBoundType(), 2);
    // 0.1f fits the three decimals of the field as 0.100 and converts back to the same float, so
    // an exact comparison holds.
    EXPECT_EQ(stored.getBoundOffset(), 0.1f);
    EXPECT_EQ(stored.getPocketStrategy(), 0);
    EXPECT_EQ(stored.getDirection(), 3);
    EXPECT_EQ(stored.getPathDirection(), 1);
    EXPECT_EQ(stored.getToolContainment(), 0);
}

TEST(StrategyCopy, ContourOffsetsThroughSinglePrecision)
{
    auto contour = operation<Contour2DPath>(PathType::Contour2D);
    contour.setContourPosition(ContourPosition(2));
    contour.setPositionOffset(0.1);
    contour.setWorkDirection(WorkDirection(1));
    contour.setPathOrder(PathOrder(1));
    const Contour2DPath stored = roundTrip(contour);
    EXPECT_EQ(stored.getContourPosition(), 2);
    // The offset passes through a float, and the float nearest to 0.1 reads as 0.10000000149011612
    // when widened to double. Position 2 disables the offset field but does not stop the copy.
    EXPECT_EQ(stored.getPositionOffset(), 0.10000000149011612);
    EXPECT_EQ(stored.getWorkDirection(), 1);
    EXPECT_EQ(stored.getPathOrder(), 1);

    auto contour3D = operation<Contour3DPath>(PathType::Contour3D);
    contour3D.setPositionOffset(0.1);
    contour3D.setContourPosition(ContourPosition(0));
    EXPECT_EQ(roundTrip(contour3D, OwnStrategy).getPositionOffset(), 0.10000000149011612);
    EXPECT_EQ(roundTrip(contour3D, OwnStrategy).getContourPosition(), 0);
    // The clearing variant stays in double precision, so the same 0.1 returns unchanged.
    EXPECT_EQ(roundTrip(contour3D, ClearStrategy).getPositionOffset(), 0.1);
}

// The tangential cut keeps its own kind but is laid out as a 2D contour:
// its strategy goes through the same fields.
TEST(StrategyCopy, TangentialCutAsA2DContour)
{
    auto cut = operation<TangentialCutPath>(PathType::TangentialCut);
    cut.setContourPosition(ContourPosition(2));
    // 0.25 is exact in binary, so the single-precision step cannot alter it.
    cut.setPositionOffset(0.25);
    cut.setWorkDirection(WorkDirection(1));
    cut.setPathOrder(PathOrder(1));
    // The panel must be set up as Contour2D here, since the layout for the kind TangentialCut has
    // no groups.
    StrategyChoices choices = panelFor(PathType::Contour2D);
    loadStrategy(choices, cut);
    auto stored = operation<TangentialCutPath>(PathType::TangentialCut);
    storeStrategy(choices, stored);
    EXPECT_EQ(stored.getContourPosition(), 2);
    EXPECT_EQ(stored.getPositionOffset(), 0.25);
    EXPECT_EQ(stored.getWorkDirection(), 1);
    EXPECT_EQ(stored.getPathOrder(), 1);
    // Storing must not write the kind of the panel into the operation.
    EXPECT_EQ(stored.getType(), PathType::TangentialCut);
}

TEST(StrategyCopy, Contour3DVariantsWriteTheSharedFields)
{
    auto contour = operation<Contour3DPath>(PathType::Contour3D);
    contour.setPocketStrategy(PocketStrategy(1));
    contour.setDirection(Direction(1));
    contour.setParallelAngle(15);
    contour.setWorkDirection(WorkDirection(1));
    contour.setPathOrder(PathOrder(3));
    contour.setPositionOffset(0.25);
    for (int32_t variant : {OwnStrategy, ClearStrategy}) {
        const Contour3DPath stored = roundTrip(contour, variant);
        EXPECT_EQ(stored.getPositionOffset(), 0.25);
        EXPECT_EQ(stored.getWorkDirection(), 1);
        EXPECT_EQ(stored.getPathOrder(), 3);
        // Only the clearing variant carries the strategy.
        EXPECT_EQ(stored.getPocketStrategy(), variant == ClearStrategy ? 1 : 0);
        EXPECT_EQ(stored.getParallelAngle(), variant == ClearStrategy ? 15.0 : 0.0);
    }
    // Another variant copies nothing.
    Contour3DPath untouched = roundTrip(contour, 3);
    // The source holds work direction 1 and order 3, so these zeros show that the target was left
    // alone.
    EXPECT_EQ(untouched.getWorkDirection(), 0);
    EXPECT_EQ(untouched.getPathOrder(), 0);
}

TEST(StrategyCopy, ThreadLayerCounts)
{
    // The counts must return exactly, including 0 while multilayer is on.
    for (int layers : {0, 1, 37, 100}) {
        auto thread = operation<Thread2DPath>(PathType::Thread2D);
        thread.offsetXY = 0.126;
        thread.fenCengJiaGong = true;
        thread.fencengshu = layers;
        thread.ChongfuJiaGong = true;
        const Thread2DPath stored = roundTrip(thread);
        EXPECT_EQ(stored.fencengshu, layers);
        EXPECT_TRUE(stored.fenCengJiaGong);
        EXPECT_TRUE(stored.ChongfuJiaGong);
        EXPECT_EQ(stored.offsetXY, 0.13); // f3 text into a field of two decimals
    }
    auto thread = operation<Thread3DPath>(PathType::Thread3D);
    // One panel serves both loads, so the second has to enable a field that the first left
    // disabled.
    StrategyChoices choices = panelFor(PathType::Thread3D);
    loadStrategy(choices, thread);
    EXPECT_FALSE(choices.layers.enabled); // the multilayer click is replayed
    thread.fenCengJiaGong = true;
    loadStrategy(choices, thread);
    EXPECT_TRUE(choices.layers.enabled);
}

TEST(StrategyCopy, ChamfersAndVTool)
{
    auto chamfer = operation<Chamfer2DPath>(PathType::Chamfer2D);
    // A fresh chamfer panel starts at position 1, so 0 shows that the position was really loaded.
    chamfer.setContourPosition(ContourPosition(0));
    chamfer.setWorkDirection(WorkDirection(1));
    const Chamfer2DPath stored = roundTrip(chamfer);
    EXPECT_EQ(stored.getContourPosition(), 0);
    EXPECT_EQ(stored.getWorkDirection(), 1);

    auto chamfer3D = operation<Chamfer3DPath>(PathType::Chamfer3D);
    chamfer3D.setContourPosition(ContourPosition(2)); // on vector: the panel keeps Inside
    // The chamfer layout uses the position group without On Vector, so 2 has no button to check
    // and the starting 1 is stored instead.
    EXPECT_EQ(roundTrip(chamfer3D).getContourPosition(), 1);

    auto vtool = operation<VToolPath>(PathType::VTool);
    // Rounding to two decimals keeps the sign: -0.333 becomes -0.33. The offset is copied although
    // the VTool layout shows only the cutting direction.
    vtool.setPositionOffset(-0.333);
    vtool.setPathDirection(PathDirection(1));
    const VToolPath storedTool = roundTrip(vtool);
    EXPECT_EQ(storedTool.getPositionOffset(), -0.33);
    EXPECT_EQ(storedTool.getPathDirection(), 1);
}

TEST(StrategyCopy, OtherKindsAndForeignClassesPassThrough)
{
    // A contour object that claims the 2D pocket kind is not a pocket.
    auto contour = operation<Contour2DPath>(PathType::Pocket2D);
    // With more decimals than the field holds, this value would change to 0.12 even if it were
    // loaded and stored again.
    contour.setPositionOffset(0.123456);
    StrategyChoices choices = panelFor(PathType::Pocket2D);
    // 2 differs from the offset of the operation, so a load that ignored the class would replace
    // it.
    choices.offset.setText("2");
    loadStrategy(choices, contour);
    EXPECT_EQ(choices.offset.value, 2.0);
    storeStrategy(choices, contour);
    EXPECT_EQ(contour.getPositionOffset(), 0.123456);

    // A drill kind has no strategy at all.
    auto pocket = operation<Pocket2DPath>(PathType::Drill2D);
    pocket.setPositionOffset(0.5);
    // The choices still hold offset 2 for a 2D pocket and the class fits them, so it is the
    // Drill2D kind of the operation that keeps its 0.5.
    storeStrategy(choices, pocket);
    EXPECT_EQ(pocket.getPositionOffset(), 0.5);
}
