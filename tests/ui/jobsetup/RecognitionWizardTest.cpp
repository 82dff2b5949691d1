// Workpiece recognition in the probing wizard, offscreen: off in this
// build, so the position step and Back keep to their own roads and no
// run is asked for; what the panel delivers (results and errors, from any
// thread) and the end of a move are taken as the rules say; and the list
// view a wizard would show them in, attached by the test.
#include "tests/support/WaitFor.h"
#include "tests/ui/jobsetup/ProbeWizardFixture.h"
#include "ui/jobsetup/MachineRecognitionDialog.h"
#include "ui/jobsetup/MachineRecognitionPicture.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>

#include <thread>

namespace {

// Builds recognition results by hand and hands them to the wizard as the panel would, then reads
// back what its recognition state has kept. No camera picture or real recognition is involved.
class RecognitionPointsWizard : public ProbeWizardFixture
{
protected:
    static QImage image(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        // A new QImage of a given size holds undefined pixels, so it is filled to give the same
        // picture on each run.
        picture.fill(Qt::gray);
        return picture;
    }
    // The machine position is the same for each point made here, so tests tell points apart by
    // pixel position and kind. Both validity flags are set; a test that needs an incomplete or
    // unusual point changes the returned copy.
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
    // Keeps the order of the stored points, so comparing the result with a list checks which
    // points stayed and in which order.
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
    // The spies are connected before the first click, so a signal sent at any step of the walk
    // through the pages is counted in the zero checks at the end.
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
    // Called directly, as no recognition page is up to lead here. The box count from just before
    // the call shows that the refusal is silent, and page 4 shows that the running probe step is
    // not left.
    wizard->__continueFromRecognition(pointAt(10, 10, 2));
    EXPECT_EQ(int(script.boxes.size()), shownBoxes);
    EXPECT_EQ(page(), 4);
    MachineRecognitionPoint chosen;
    EXPECT_FALSE(wizard->selectedMachineRecognitionPoint(&chosen));

    // A corner was chosen and probed, yet the type is still -1. The next test relies on the same
    // value, with which no kind is filtered out.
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
    // Traced for the 64 x 48 picture: x 63 is the last column, so kind 0 stays; x 64 is one past
    // it, so kind 5 goes; y 47 is the last row, so kind 9 stays; kind 13 lies well inside.
    EXPECT_EQ(keptKinds(), (QList<int>{0, 9, 13}));
    EXPECT_EQ(wizard->machineRecognitionState().message(), "Workpiece recognition completed.");
    EXPECT_EQ(wizard->machineRecognitionState().outlines().size(), 1);

    // A null image keeps none.
    wizard->setMachineRecognitionData(QImage(), {pointAt(1, 1, 0)}, "no picture", {});
    // The point at 1, 1 would fit any real picture, but a null image is 0 wide and 0 high, so no
    // position is inside it.
    EXPECT_TRUE(keptKinds().isEmpty());

    // An error after a result empties the points and the image.
    wizard->setMachineRecognitionData(image(64, 48), {pointAt(1, 1, 0)}, "found", {});
    // An ASSERT, because the emptiness checked after the error proves something only if a point
    // was there before it.
    ASSERT_EQ(keptKinds().size(), 1);
    wizard->setMachineRecognitionError("Workpiece recognition is unavailable in this build.");
    EXPECT_TRUE(keptKinds().isEmpty());
    EXPECT_TRUE(wizard->machineRecognitionState().image().isNull());
    // The state does not take over the error's text as its message, and "found" from the earlier
    // result is gone too. The text reaches the user through the list view, as the list view tests
    // show.
    EXPECT_TRUE(wizard->machineRecognitionState().message().isEmpty());
}

// Both setters may be called from a foreign thread. They hand the work to the wizard's event loop,
// so a caller must not expect the state to have changed when the call returns.
TEST_F(RecognitionPointsWizard, AResultFromAWorkerThreadArrivesOnTheWizardsThread)
{
    std::thread worker([this] {
        wizard->setMachineRecognitionData(image(32, 32), {pointAt(1, 1, 0), pointAt(2, 2, 1)},
                                          "from the worker", {});
    });
    // The join blocks the wizard's own thread until the setter has returned. A setter that waited
    // for that thread to take the result would hang here for good.
    worker.join();
    // Posted, not yet stored: the wizard is touched only on its own thread.
    EXPECT_TRUE(keptKinds().isEmpty());
    // Pumping runs the event loop, which delivers the posted result; without it the two points
    // would not arrive.
    ASSERT_TRUE(testwait::pumpUntil("the result on the wizard's thread",
                                    [this] { return keptKinds().size() == 2; }));
    EXPECT_EQ(wizard->machineRecognitionState().message(), "from the worker");

    std::thread failing([this] { wizard->setMachineRecognitionError("failed"); });
    failing.join();
    // The error is still waiting in the queue, so the two points of the earlier result are
    // untouched until the loop runs again.
    EXPECT_EQ(keptKinds().size(), 2);
    ASSERT_TRUE(testwait::pumpUntil("the error on the wizard's thread",
                                    [this] { return keptKinds().isEmpty(); }));
}

// The end of a move counts only while a recognition move is under way. None was requested here, so
// neither a reached target (true) nor a failed one (false) may turn the page.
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
    // Both frames are needed: a null image in either place leaves the wizard without frames,
    // whatever the two Y values are.
    wizard->setMachineRecognitionFrames(image(8, 8), QImage(), -70, -100);
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    wizard->setMachineRecognitionFrames(QImage(), image(8, 8), -70, -100);
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    wizard->setMachineRecognitionFrames(image(8, 8), image(8, 8), -65, -95);
    EXPECT_TRUE(wizard->hasMachineRecognitionFrames());
    // The refused calls gave -70 and this one -65, so the value also shows which call was stored.
    EXPECT_EQ(wizard->machineRecognitionState().firstY(), -65);

    wizard->setMachineRecognitionData(image(8, 8), {pointAt(1, 1, 0)}, "found", {});
    // Read just before the clear, so the test depends on the step of one and not on how often the
    // counter has moved before.
    const int counter = wizard->machineRecognitionRequestCounter();
    wizard->clear();
    EXPECT_EQ(wizard->machineRecognitionRequestCounter(), counter + 1);
    // The clear has to drop the frames and the result together; both were set above, so neither
    // check passes by default.
    EXPECT_FALSE(wizard->hasMachineRecognitionFrames());
    EXPECT_TRUE(keptKinds().isEmpty());
}

} // namespace

namespace {

// Adds a real list view to the wizard, so one call to the wizard can be checked both in its state
// and in what the user would see.
class RecognitionPointsListView : public RecognitionPointsWizard
{
protected:
    void SetUp() override
    {
        // The base goes first, since the wizard it provides is needed when the view is attached
        // below.
        RecognitionPointsWizard::SetUp();
        view = std::make_unique<MachineRecognitionDialog>();
        view->show();
        // The wizard gets a plain pointer; the fixture stays the owner and decides when the view
        // goes.
        wizard->setMachineRecognitionListView(view.get());
    }
    void TearDown() override
    {
        // The view goes before the base takes the wizard down. The wizard has to bear an attached
        // view being destroyed first, which one of the tests below also does midway.
        view.reset();
        RecognitionPointsWizard::TearDown();
    }
    // Looks the buttons up anew at each call. A new result or an error changes them, so a list
    // fetched earlier must not be used after new data.
    QList<QRadioButton*> choices() const { return view->findChildren<QRadioButton*>(); }
    QString shownText() const { return view->findChild<QLabel*>("lblRecognitionMessage")->text(); }
    QPushButton* action() const
    {
        return view->findChild<QPushButton*>("btnMainRecognitionContinue");
    }
    std::unique_ptr<MachineRecognitionDialog> view;
};

TEST_F(RecognitionPointsListView, OneChoicePerKeptPointWithWhatIsKnownOfIt)
{
    EXPECT_FALSE(action()->isEnabled());
    MachineRecognitionPoint corner = pointAt(10, 10, 2);
    corner.description = "Protrusion / Workpiece 1 / Feature 2 / P4";
    corner.experimental = true;
    corner.source = "parent_top_rim";
    corner.note = "close to the fence";
    MachineRecognitionPoint centre = pointAt(20, 20, 9);
    centre.centreFromCorners = true;
    MachineRecognitionPoint unknownKind = pointAt(30, 30, 14);
    MachineRecognitionPoint dropped = pointAt(5, 5, 0);
    // Inside the picture and of a known kind, so touching the boundary is the one reason for this
    // point to be left out.
    dropped.touchesBoundary = true;
    wizard->setMachineRecognitionData(image(64, 48), {corner, dropped, centre, unknownKind},
                                      "Workpiece recognition completed.", {});

    const QList<QRadioButton*> buttons = choices();
    ASSERT_EQ(buttons.size(), 3);
    QStringList labels;
    for (QRadioButton* b : buttons)
        labels << b->text();
    // Sorted so that the comparison does not hang on the order in which the buttons are found as
    // children.
    labels.sort();
    // Numbers are given after the filtering: the centre was sent third but is P2, because the
    // dropped point takes no number. Kind 14 has no name, so its label ends after the dot and the
    // space.
    EXPECT_EQ(labels, (QStringList{"P1. Bottom-Left", "P2. X Axis", "P3. "}));
    QRadioButton* first = nullptr;
    for (QRadioButton* b : buttons) {
        EXPECT_EQ(b->height(), 28);
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        if (b->text().startsWith("P1"))
            first = b;
    }
    ASSERT_NE(first, nullptr);
    // One line each, in this order: the experimental flag, the sentence chosen for the source, and
    // the note as it was given. The description is not part of it and stands ahead of it in the
    // tool tip alone.
    const QString details = "Experimental result\nPoints are located on the surrounding top "
                            "rim.\nclose to the fence";
    EXPECT_EQ(first->statusTip(), details);
    EXPECT_EQ(first->toolTip(), "Protrusion / Workpiece 1 / Feature 2 / P4\n" + details);
    EXPECT_EQ(shownText(), "Workpiece recognition completed.");
    EXPECT_EQ(view->selectedIndex(), -1);

    // A radio button answers to clicks on its indicator and label, not on the empty rest of a wide
    // row, so the click goes 8 pixels from the left edge and not to the middle.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
    EXPECT_EQ(view->selectedIndex(), 0);
    EXPECT_TRUE(action()->isEnabled());
    // The details are added below the result's message, which stays in the first line.
    EXPECT_EQ(shownText(), "Workpiece recognition completed.\n" + details);

    // A point without properties shows the message alone.
    for (QRadioButton* b : buttons) {
        if (b->text().startsWith("P3"))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // The index counts the kept points from zero: the unknown kind was fourth in the list sent and
    // is 2 here. A caller must look it up in the kept points, not in the list sent.
    EXPECT_EQ(view->selectedIndex(), 2);
    EXPECT_EQ(shownText(), "Workpiece recognition completed.");
}

TEST_F(RecognitionPointsListView, AnErrorOrAnEmptyResultShowsNoPoints)
{
    wizard->setMachineRecognitionData(image(64, 48), {pointAt(1, 1, 0)}, "found", {});
    ASSERT_EQ(choices().size(), 1);
    // The error takes away the choices of the result before it, and its text appears in the view
    // even though the wizard's state keeps no message.
    wizard->setMachineRecognitionError("Workpiece recognition is unavailable in this build.");
    EXPECT_TRUE(choices().isEmpty());
    EXPECT_EQ(shownText(), "Workpiece recognition is unavailable in this build.");
    QStringList labels;
    for (QLabel* l : view->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("No recognition points"));
    EXPECT_FALSE(action()->isEnabled());
    EXPECT_EQ(view->selectedIndex(), -1);

    // A view gone before the next result is not touched.
    view.reset();
    // The wizard must notice that its view has been destroyed; using the old pointer would touch
    // freed memory. The result itself is still stored.
    wizard->setMachineRecognitionData(image(64, 48), {pointAt(1, 1, 0)}, "found", {});
    EXPECT_EQ(wizard->machineRecognitionState().points().size(), 1);
}

TEST_F(RecognitionPointsListView, WithoutAnImageAChoiceCannotGoOn)
{
    // Given to the view directly, because the wizard drops all points that come with a null image.
    // The view keeps the point, so a choice without a picture can be tried.
    view->setRecognitionData(QImage(), {pointAt(1, 1, 0)}, "no picture", {});
    ASSERT_EQ(choices().size(), 1);
    QRadioButton* only = choices().front();
    QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(8, only->height() / 2));
    EXPECT_EQ(view->selectedIndex(), 0);
    // A selection alone does not enable the button; a picture is needed as well.
    EXPECT_FALSE(action()->isEnabled());
}

TEST(RecognitionPointsPicture, TheSelectedPointStandsOut)
{
    QImage frame(240, 240, QImage::Format_RGB32);
    frame.fill(Qt::white);
    const QList<MachineRecognitionPoint> points = {[] {
                                                       MachineRecognitionPoint p;
                                                       p.pixelPosition = QPointF(60, 60);
                                                       return p;
                                                   }(),
                                                   [] {
                                                       MachineRecognitionPoint p;
                                                       p.pixelPosition = QPointF(160, 160);
                                                       return p;
                                                   }()};
    // The last argument is the selected index, counted from zero: 1 is the point at 160, 160. The
    // result has the size of the frame, so pixel positions can be read from it unchanged.
    const QImage picture = machineRecognitionPicture(frame, points, {}, 1);
    ASSERT_EQ(picture.size(), frame.size());
    // Somewhere on each ring: red on the selected, green on the other.
    auto ringHas = [&](QPointF centre, double radius, auto isColour) {
        // Looks one pixel to each side of the ring's rightmost spot, as smoothing and rounding can
        // shift it. For radius 3.5 around 60 the columns 62, 63 and 64 are tried.
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = picture.pixelColor(int(centre.x() + radius) + dx, int(centre.y()));
            if (isColour(c))
                return true;
        }
        return false;
    };
    // The limit on green keeps the white background out, which is also high in red; the limit on
    // red does the same for the green ring below.
    EXPECT_TRUE(ringHas(QPointF(160, 160), 5,
                        [](const QColor& c) { return c.red() > 180 && c.green() < 150; }));
    EXPECT_TRUE(ringHas(QPointF(60, 60), 3.5,
                        [](const QColor& c) { return c.green() > 150 && c.red() < 150; }));
    EXPECT_TRUE(machineRecognitionPicture(QImage(), points, {}, 0).isNull());
}

} // namespace
