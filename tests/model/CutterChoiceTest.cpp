// When an operation has a cutter to machine with: a card's "None" leaves a
// default cutter without a name, which counts as none.
#include "model/CutterChoice.h"
#include "tests/model/AllOperations.h"

#include <gtest/gtest.h>

namespace {

// Checks when a tool counts as a chosen cutter and which operation classes need one. A name is
// what turns the default tool into a choice here. Each class is then taken from an empty list,
// through an unnamed cutter, to a named one.
Tool* named(const char* name)
{
    auto* tool = new Tool();
    tool->setToolName(name);
    return tool;
}

TEST(NoToolNoProgram, ACutterCountsOnceSomeoneChoseIt)
{
    EXPECT_FALSE(isChosenCutter(nullptr));
    const Tool none;
    EXPECT_FALSE(isChosenCutter(&none));
    EXPECT_FALSE(none.getId().isEmpty()) << "a fresh id alone is no choice";
    const std::unique_ptr<Tool> flat(named("Flat End 3.175 mm"));
    EXPECT_TRUE(isChosenCutter(flat.get()));

    for (const OperationKind& kind : allOperationKinds()) {
        SCOPED_TRACE(kind.className);
        // These three classes do not cut with a cutter from their list, so they lack none in any
        // of the states below. A new class of that sort in the table has to be added here.
        const bool exempt = kind.className == "LaserImagePath" ||
                            kind.className == "LaserVectorPath" ||
                            kind.className == "RotationV4DPath";
        std::unique_ptr<Paths> path = kind.make();
        EXPECT_EQ(cutsWithListedCutter(*path), !exempt);
        EXPECT_EQ(lacksCutter(*path), !exempt) << "an empty list";
        path->appendTool(new Tool());
        EXPECT_EQ(lacksCutter(*path), !exempt) << "a \"None\" entry";
        // The unnamed tool stays in the list ahead of this one, so a single named cutter anywhere
        // in it is enough.
        path->appendTool(named("Ball Nose 3.175 mm"));
        EXPECT_FALSE(lacksCutter(*path)) << "one chosen cutter among them";
    }
}

} // namespace
