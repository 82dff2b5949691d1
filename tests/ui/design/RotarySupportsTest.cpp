// Rotary supports of a four-axis relief: their sizes from the stock and the
// chosen objects' section (or as stored), their places on the rotary axis
// beside the chosen objects' ends, their rebuilding, and their listing by
// kind for the relief strategy.
#include "tests/ui/design/DesignPageFixture.h"

#include "ui/design/RotarySupportSizes.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QSignalSpy>

namespace designpage {
namespace {

TEST(RotarySupportsSizing, DefaultsOnlyWhenASizeIsUnset)
{
    const struct
    {
        const char* name;
        StockShapeType shape;
        int metalDuty;
        double stored[3]; // D1, D2, length
        double sectionY, sectionZ;
        double d1, d2, length;
        bool defaulted;
    } cases[] = {
        {"round bar, plastic", RoundBar, 0, {0, 0, 0}, 20, 12, 40, 12, 5, true},
        {"round bar, metal, thin part", RoundBar, 2, {0, 0, 0}, 2, 2, 40, 3, 5, true},
        {"plastic, thin part", RoundBar, 0, {0, 0, 0}, 2, 2, 40, 8, 5, true},
        {"cuboid", Square, 0, {0, 0, 0}, 20, 12, 25, 12, 5, true},
        {"one size unset", RoundBar, 0, {10, 6, 0.00009}, 20, 12, 40, 12, 5, true},
        {"stored", RoundBar, 0, {10, 6, 4}, 20, 12, 10, 6, 4, false},
    };
    for (const auto& c : cases) {
        SchemeInfo4DRelief relief;
        relief.dDiameter1 = c.stored[0];
        relief.dDiameter2 = c.stored[1];
        relief.dLength = c.stored[2];
        StockInfo stock;
        stock.StockShape = c.shape;
        stock.diameter = 40;
        stock.length = 100;
        stock.width = 30;
        stock.height = 25;
        stock.material.metalDuty = c.metalDuty;
        const RotarySupportSizes sizes =
            resolveRotarySupportSizes(relief, stock, c.sectionY, c.sectionZ);
        EXPECT_DOUBLE_EQ(sizes.diameter1, c.d1) << c.name;
        EXPECT_DOUBLE_EQ(sizes.diameter2, c.d2) << c.name;
        EXPECT_DOUBLE_EQ(sizes.length, c.length) << c.name;
        EXPECT_EQ(sizes.defaulted, c.defaulted) << c.name;
    }
}

class RotarySupports : public DesignPageTest
{
protected:
    void SetUp() override
    {
        DesignPageTest::SetUp();
        project().emSchemeType = SchemeType::Relief4D;
        project().b4DType = true;
        project().stStockInfo.StockShape = RoundBar;
        project().stStockInfo.diameter = 40;
        project().stStockInfo.material.metalDuty = 0;
        // A part 60 long from X 0 to 60, 20 wide and 12 high about the axis.
        part = box(1, {0, -10, -6}, {60, 10, 6});
        entry(1, 3, {part}, "Part");
        SchemeInfo4DRelief& relief = project().SchemeInfo4DRelief;
        relief = SchemeInfo4DRelief();
        relief.lstSelectMashID = {part->uuid};
    }

    QList<Graphics*> supports() const
    {
        QList<Graphics*> found;
        for (Graphics* model : project().lst3DModels)
            if (model->getType() == GraphicsType(4))
                found.append(model);
        return found;
    }

    Mesh* supportMesh(const Graphics* support)
    {
        const std::vector<std::string> ids = support->getMeshesUuidList();
        return ids.empty() ? nullptr
                           : scene()->getMeshById(facade->get4DReliefSupportMeshId(ids[0]));
    }

    Mesh* part = nullptr;
};

TEST_F(RotarySupports, ConesSitOnTheAxisAtBothEndsOfTheChosenObjects)
{
    auto* reliefPage = new Relief4DSchemeWgt();
    page->addSchemeWidget(new QWidget(), false);
    page->addSchemeWidget(reliefPage, true);
    int objectsChanged = 0;
    boost::signals2::scoped_connection heard =
        Sigs::get()->sigProjectObjectsChanged.connect([&] { ++objectsChanged; });

    // The page's switch asks for the rebuild; the page's chosen objects
    // are empty, so the project's stored choice counts.
    emit reliefPage->sigUpdateSupport();

    const SchemeInfo4DRelief& relief = project().SchemeInfo4DRelief;
    EXPECT_DOUBLE_EQ(relief.dDiameter1, 40.0);
    EXPECT_DOUBLE_EQ(relief.dDiameter2, 12.0);
    EXPECT_DOUBLE_EQ(relief.dLength, 5.0);
    EXPECT_DOUBLE_EQ(reliefPage->findChild<UnitDoubleSpinBox*>("dspbDiameter1")->getValue(), 40.0)
        << "the page shows the sizes it was refreshed with";
    EXPECT_GE(objectsChanged, 1);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    const QList<Graphics*> made = supports();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->getName(), "Chuck Support");
    EXPECT_EQ(made[1]->getName(), "Tailstock Support");
    const struct
    {
        float centreX;
        float wideX; // the end with D1 (40) lies towards this X
    } expected[] = {{-2.5f, -5.0f}, {62.5f, 65.0f}};
    for (int i = 0; i < 2; ++i) {
        Mesh* cone = supportMesh(made[i]);
        ASSERT_TRUE(cone) << i;
        const glm::AABB bounds = cone->getWorldBounds();
        const glm::vec3 centre = bounds.getCenter();
        EXPECT_NEAR(centre.x, expected[i].centreX, 1e-3) << i;
        EXPECT_NEAR(centre.y, 0.0f, 1e-3) << i;
        EXPECT_NEAR(centre.z, 0.0f, 1e-3) << i;
        EXPECT_NEAR(bounds.max.x - bounds.min.x, 5.0f, 1e-3) << i;
        EXPECT_NEAR(bounds.max.y - bounds.min.y, 40.0f, 0.1f) << i;
    }

    // Renamed supports are still listed, by their kind, in list order.
    made[0]->setName("renamed");
    const std::vector<std::string> listed = page->get4DReliefSupportMeshes();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], supportMesh(made[0])->uuid);
    EXPECT_EQ(listed[1], supportMesh(made[1])->uuid);
}

TEST_F(RotarySupports, RebuildingReplacesAndSwitchingOffRemoves)
{
    SchemeInfo4DRelief& relief = project().SchemeInfo4DRelief;
    relief.dDiameter1 = 10;
    relief.dDiameter2 = 6;
    relief.dLength = 4;
    relief.bEnableTailstock = false;
    page->__generateSupport();
    page->__generateSupport();
    ASSERT_EQ(supports().size(), 1);
    const std::string firstCone = supportMesh(supports()[0])->uuid;
    EXPECT_DOUBLE_EQ(relief.dDiameter1, 10.0);
    EXPECT_NEAR(supportMesh(supports()[0])->getWorldBounds().getCenter().x, -2.0f, 1e-3);

    // Without automatic supports the old ones go and none come.
    relief.bAutoTab = false;
    page->__generateSupport();
    EXPECT_TRUE(supports().isEmpty());
    EXPECT_FALSE(scene()->getMeshById(firstCone));
    ASSERT_EQ(project().lst3DModels.size(), 1);
    EXPECT_EQ(project().lst3DModels[0]->getName(), "Part");

    // Outside the four-axis relief mode nothing is built or removed; a
    // chosen object that does not resolve builds nothing.
    relief.bAutoTab = true;
    page->__generateSupport();
    ASSERT_EQ(supports().size(), 1);
    project().emSchemeType = SchemeType::Custom4D;
    page->__generateSupport();
    EXPECT_EQ(supports().size(), 1);
    project().emSchemeType = SchemeType::Relief4D;
    relief.lstSelectMashID = {"no such mesh"};
    page->__generateSupport();
    EXPECT_TRUE(supports().isEmpty());
}

} // namespace
} // namespace designpage
