// A four-axis job's part against its bar, as a block's models against their
// block: a part that reaches past the bar's surface or its ends is named
// before any toolpath, with how far, and the user decides; a part inside
// the bar asks nothing.
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Drill3DPath.h"
#include "ui/design/ModelStockFit.h"

#include <QMessageBox>
#include <QStringList>

namespace {

TEST(BarFitsPart, TheTextSaysHowFarPastTheBar)
{
    const glm::AABB bar(glm::vec3(0, -12.37f, -12.37f), glm::vec3(100, 12.37f, 12.37f));
    const glm::AABB inside(glm::vec3(15, -10, -10), glm::vec3(85, 10, 10));
    const glm::AABB longer(glm::vec3(-2, -10, -10), glm::vec3(85, 10, 10));
    struct Case
    {
        double reach;
        glm::AABB models;
        QStringList parts; // empty: it fits
    };
    const Case cases[] = {
        {17.0, inside, {}},
        {17.505, inside, {}},
        {18.0, inside, {"0.500 mm beyond the bar's surface"}},
        {18.0, longer, {"0.500 mm beyond the bar's surface", "2.000 mm beyond its ends"}},
        {12.0, longer, {"2.000 mm beyond its ends"}},
        {-1.0, inside, {}}, // nothing measured
        {18.0, glm::AABB(), {}},
    };
    for (const Case& c : cases) {
        const QString text = ModelStockFit::outsideBarText(c.reach, 17.5, c.models, bar);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text.isEmpty(), c.parts.isEmpty());
        for (const QString& part : c.parts)
            EXPECT_TRUE(text.contains(part));
        if (!c.parts.isEmpty()) {
            EXPECT_TRUE(text.startsWith("The model does not fit its stock"));
        }
    }
}

using BarFitsPartOnThePage = machiningpage::MachiningPageTest;

// A STEP part about the bar's axis whose farthest corner stands `reach`
// from it, its one face chosen.
Mesh* turnedFace(Scene* scene, const glm::AABB& bar, float reach)
{
    const glm::vec3 c = bar.getCenter();
    auto* geometry = new Geometry();
    for (const glm::vec3& p :
         {glm::vec3(c.x - 10, c.y, c.z + reach), glm::vec3(c.x + 10, c.y, c.z + reach),
          glm::vec3(c.x, c.y + reach * 0.6f, c.z - reach * 0.8f)}) {
        geometry->indices.data.push_back(static_cast<uint32_t>(geometry->position.data.size()));
        geometry->position.data.push_back(p);
        geometry->face_id.data.push_back(3.0f);
    }
    geometry->face_id.enabled = true;
    auto* mesh =
        new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), MeshType::StepModel);
    mesh->kind = MeshType::StepModel;
    mesh->selectedFaces = {3};
    scene->addToCoordinate(mesh);
    mesh->updateBoundingBox();
    return mesh;
}

// The default 35 mm round bar under a 36 mm part: asked, with how far it
// stands out; no (or a closed box) makes nothing, yes generates it as it
// lies. A 34 mm part in the same bar asks nothing.
TEST_F(BarFitsPartOnThePage, APartLargerThanItsBarIsAskedBeforeAnyToolpath)
{
    project().b4DType = true;
    StockInfo& stock = project().stStockInfo;
    stock.StockShape = RoundBar;
    stock.length = 100.0;
    stock.width = stock.height = stock.diameter = 35.0;
    const glm::AABB bar = facade->getStockAABBInCoord();
    ASSERT_FALSE(bar.isEmpty());
    Mesh* wide = turnedFace(scene(), bar, 18.0f);
    Mesh* slim = turnedFace(scene(), bar, 17.0f);
    struct Case
    {
        Mesh* model;
        int answer; // -1: none asked
        bool generated;
    };
    for (const Case& c : {Case{wide, 0, false}, Case{wide, QMessageBox::No, false},
                          Case{wide, QMessageBox::Yes, true}, Case{slim, -1, true}}) {
        SCOPED_TRACE(c.answer);
        boxes->boxes.clear();
        if (c.answer >= 0)
            boxes->answer(c.answer);
        work->paths->runs = 0;
        Drill3DPath drill;
        drill.setType(PathType::Drill3D);
        drill.appendTool(bridgetest::cutter(3.0, 1.0, 5));
        drill.setSelectedMeshesUuid({c.model->uuid});
        page->sltApplyPath(&drill);
        EXPECT_EQ(work->paths->runs, c.generated ? 1 : 0);
        if (c.answer < 0) {
            EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('\n').toStdString();
            continue;
        }
        ASSERT_FALSE(shownTexts().isEmpty());
        const QString asked = shownTexts().front();
        EXPECT_TRUE(asked.contains("0.500 mm beyond the bar's surface")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("set-up panel")) << asked.toStdString();
        if (!c.generated) {
            EXPECT_EQ(drill.getPathState(), PathState::Failed);
        }
    }
}

} // namespace
