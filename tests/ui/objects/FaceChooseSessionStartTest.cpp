// Which STEP-face choose session a choose session's start begins, and how
// a button counts the chosen faces.

#include "cad/step/selection/StepFaceChooseState.h"
#include "tests/ui/objects/OperationOf.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <memory>

namespace {

using Session = ChooseObjStepFaceSelectionSession;
using StepFaceSelection::StepFaceDisplayCountMode;
namespace Kind = StepFaceSelection::StepFaceChooseSessionKind;

using chooseops::operationOf;

// An executor-like button: inner, so it never makes a popup.
std::unique_ptr<ChooseObjBtnWgt> executor(Paths* path, StepFaceAutoSelectMode mode)
{
    // The button gets the operation as a raw pointer, so tests declare the operation first and it
    // outlives the button. A null path is allowed and gives a button without an operation.
    auto button = std::make_unique<ChooseObjBtnWgt>();
    button->setIsInDlg(true);
    button->setPathInfo(path);
    button->setStepFaceAutoSelectMode(mode);
    return button;
}

// Reads the state shared by all buttons, so it shows what the latest begin or end call left,
// whichever button made it.
int sessionKind()
{
    return StepFaceSelection::stepFaceChooseState().chooseSessionKind;
}

// The choose state and the project's current operation are global and outlive a test, so both are
// put back around each one.
class FaceChooseSessionStart : public ::testing::Test
{
protected:
    // Reset before the test as well as after it, so that a session left on by another suite in the
    // same program does not count.
    void SetUp() override { StepFaceSelection::resetStepFaceChooseStateForTest(); }
    void TearDown() override
    {
        StepFaceSelection::resetStepFaceChooseStateForTest();
        // The operation a test installs here is owned by a local of that test and is gone by now,
        // so the pointer must not stay behind.
        ProjectManager::getInstance().setCurPath(nullptr);
    }
};

TEST_F(FaceChooseSessionStart, OnlyChooseTypeOneLeavesAFaceSessionOn)
{
    const PathType kinds[] = {PathType::Pocket2D, PathType::Pocket3D, PathType::Drill3D,
                              PathType::Thread3D, PathType::Contour3D};
    const StepFaceAutoSelectMode modes[] = {AutoSelectNone, AutoSelectSimilar, AutoSelectHoles};
    // Runs 3 types x 5 kinds x 3 modes x 2 sources, 90 starts in all, and none of them may leave a
    // session on.
    for (int chooseType : {0, -1, 2})
        for (PathType kind : kinds)
            for (StepFaceAutoSelectMode mode : modes)
                for (Session::ChooseSource source :
                     {Session::FromSchemePage, Session::FromToolpathList}) {
                    SCOPED_TRACE(testing::Message()
                                 << "type " << chooseType << " kind " << int(kind) << " mode "
                                 << mode << " source " << source);
                    std::unique_ptr<Paths> path = operationOf(kind);
                    auto button = executor(path.get(), mode);
                    // All three card options are switched on, so the false values expected below
                    // show that a start without faces does not take them over.
                    button->setProperty("tovrinPocketSameBoundsCenterZ", true);
                    button->setProperty("tovrinPocketSameBoundsSize", true);
                    button->setProperty("tovrinSchemePocketFinishing", true);
                    // A running session first: the start must end it.
                    StepFaceSelection::beginSimilarityChoose(true);
                    Session::beginStepFaceSimilarityChooseSession(button.get(), chooseType, source);
                    EXPECT_FALSE(StepFaceSelection::isSimilarityChooseActive());
                    EXPECT_EQ(sessionKind(), Kind::None);
                    // The options are checked for the similarity mode only, the mode in which a
                    // start with faces does take them from the button.
                    if (mode == AutoSelectSimilar) {
                        const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
                        EXPECT_FALSE(config.pocketSameBoundsCenterZ);
                        EXPECT_FALSE(config.pocketSameBoundsSize);
                        EXPECT_FALSE(
                            StepFaceSelection::stepFaceChooseState().pocketFinishingChooseContext);
                    }
                }
}

TEST_F(FaceChooseSessionStart, AThreadExecutorChoosesWallsFromTheListHolesFromASchemePage)
{
    std::unique_ptr<Paths> thread = operationOf(PathType::Thread3D);
    auto button = executor(thread.get(), AutoSelectHoles);
    // The start copies this setting into the shared state, where it appears as
    // threadMatchSameDiameter.
    button->setSameDiameter(true);

    Session::beginStepFaceSimilarityChooseSession(button.get(), 1, Session::FromToolpathList);
    EXPECT_EQ(sessionKind(), Kind::ThreadWall);
    EXPECT_TRUE(StepFaceSelection::stepFaceChooseState().threadMatchSameDiameter);
    EXPECT_TRUE(StepFaceSelection::stepFaceChooseState().allowPlainFacePick);
    // The start leaves this mark on the button itself, and the count mode is worked out from it:
    // with the mark a 3D thread counts walls, without it holes.
    EXPECT_TRUE(button->property("tovrinCustomThreadWallChoose").toBool());
    EXPECT_EQ(Session::stepFaceDisplayCountMode(button.get(), nullptr),
              StepFaceDisplayCountMode::ThreadWalls);

    // The same button starts again with no end call in between, so this start has to replace the
    // wall session. A mark left standing would keep the button counting walls while holes are
    // chosen.
    Session::beginStepFaceSimilarityChooseSession(button.get(), 1, Session::FromSchemePage);
    EXPECT_EQ(sessionKind(), Kind::ThreadHole);
    // No logical holes from a scheme page, and the wall mark is cleared.
    EXPECT_FALSE(StepFaceSelection::stepFaceChooseState().allowPlainFacePick);
    EXPECT_FALSE(button->property("tovrinCustomThreadWallChoose").toBool());
    EXPECT_EQ(Session::stepFaceDisplayCountMode(button.get(), nullptr),
              StepFaceDisplayCountMode::HoleFeatures);
}

// With choose type 1 fixed, the session depends on the operation's kind, the button's mode and the
// source. A 3D drill without a mode, for example, starts a hole session from a scheme page and
// none from the list.
TEST_F(FaceChooseSessionStart, WhatAStartWithFacesBegins)
{
    struct Case
    {
        PathType kind;
        StepFaceAutoSelectMode mode;
        Session::ChooseSource source;
        int expectedKind;
    };
    const Case cases[] = {
        // A 3D contour picks whole solids from both sources.
        {PathType::Contour3D, AutoSelectNone, Session::FromToolpathList, Kind::None},
        {PathType::Contour3D, AutoSelectNone, Session::FromSchemePage, Kind::None},
        {PathType::Chamfer3D, AutoSelectNone, Session::FromToolpathList, Kind::None},
        // A 3D pocket without a mode still chooses by similarity.
        {PathType::Pocket3D, AutoSelectNone, Session::FromToolpathList, Kind::Similarity},
        {PathType::Pocket3D, AutoSelectNone, Session::FromSchemePage, Kind::Similarity},
        {PathType::Pocket2D, AutoSelectNone, Session::FromSchemePage, Kind::None},
        {PathType::Pocket2D, AutoSelectSimilar, Session::FromSchemePage, Kind::Similarity},
        // Holes: from a scheme page a hole choice, from the list only in mode 2.
        {PathType::Drill3D, AutoSelectNone, Session::FromSchemePage, Kind::ThreadHole},
        {PathType::Drill3D, AutoSelectNone, Session::FromToolpathList, Kind::None},
        {PathType::Drill3D, AutoSelectHoles, Session::FromToolpathList, Kind::ThreadHole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(c.kind) << " mode " << c.mode << " source " << c.source);
        std::unique_ptr<Paths> path = operationOf(c.kind);
        auto button = executor(path.get(), c.mode);
        // The state is not reset between the cases, so a start must also end what the case before
        // it left: the 2D pocket without a mode follows a similarity session and has to bring the
        // kind back to None.
        Session::beginStepFaceSimilarityChooseSession(button.get(), 1, c.source);
        EXPECT_EQ(sessionKind(), c.expectedKind);
        // Despite its name the query is true for hole sessions too; it is false only when no
        // session runs.
        EXPECT_EQ(StepFaceSelection::isSimilarityChooseActive(), c.expectedKind != Kind::None);
    }
}

TEST_F(FaceChooseSessionStart, WithoutAButtonTheProjectsOperationDecides)
{
    std::unique_ptr<Paths> drill = operationOf(PathType::Drill3D);
    // The start accepts any widget. One that is not a choose button carries no operation, so the
    // project's current one is used, and the drill gives a hole session just as it does through a
    // button.
    QWidget notAButton;
    ProjectManager::getInstance().setCurPath(drill.get());
    Session::beginStepFaceSimilarityChooseSession(&notAButton, 1, Session::FromSchemePage);
    EXPECT_EQ(sessionKind(), Kind::ThreadHole);
    ProjectManager::getInstance().setCurPath(nullptr);
    // With neither a button nor a current operation the start falls back to a similarity session
    // instead of starting none.
    Session::beginStepFaceSimilarityChooseSession(nullptr, 1, Session::FromSchemePage);
    EXPECT_EQ(sessionKind(), Kind::Similarity);
    Session::endStepFaceSimilarityChooseSession();
    EXPECT_EQ(sessionKind(), Kind::None);
}

TEST_F(FaceChooseSessionStart, APocketFinishingStartTakesTheCardsOptions)
{
    std::unique_ptr<Paths> pocket = operationOf(PathType::Pocket3D);
    auto button = executor(pocket.get(), AutoSelectSimilar);
    // The centre-Z option is left unset on purpose: it has to read as false while the size option
    // is true, which shows that each one comes from its own property.
    button->setProperty("tovrinPocketSameBoundsSize", true);
    button->setProperty("tovrinSchemePocketFinishing", true);
    Session::beginStepFaceSimilarityChooseSession(button.get(), 1, Session::FromToolpathList);
    EXPECT_EQ(sessionKind(), Kind::Similarity);
    EXPECT_FALSE(g_step_face_similarity_config().pocketSameBoundsCenterZ);
    EXPECT_TRUE(g_step_face_similarity_config().pocketSameBoundsSize);
    EXPECT_TRUE(StepFaceSelection::stepFaceChooseState().pocketFinishingChooseContext);
}

TEST_F(FaceChooseSessionStart, CountModes)
{
    std::unique_ptr<Paths> pocket = operationOf(PathType::Pocket3D);
    std::unique_ptr<Paths> thread = operationOf(PathType::Thread3D);
    std::unique_ptr<Paths> drill = operationOf(PathType::Drill3D);
    std::unique_ptr<Paths> plain = operationOf(PathType::Pocket2D);
    // Built directly and not through operationOf(), because setChooseType() below is called on the
    // concrete class. The type has to be set by hand then.
    auto contour = std::make_unique<Contour3DPath>();
    contour->setType(PathType::Contour3D);
    auto chamfer = std::make_unique<Chamfer3DPath>();
    chamfer->setType(PathType::Chamfer3D);

    // A mode-1 button counts pocket units whatever its operation.
    for (Paths* path : {pocket.get(), thread.get(), plain.get(), static_cast<Paths*>(nullptr)})
        EXPECT_EQ(
            Session::stepFaceDisplayCountMode(executor(path, AutoSelectSimilar).get(), nullptr),
            StepFaceDisplayCountMode::Pocket3DUnits);

    // Thread walls only with the wall mark, on a 3D thread.
    auto threadButton = executor(thread.get(), AutoSelectHoles);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(threadButton.get(), nullptr),
              StepFaceDisplayCountMode::HoleFeatures);
    // Set by hand here; in use it is the start of a thread session from the list that sets it.
    threadButton->setProperty("tovrinCustomThreadWallChoose", true);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(threadButton.get(), nullptr),
              StepFaceDisplayCountMode::ThreadWalls);
    auto drillButton = executor(drill.get(), AutoSelectHoles);
    // The mark alone is not enough: on a drill it is ignored and the button goes on counting
    // holes.
    drillButton->setProperty("tovrinCustomThreadWallChoose", true);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(drillButton.get(), nullptr),
              StepFaceDisplayCountMode::HoleFeatures);

    // Mode 0: the operation's own mode; the button's operation stands for
    // the one passed.
    auto none = executor(nullptr, AutoSelectNone);
    // The button has neither a mode nor an operation, so the 3D pocket passed as second argument
    // decides.
    EXPECT_EQ(Session::stepFaceDisplayCountMode(none.get(), pocket.get()),
              StepFaceDisplayCountMode::Pocket3DUnits);
    auto bound = executor(plain.get(), AutoSelectNone);
    // The button's own 2D pocket wins over the 3D pocket passed in, which would have given
    // Pocket3DUnits.
    EXPECT_EQ(Session::stepFaceDisplayCountMode(bound.get(), pocket.get()),
              StepFaceDisplayCountMode::Faces);
    // Asked with an operation and no button, the count falls back to plain faces when that
    // operation is null.
    EXPECT_EQ(Session::stepFaceDisplayCountMode(nullptr), StepFaceDisplayCountMode::Faces);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(drill.get()),
              StepFaceDisplayCountMode::HoleFeatures);
    // Without a button there is no wall mark to read, so a thread counts holes here.
    EXPECT_EQ(Session::stepFaceDisplayCountMode(thread.get()),
              StepFaceDisplayCountMode::HoleFeatures);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(contour.get()), StepFaceDisplayCountMode::Faces);
    // The answer follows the current choose type: the same contour counted plain faces one check
    // earlier.
    contour->setChooseType(1);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(contour.get()),
              StepFaceDisplayCountMode::ChooseTypeFaces);
    chamfer->setChooseType(1);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(chamfer.get()),
              StepFaceDisplayCountMode::ChooseTypeFaces);
    // Only type 1 gives ChooseTypeFaces; going on to type 2 takes the chamfer back to plain faces.
    chamfer->setChooseType(2);
    EXPECT_EQ(Session::stepFaceDisplayCountMode(chamfer.get()), StepFaceDisplayCountMode::Faces);
}

} // namespace
