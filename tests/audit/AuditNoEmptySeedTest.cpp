// A seed's road ends with audited programs or with a refusal its family
// names for that part: a polite stop the family does not expect, a road
// that went through and left nothing to audit, and a part that must be
// refused and was machined are each a finding. The generators name their
// expected refusals: a part deeper than every shipped flute, a flat-topped
// prism flush with its fitted stock on the relief road, a mesh drawn in
// inches.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/SeedVerdict.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

#include <string>
#include <vector>

namespace {

// The relief's stop for a part flush with the stock's top, and the one
// for a cutter too wide to reach where the part lies deeper.
const char* const kFlush = "No roughing toolpath was made: the cutter fits the model's outline, "
                           "but the model lies nowhere deeper under the stock's top ...";
const char* const kTooWide = "No roughing toolpath was made: the model lies deeper under the "
                             "stock's top than the roughing's allowance, but only where the "
                             "cutter is too wide to reach down ...";

const std::vector<audit::ExpectedStop> kStops = {
    {"", "Add a cutter that reaches the depth", "deeper than every shipped flute"},
    {"relief", "the model lies nowhere deeper under the stock's top",
     "flush with the fitted stock's top"},
};

TEST(AuditNoEmptySeed, OnlyARefusalTheFamilyNamesEndsARoadWithoutAProgram)
{
    const std::string roughing =
        "Toolpath generation failed at item 1/4 (3D Relief). No roughing toolpath was made: the "
        "cutter fits the model's outline, but the model lies nowhere deeper under the stock's top "
        "...";
    const struct
    {
        const char* name;
        audit::SeedRun run;
        const char* road;
        bool smallHoleNamed;
        audit::Verdict verdict;
    } cases[] = {
        {"programs audited", {false, "", 3, false}, "relief", false, audit::Verdict::Audited},
        {"went through, nothing to audit",
         {false, "", 0, false},
         "relief",
         false,
         audit::Verdict::Empty},
        {"expected stop on its road",
         {true, roughing, 0, false},
         "relief",
         false,
         audit::Verdict::Expected},
        {"the same stop on another road",
         {true, roughing, 0, false},
         "model3d",
         false,
         audit::Verdict::Stopped},
        {"expected on any road",
         {true, "... Add a cutter that reaches the depth.", 0, false},
         "custom3d",
         false,
         audit::Verdict::Expected},
        {"a polite stop nobody expects",
         {true, "At least one tool is required before proceeding.", 0, false},
         "relief",
         false,
         audit::Verdict::Stopped},
        {"a stop partway, unexpected",
         {true, "the road stopped", 2, false},
         "model3d",
         false,
         audit::Verdict::Stopped},
        {"the small hole's cutter named",
         {true, "The smallest small hole ...", 0, false},
         "model3d",
         true,
         audit::Verdict::Expected},
        {"a part to refuse went through",
         {false, "", 2, true},
         "relief",
         false,
         audit::Verdict::Through},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audit::seedVerdict(c.run, kStops, c.road, c.smallHoleNamed), c.verdict) << c.name;
}

// The generators name their refusals where their part meets one: over the
// gear family's seeds, a prism with no bore taller than the default stock
// is named flush with its stock (seed 21 is such a gear), whose roughing
// the relief road leaves out, and expects no roughing refusal; a plate
// deeper than the longest shipped flute expects the cutter's.
TEST(AuditNoEmptySeed, TheFamiliesNameTheRefusalsTheirPartsMeet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string where = folder.path().toStdString();
    bool sawFlush = false, sawDeep = false;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        const audit::FamilyPart gear = audit::makeFamilyPart(audit::Family::Gear, seed, where);
        const bool flush = gear.boreRadius == 0.0 && gear.height > 10.0;
        sawFlush = sawFlush || flush;
        EXPECT_EQ(gear.flushWithStock, flush) << gear.description;
        EXPECT_EQ(audit::expectedStop(gear.expectedStops, "relief", kFlush), nullptr)
            << gear.description;
        EXPECT_EQ(audit::expectedStop(gear.expectedStops, "model3d", kFlush), nullptr)
            << gear.description;
        // A flush part's stop names the flush top, never a cutter too wide.
        EXPECT_EQ(audit::expectedStop(gear.expectedStops, "relief", kTooWide), nullptr)
            << gear.description;
        const audit::FamilyPart plate = audit::makeFamilyPart(audit::Family::Plate, seed, where);
        const bool deep = plate.height > audit::kLongestShippedFlute;
        sawDeep = sawDeep || deep;
        EXPECT_EQ(audit::expectedStop(plate.expectedStops, "model3d",
                                      "Add a cutter that reaches the depth.") != nullptr,
                  deep)
            << plate.description;
    }
    EXPECT_TRUE(sawFlush);
    EXPECT_TRUE(sawDeep);
    // The deep family's parts all stand past the shipped flutes, and the
    // stop that asks for a longer cutter is not theirs: their user added
    // one. Its parts differ seed by seed.
    std::set<std::string> deepParts;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const audit::FamilyPart part = audit::makeFamilyPart(audit::Family::Deep, seed, where);
        deepParts.insert(part.description);
        EXPECT_GT(part.height, audit::kLongestShippedFlute + 1.0) << part.description;
        EXPECT_EQ(audit::expectedStop(part.expectedStops, "model3d",
                                      "Add a cutter that reaches the depth."),
                  nullptr)
            << part.description;
        EXPECT_FALSE(part.meshFile.empty()) << part.description;
    }
    EXPECT_EQ(deepParts.size(), 6u);
    const audit::FamilyPart gear21 = audit::makeFamilyPart(audit::Family::Gear, 21, where);
    EXPECT_TRUE(gear21.flushWithStock) << gear21.description;
}

} // namespace
