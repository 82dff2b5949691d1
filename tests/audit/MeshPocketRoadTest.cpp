// A 3D pocket on a part read from a mesh file (the audit's "meshsolid"
// family), by hand in the custom
// 3-axis project's window: the pocket's floor clicked in the view picks
// the whole mesh, which has no faces for a pocket to work on. Generate
// says so and what would serve, not that nothing was selected.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/RunCases.h"

#include <QTemporaryDir>

#include <string>

namespace {

class MeshPocketRoad : public auditroad::GuidedRoad,
                       public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(MeshPocketRoad, APickedMeshIsNamedAndTheFacesItLacks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(audit::Family::MeshSolid, GetParam(), folder.path().toStdString());
    ASSERT_FALSE(part.pocketFloors.empty()) << part.description;
    ASSERT_TRUE(startWithPart(QStringLiteral("Custom 3-Axis Machining"),
                              QString::fromStdString(part.file), true));
    ASSERT_TRUE(fitCustomStockToThePart());
    const glm::vec3 placed = partBounds().min;
    for (const glm::vec3& floor : part.pocketFloors)
        facePoints.push_back(floor + placed);

    const std::size_t before = script.boxes.size();
    ASSERT_FALSE(customOperation(QStringLiteral("3D Pocket"), QStringLiteral("Flat End 3.175 mm")))
        << part.description;
    ASSERT_GT(script.boxes.size(), before);
    for (std::size_t i = before; i < script.boxes.size(); ++i)
        EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("No 3D surfaces"))) << boxTexts();
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QLatin1String("a mesh model (STL or OBJ) has no faces")))
        << boxTexts();
    EXPECT_TRUE(said.contains(QLatin1String("3D Relief"))) << boxTexts();
    EXPECT_EQ(auditroad::generatedOperations(), 0);
}

// The plates, stepped parts and bridges in each mesh style but the inch
// one (seed 9: a plate with a second shell beside it, where the finding
// was seen).
// CI takes a plate, a stepped part and a bridge in three of the styles
// (binary, OBJ, and the second shell where the finding was seen);
// scripts/audit every other style.
INSTANTIATE_TEST_SUITE_P(MeshSolids, MeshPocketRoad,
                         ::testing::ValuesIn(audit::runCases<std::uint32_t>(
                             {2u, 7u, 9u}, {0u, 1u, 3u, 4u, 5u, 6u, 8u, 10u})),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
