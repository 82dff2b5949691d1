// The probing wizard's recognition rules without widgets: which points of
// a result are kept for a probe-type card, the position card each kind
// continues with, and the road of a chosen point (its move, the move's end,
// Back) as it would run were recognition on.
#include "ui/jobsetup/ProbeRecognitionState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The default size puts the last pixel inside at x = 99, y = 49, and the edge cases below count on
// it. The fill matters because QImage leaves the pixels of a newly sized image uninitialised.
QImage resultImage(int width = 100, int height = 50)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Machine X, Y and surface Z are filled in and marked valid, so a refusal in these tests comes
// down to the pixel position, the kind, or a flag the test sets itself.
MachineRecognitionPoint pointAt(double x, double y, int kind = 0)
{
    MachineRecognitionPoint point;
    point.pixelPosition = QPointF(x, y);
    point.kind = kind;
    point.machineX = 10;
    point.machineY = 20;
    point.machineXYValid = true;
    point.surfaceZ = -2;
    point.surfaceZValid = true;
    return point;
}

TEST(RecognitionPointsChoice, EachKindContinuesWithItsPositionCard)
{
    // Indexed by kind. The order is not a plain offset: kinds 0 to 7 give 7 to 14, but kind 8
    // gives 17 and kind 9 gives 15, so a formula such as kind + 7 would fail from kind 8 on.
    const std::vector<int> cards = {7, 8, 9, 10, 11, 12, 13, 14, 17, 15, 16, 20, 18, 19};
    for (int kind = 0; kind < 14; ++kind)
        EXPECT_EQ(ProbeRecognitionState::positionCardForKind(kind), cards[size_t(kind)]) << kind;
    // The valid kinds are 0 to 13. The neighbour on either side gives -1, the answer for "no
    // card".
    EXPECT_EQ(ProbeRecognitionState::positionCardForKind(14), -1);
    EXPECT_EQ(ProbeRecognitionState::positionCardForKind(-1), -1);
}

TEST(RecognitionPointsChoice, OnlyPointsInsideTheImageAndFittingTheCardAreKept)
{
    const QImage image = resultImage(); // 100 x 50
    struct Case
    {
        const char* name;
        MachineRecognitionPoint point;
        int probeType;
        bool kept;
    };
    // Each flag is set on a copy of a point that would otherwise be kept, so the flag alone
    // decides the result.
    MachineRecognitionPoint unconfirmed = pointAt(5, 5);
    unconfirmed.unconfirmed = true;
    MachineRecognitionPoint boundary = pointAt(5, 5);
    boundary.touchesBoundary = true;
    // A probe type of -1 means no card is chosen: the kind is then not checked, but position and
    // flags still are. With a card, the kind must fit too: kind 4 is refused on card 3, and kind 0
    // on cards 0, 2 and 7, which take no recognition points.
    const std::vector<Case> cases = {
        {"x = width - 1", pointAt(99, 10), -1, true},
        {"x = width", pointAt(100, 10), -1, false},
        {"y = height - 1", pointAt(10, 49), -1, true},
        {"y = height", pointAt(10, 50), -1, false},
        {"negative x", pointAt(-0.5, 10), -1, false},
        {"unconfirmed", unconfirmed, -1, false},
        {"boundary", boundary, -1, false},
        {"any kind without a card", pointAt(5, 5, 12), -1, true},
        {"boss corner card", pointAt(5, 5, 3), 3, true},
        {"pocket corner on the boss corner card", pointAt(5, 5, 4), 3, false},
        {"pocket corner card", pointAt(5, 5, 7), 4, true},
        {"boss centre card", pointAt(5, 5, 10), 5, true},
        {"pocket centre card", pointAt(5, 5, 11), 6, true},
        {"boss centre on the pocket centre card", pointAt(5, 5, 8), 6, false},
        {"card 2", pointAt(5, 5, 0), 2, false},
        {"card 0", pointAt(5, 5, 0), 0, false},
        {"card 7", pointAt(5, 5, 0), 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProbeRecognitionState::keeps(c.point, image, c.probeType), c.kept) << c.name;
    // The same point passes with the 100 x 50 image, so it is the missing image that refuses it.
    EXPECT_FALSE(ProbeRecognitionState::keeps(pointAt(5, 5), QImage(), -1)) << "a null image";
}

// One state object runs through all the steps, so their order matters. Each block starts from what
// the last one left, and select() is called again wherever the choice has been lost.
TEST(RecognitionPointsChoice, AChosenPointsRoadThroughItsMove)
{
    ProbeRecognitionState state;
    MachineRecognitionPoint corner = pointAt(5, 5, 2);
    EXPECT_FALSE(state.selectable(corner)) << "no card while recognition is off";

    // Card 3 takes kinds 0 to 3. Kind 2 becomes selectable, while kinds 4 and 14 stay out.
    state.setProbeType(3);
    EXPECT_TRUE(state.selectable(corner));
    EXPECT_FALSE(state.selectable(pointAt(5, 5, 4))) << "a pocket corner";
    EXPECT_FALSE(state.selectable(pointAt(5, 5, 14)));
    MachineRecognitionPoint edge = corner;
    edge.touchesBoundary = true;
    EXPECT_FALSE(state.selectable(edge));

    MachineRecognitionPoint out;
    // A card alone is no choice: selected() stays false until select() is called.
    EXPECT_FALSE(state.selected(&out));
    state.select(corner);
    EXPECT_TRUE(state.continuesFromRecognition());
    ASSERT_TRUE(state.selected(&out));
    EXPECT_EQ(out.kind, 2);
    // A null output gives false even though a point is chosen at this moment.
    EXPECT_FALSE(state.selected(nullptr));

    // The move reaches the point: on to the preparation page.
    state.beginMove();
    EXPECT_EQ(state.finishMove(true), ProbeRecognitionState::MoveEnd::ShowPreparation);
    // A successful end clears only the moving state. The choice stays, because the preparation
    // page still belongs to the road.
    EXPECT_FALSE(state.movingToChosenPoint());
    EXPECT_TRUE(state.continuesFromRecognition());
    // A second end of the same move is nothing.
    EXPECT_EQ(state.finishMove(true), ProbeRecognitionState::MoveEnd::NotMoving);

    // Back on the preparation page leaves the road, and only there.
    EXPECT_FALSE(state.leaveOnBack(4));
    // Page 3 is the preparation page. The first Back there reports true and ends the road, so the
    // same call two lines on reports false.
    EXPECT_TRUE(state.leaveOnBack(3));
    EXPECT_FALSE(state.continuesFromRecognition());
    EXPECT_FALSE(state.leaveOnBack(3));

    // A move that fails drops the choice.
    state.select(corner);
    state.beginMove();
    EXPECT_EQ(state.finishMove(false), ProbeRecognitionState::MoveEnd::Abandoned);
    EXPECT_FALSE(state.selected(&out));
    EXPECT_FALSE(state.continuesFromRecognition());

    // An error while moving: the move's end no longer shows the page.
    state.select(corner);
    state.beginMove();
    // Dropping the result takes the choice but leaves the move pending. That is why a move that
    // then succeeds ends as Abandoned and not as NotMoving.
    state.dropResult();
    EXPECT_EQ(state.finishMove(true), ProbeRecognitionState::MoveEnd::Abandoned);
}

TEST(RecognitionPointsChoice, APositionStepThatStartedNoMoveDropsTheChoice)
{
    ProbeRecognitionState state;
    // Card 5 takes kinds 8 to 10, so the centre of kind 9 fits it.
    state.setProbeType(5);
    const MachineRecognitionPoint centre = pointAt(5, 5, 9);
    // Tool check cancelled: still on the positions.
    state.select(centre);
    state.abandonUnlessMoving(2);
    EXPECT_FALSE(state.continuesFromRecognition());
    // Moving, or already on the preparation page: kept.
    state.select(centre);
    // No move has begun here. The page number 3 alone keeps the choice, where page 2 dropped it
    // above.
    state.abandonUnlessMoving(3);
    EXPECT_TRUE(state.continuesFromRecognition());
    state.beginMove();
    // Page 2 again, but now a move is running, and that outweighs the page.
    state.abandonUnlessMoving(2);
    EXPECT_TRUE(state.continuesFromRecognition());
}

TEST(RecognitionPointsChoice, ResultsErrorsAndAFreshStart)
{
    ProbeRecognitionState state;
    // These Y values hold before any frames have been set.
    EXPECT_EQ(state.firstY(), -70);
    EXPECT_EQ(state.secondY(), -100);
    EXPECT_FALSE(state.hasFrames());
    // One image is not enough, whichever of the two is missing.
    state.setFrames(resultImage(), QImage(), -60, -90);
    EXPECT_FALSE(state.hasFrames());
    state.setFrames(QImage(), resultImage(), -60, -90);
    EXPECT_FALSE(state.hasFrames());
    state.setFrames(resultImage(), resultImage(), -60, -90);
    EXPECT_TRUE(state.hasFrames());
    EXPECT_EQ(state.secondY(), -90);

    MachineRecognitionOutline outline{{QPointF(1, 1), QPointF(2, 2)}, true};
    // No card is set yet, so only the position filters. In an image 100 wide, x = 100 falls
    // outside while 1 and 99 stay, which leaves two points.
    state.storeResult(resultImage(), {pointAt(1, 1), pointAt(100, 1), pointAt(99, 1)}, "found",
                      {outline});
    EXPECT_EQ(state.points().size(), 2);
    EXPECT_EQ(state.message(), "found");
    EXPECT_EQ(state.outlines().size(), 1);
    // A null image keeps no point but the rest.
    state.storeResult(QImage(), {pointAt(1, 1)}, "blank", {});
    EXPECT_TRUE(state.points().isEmpty());
    EXPECT_EQ(state.message(), "blank");

    // An error after a result empties it.
    state.storeResult(resultImage(), {pointAt(1, 1)}, "found", {outline});
    // The points, image, message and outlines go together, so nothing of the old result can be
    // shown beside the error.
    state.dropResult();
    EXPECT_TRUE(state.points().isEmpty());
    EXPECT_TRUE(state.image().isNull());
    EXPECT_TRUE(state.message().isEmpty());
    EXPECT_TRUE(state.outlines().isEmpty());

    state.storeResult(resultImage(), {pointAt(1, 1)}, "found", {outline});
    // A real card is set first, so that the -1 after clear() shows a reset and not a value that
    // was there all along.
    state.setProbeType(4);
    // The counter is compared with its value just before clear(), so the test does not depend on
    // how many requests came earlier.
    const int before = state.requestCounter();
    state.clear();
    EXPECT_EQ(state.requestCounter(), before + 1);
    EXPECT_EQ(state.recognitionProbeType(), -1);
    EXPECT_TRUE(state.points().isEmpty());
    EXPECT_TRUE(state.image().isNull());
    EXPECT_FALSE(state.hasFrames());
}

} // namespace
