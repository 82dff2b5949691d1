// The guided three-axis roads count on each operation's card the parts the
// user picked: by hand in the program's window from a fresh data folder,
// one feature block (a ledge, two bosses, a pocket with an island, a slot
// and through holes), shallow enough for the shipped cutters, walked from
// its set-up page to its toolpaths. Its roughing and finishing cards said
// "7 Objects" and more (the regions the roughing found on the block) where
// the page's card said "1 Object".

#include "tests/app/window/FeatureBlock.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/RunCases.h"

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using Road = std::pair<const char*, std::uint32_t>;

class WizardBackStepsCounts : public auditroad::GuidedRoad,
                              public ::testing::WithParamInterface<Road>
{
};

TEST_P(WizardBackStepsCounts, EveryCardCountsTheOnePartPicked)
{
    const auto [mode, seed] = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    featureblock::Block block = featureblock::blockOf(seed);
    block.body = 8.0;
    block.height = 9.4;
    block.ledgeTop = 4.0;
    block.pocketDepth = 3.0;
    const std::string file = folder.path().toStdString() + "/block.step";
    ASSERT_TRUE(featureblock::writeBlock(block, file));
    const std::string where = std::string(mode) + ", seed " + std::to_string(seed);
    ASSERT_TRUE(startWithPart(QString::fromUtf8(mode), QString::fromStdString(file), true))
        << where;
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();
    int counted = 0;
    for (const Paths* operation : auditroad::operations()) {
        // The contours cut round the block's holes count the holes' lines.
        const bool machinesThePart = operation->getType() == PathType::Pocket3D ||
                                     operation->getType() == PathType::Relief3D;
        if (!machinesThePart)
            continue;
        ++counted;
        EXPECT_EQ(operation->getSelectObjCount(), 1)
            << where << ": " << operation->getPathName().toStdString();
    }
    EXPECT_GT(counted, 0) << where;
}

INSTANTIATE_TEST_SUITE_P(Blocks, WizardBackStepsCounts,
                         ::testing::ValuesIn(audit::runCases<Road>(
                             {{"3D Model Machining", 0}, {"3-Axis Relief Carving", 0}},
                             // In a run of scripts/audit.
                             {{"3D Model Machining", 1}, {"3D Model Machining", 2}})),
                         [](const testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.first[0] == '3' &&
                                                        info.param.first[1] == 'D'
                                                    ? "Model"
                                                    : "Relief") +
                                    std::to_string(info.param.second);
                         });

} // namespace
