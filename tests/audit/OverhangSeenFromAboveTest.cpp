// The overhang family's parts as a relief sees them from above, over its
// seeds: a plate shows around its caps (its top the lowest thing seen, in
// the strips the family names as its widest opening), and a mushroom's
// foot without a plate never shows, hidden under its cap. A relief's
// roughing that finds nothing to remove on such a part tells the two
// apart by this view.

#include "tests/audit/AuditFamilies.h"
#include "toolpath/heightmap/relief/ModelTopDepth.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

TEST(OverhangSeenFromAbove, ThePlateShowsAroundTheCapsAndAFootNever)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    bool sawPlate = false, sawMushroom = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const audit::FamilyPart part =
            audit::makeFamilyPart(audit::Family::Overhang, seed, folder.path().toStdString());
        float low = 1e9f;
        for (const glm::vec3& p : part.triangles)
            low = std::min(low, p.z);
        const std::optional<float> top = relieftop::lowestTop(part.triangles, 0.1f);
        ASSERT_TRUE(top.has_value()) << part.description;
        const float seen = *top - low;
        if (part.widestOpening > 0.0) {
            sawPlate = true;
            // The plate is 3 to 6 mm thick; a cap stands 5 mm or more
            // above it.
            EXPECT_GE(seen, 3.0f - 0.03f) << part.description;
            EXPECT_LE(seen, 6.0f + 0.03f) << part.description;
            EXPECT_LT(part.widestOpening, 30.0) << part.description;
        } else {
            sawMushroom = true;
            EXPECT_GT(seen, 4.0f) << part.description;
        }
    }
    EXPECT_TRUE(sawPlate);
    EXPECT_TRUE(sawMushroom);
}

} // namespace
