// Workpiece recognition in the probing wizard, offscreen: off in this
// build, so the position step and Back keep to their own roads and no
// run is asked for; what the panel delivers (results and errors, from any
// thread) and the end of a move are taken as the rules say.
#include "tests/support/WaitFor.h"
#include "tests/ui/jobsetup/ProbeWizardFixture.h"

#include <QSignalSpy>

#include <thread>

namespace {

class RecognitionPointsWizard : public ProbeWizardFixture
{
protected:
    static QImage image(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        return picture;
    }
    static MachineRecognitionPoint pointAt(double x, double y, int kind)
    {
        MachineRecognitionPoint point;
        point.pixelPosition = QPointF(x, y);
        point.kind = kind;
        point.machineX = 100;
        point.machineY = 50;
        point.machineXYValid = true;
        point.surfaceZ = -3;
        point.surfaceZValid = true;
        return point;
    }
    QList<int> keptKinds() const
    {
        QList<int> kinds;
        for (const MachineRecognitionPoint& p : wizard->machineRecognitionState().points())
            kinds.append(p.kind);
        return kinds;
    }
};

TEST_F(RecognitionPointsWizard, ProbingRunsWithoutRecognition)
{
    QSignalSpy prepares(wizard.get(), &Probe3DTaskManager::sigPrepareMachineRecognition);
    QSignalSpy requests(wizard.get(), &Probe3DTaskManager::sigRequestMachineRecognition);
    QSignalSpy moves(wizard.get(), &Probe3DTaskManager::sigMoveToMachineRecognitionPoint);

    chooseProbePosition("wgtFindBossCorner", "wgtFindBossCornerBottomLeft");
    EXPECT_EQ(page(), 3) << "the tool check goes on to the preparation page";
    clickButton("btnTxtBack");
    EXPECT_EQ(page(), 2) << "Back takes the position step's own road";
    script.act(confirm());
    clickCard("wgtFindBossCornerBottomLeft");
    runFromPreparation();
    EXPECT_EQ(probes.size(), 1u);

    // A recognised point cannot be continued from: the probe type stays -1.
    const int shownBoxes = int(script.boxes.size());
    wizard->__continueFromRecognition(pointAt(10, 10, 2));
    EXPECT_EQ(int(script.boxes.size()), shownBoxes);
    EXPECT_EQ(page(), 4);
    MachineRecognitionPoint chosen;
    EXPECT_FALSE(wizard->selectedMachineRecognitionPoint(&chosen));

    EXPECT_EQ(wizard->machineRecognitionState().recognitionProbeType(), -1);
    EXPECT_EQ(prepares.count(), 0);
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(moves.count(), 0);
}

TEST_F(RecognitionPointsWizard, ResultsKeepTheValidPointsAndAnErrorDropsThem)
{
    // Type -1 keeps every kind; x = width is outside, width - 1 inside.
    wizard->setMachineRecognitionData(
        image(64, 48),
        {pointAt(63, 10, 0), pointAt(64, 10, 5), pointAt(5, 47, 9), pointAt(5, 5, 13)},
        "Workpiece recognition completed.", {{{QPointF(0, 0), QPointF(5, 5)}, false}});
    EXPECT_EQ(keptKinds(), (QList<int>{0, 9, 13}));
    EXPECT_EQ(wizard->machineRecognitionState().message(), "Workpiece recognition completed.");
    EXPECT_EQ(wizard->machineRecognitionState().outlines().size(), 1);

    // A null image keeps none.
    wizard->setMachineRecognitionData(QImage(), {pointAt(1, 1, 0)}, "no picture", {});
    EXPECT_TRUE(keptKinds().isEmpty());

    // An error after a result empties the points and the image.
    wizard->setMachineRecognitionData(image(64, 48), {pointAt(1, 1, 0)}, "found", {});
    ASSERT_EQ(keptKinds().size(), 1);
    wizard->setMachineRecognitionError("Workpiece recognition is unavailable in this build.");
    EXPECT_TRUE(keptKinds().isEmpty());
    EXPECT_TRUE(wizard->machineRecognitionState().image().isNull());
    EXPECT_TRUE(wizard->machineRecognitionState().message().isEmpty());
}

TEST_F(RecognitionPointsWizard, AResultFromAWorkerThreadArrivesOnTheWizardsThread)
{
    std::thread worker([this] {
        wizard->setMachineRecognitionData(image(32, 32), {pointAt(1, 1, 0), pointAt(2, 2, 1)},
                                          "from the worker", {});
    });
    worker.join();
    // Posted, not yet stored: the wizard is touched only on its own thread.
    EXPECT_TRUE(keptKinds().isEmpty());
    ASSERT_TRUE(testwait::pumpUntil("the result on the wizard's thread",
                                    [this] { return keptKinds().size() == 2; }));
    EXPECT_EQ(wizard->machineRecognitionState().message(), "from the worker");

    std::thread failing([this] { wizard->setMachineRecognitionError("failed"); });
    failing.join();
    EXPECT_EQ(keptKinds().size(), 2);
    ASSERT_TRUE(testwait::pumpUntil("the error on the wizard's thread",
                                    [this] { return keptKinds().isEmpty(); }));
}

TEST_F(RecognitionPointsWizard, AMoveEndWithoutAMoveDoesNothing)
{
    chooseProbePosition("wgtFindPocketCenter", "wgtFindPocketCenterXAxis");
    ASSERT_EQ(page(), 3);
    clickButton("btnMainNext");
    ASSERT_EQ(page(), 4);
    wizard->finishMachineRecognitionMove(true);
    EXPECT_EQ(page(), 4);
    wizard->finishMachineRecognitionMove(false);
    EXPECT_EQ(page(), 4);
}

TEST_F(RecognitionPointsWizard, FramesAndAFreshStart)
{
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    wizard->setMachineRecognitionFrames(image(8, 8), QImage(), -70, -100);
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    wizard->setMachineRecognitionFrames(QImage(), image(8, 8), -70, -100);
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    wizard->setMachineRecognitionFrames(image(8, 8), image(8, 8), -65, -95);
    EXPECT_TRUE(wizard->hasMachineRecognitionFrames());
    EXPECT_EQ(wizard->machineRecognitionState().firstY(), -65);

    wizard->setMachineRecognitionData(image(8, 8), {pointAt(1, 1, 0)}, "found", {});
    const int counter = wizard->machineRecognitionRequestCounter();
    wizard->clear();
    EXPECT_EQ(wizard->machineRecognitionRequestCounter(), counter + 1);
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    EXPECT_TRUE(keptKinds().isEmpty());
}

} // namespace
