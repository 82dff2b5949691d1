// Copies of operations: the same identity, independent cutters, and the
// fields that a copy starts afresh.
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket3DPath.h"
#include "model/RotationV4DPath.h"
#include "model/VCarvePath.h"
#include "tests/model/AllOperations.h"

#include <gtest/gtest.h>

namespace {

// Checks what a copied operation shares with its source, what it duplicates and what it resets.
// Copy construction keeps the id and the parameters, clones the cutters and drops the results of
// generation, while assignment leaves the target's own path state alone. Copying through JSON is
// tried on each class in the table. The four-axis class adds a generated program, which a copy
// must not inherit. numberedTool() makes cutters that can be told apart by number.
Tool* numberedTool(int number)
{
    auto* tool = new Tool;
    tool->setToolName("T");
    tool->setToolNumber(number);
    return tool;
}

} // namespace

TEST(OperationCopy, CopiesOwnTheirCuttersAndStartAfresh)
{
    Pocket3DPath source;
    source.setType(PathType::Pocket3D);
    source.appendTool(numberedTool(3));
    source.setPathState(PathState::Success);
    source.setEstimatedProcessingTime(42);
    source.setPathAngle(90);
    source.setMapGcodeMeshesUuid({{0, {"{m}"}}});
    source.setGcodeString("G0");
    source.setRadialAllowanceList({0.5f});

    // Runs the same checks on both ways to copy, from a reference and from a pointer.
    for (const Pocket3DPath& copy : {Pocket3DPath(source), Pocket3DPath(&source)}) {
        EXPECT_EQ(copy.getId(), source.getId());
        EXPECT_EQ(copy.getGcodeString(), "G0");
        EXPECT_EQ(copy.getPathState(), PathState::None);
        // The 42 set above is not carried over: the copy reports 3120, and its angle is -1 in
        // place of 90.
        EXPECT_EQ(copy.getEstimatedProcessingTime(), 3120.0);
        EXPECT_EQ(copy.getPathAngle(), -1.0);
        EXPECT_TRUE(copy.getMapGcodeMeshesUuid().empty());
        ASSERT_EQ(copy.getTools().size(), 1);
        // The pointers must differ while the cutters compare equal. A shared pointer would let an
        // edit in one operation reach the other.
        EXPECT_NE(copy.getTools()[0], source.getTools()[0]);
        EXPECT_TRUE(*copy.getTools()[0] == *source.getTools()[0]);
    }

    Pocket3DPath copy(source);
    copy.getTools()[0]->setToolNumber(9);
    // This is a local copy of the list, so the change takes effect only once it is set back.
    QList<float> lists = copy.getRadialAllowanceList();
    lists[0] = 2.0f;
    copy.setRadialAllowanceList(lists);
    EXPECT_EQ(source.getTools()[0]->getToolNumber(), 3);
    EXPECT_EQ(source.getRadialAllowanceList()[0], 0.5f);
}

TEST(OperationCopy, AssignmentReplacesCuttersAndKeepsRuntimeFields)
{
    Pocket3DPath source;
    source.appendTool(numberedTool(1));
    source.appendTool(numberedTool(2));
    Pocket3DPath target;
    target.appendTool(numberedTool(7));
    target.setPathState(PathState::Failed);
    target = source;
    // Cutter 7 is gone and 1 and 2 have taken its place, so assignment replaces the list and does
    // not append to it.
    EXPECT_EQ(target.getToolNumberStr(), "[T1,2]");
    EXPECT_EQ(target.getPathState(), PathState::Failed);
    // Assigning to itself must keep the cutters; code that clears the target's list before copying
    // would lose them.
    target = target;
    EXPECT_EQ(target.getToolNumberStr(), "[T1,2]");
}

TEST(OperationCopy, EveryClassCopiesThroughItsVirtualJson)
{
    for (const OperationKind& kind : allOperationKinds()) {
        SCOPED_TRACE(kind.className);
        auto source = kind.make();
        source->appendTool(numberedTool(5));
        source->setPathName("op");
        const QJsonObject json = source->toJson();
        auto copy = kind.make();
        copy->fromJson(json);
        copy->fromJson(json); // reading twice must not leak the first cutters
        // Equality after the second read shows that reading sets the fields anew and does not add
        // to them.
        EXPECT_EQ(copy->toJson(), json);
    }
}

TEST(OperationCopy, ReturnedToListFlagAndChooseType)
{
    Contour3DPath contour;
    contour.isReturnedToList = true;
    contour.setChooseType(2);
    const Contour3DPath copy(contour);
    // The flag belongs to one object and is left behind by copy and assignment alike, while the
    // choose type goes along with both.
    EXPECT_FALSE(copy.isReturnedToList);
    EXPECT_EQ(copy.getChooseType(), 2);
    Contour3DPath target;
    target = contour;
    EXPECT_FALSE(target.isReturnedToList);
    EXPECT_EQ(target.getChooseType(), 2);

    Chamfer3DPath chamfer;
    chamfer.isReturnedToList = true;
    chamfer.ownedMeshes2 = {"{o}"};
    chamfer.setChooseType(1);
    const Chamfer3DPath chamferCopy(&chamfer);
    EXPECT_FALSE(chamferCopy.isReturnedToList);
    EXPECT_EQ(chamferCopy.ownedMeshes2, chamfer.ownedMeshes2);
    EXPECT_EQ(chamferCopy.getChooseType(), 1);
}

TEST(OperationCopy, FourAxisCopyMustBeGeneratedAgain)
{
    RotationV4DPath source;
    source.appendTool(numberedTool(1));
    // Turns the single cutter into a list of three, with "Finish" last. The first two must have
    // ids of their own.
    source.initializeStageTools();
    ASSERT_EQ(source.getTools().size(), 3);
    EXPECT_EQ(source.getTools()[2]->getToolName(), "Finish");
    EXPECT_EQ(source.getTools()[2]->getToolType(), 7);
    EXPECT_NE(source.getTools()[0]->getId(), source.getTools()[1]->getId());

    // The calculator is static and so shared by all objects of the class. It is removed again
    // after use, so that it does not reach other tests and the last calculation below finds none.
    RotationV4DPath::setCalculator([](RotationV4DPath&, std::string& program, QString&) {
        program = "G1 A90";
        return true;
    });
    EXPECT_EQ(source.calculate(), 0);
    RotationV4DPath::setCalculator(nullptr);
    source.setPathState(PathState::Success);
    EXPECT_EQ(source.program(), "G1 A90");

    // The copy starts without program text, cutter snapshot or success state, and taking it must
    // not disturb the source's program.
    const RotationV4DPath copy(source);
    EXPECT_TRUE(copy.getProgramText().empty());
    EXPECT_TRUE(copy.getToolsSnapshot().isEmpty());
    EXPECT_EQ(copy.getPathState(), PathState::None);
    EXPECT_EQ(source.program(), "G1 A90");

    // Changing a cutter after the calculation makes program() return nothing, although
    // getProgramText() still holds the old text. Code that needs a program matching the current
    // cutters must therefore ask program().
    source.getTools()[1]->setFeedrate(1200);
    EXPECT_TRUE(source.program().isEmpty());
    EXPECT_EQ(source.getProgramText(), "G1 A90");

    // A failed calculation also clears the old text, so an outdated program does not outlive the
    // error.
    EXPECT_EQ(source.calculate(), -1); // no four-axis engine installed
    EXPECT_FALSE(source.getErrorText().isEmpty());
    EXPECT_TRUE(source.getProgramText().empty());
}

TEST(OperationCopy, CarvingToolIsIndependent)
{
    VCarvePath source;
    source.carvingTool.setToolName("V60");
    // The carving tool is a member object, not an entry in the cutter list, so it is checked
    // separately: renaming the copy's to "V90" must leave "V60" in the source.
    VCarvePath copy(&source);
    copy.carvingTool.setToolName("V90");
    EXPECT_EQ(source.carvingTool.getToolName(), "V60");
}
