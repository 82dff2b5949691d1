// The stock changed on a guided project's set-up page, by hand in the
// program's window ("3D Model Machining", a STEP plate): the plate keeps
// its place on the stock, and the size entry gives way to "other" once the
// stock is no longer its size.
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/PlateRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Application.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <string>

namespace {

using testwait::pumpUntil;

glm::AABB boundsOf(Mesh* mesh)
{
    mesh->updateBoundingBox();
    return mesh->getWorldBounds();
}

class StockChangeRoad : public plateroad::SeededWindow
{
protected:
    // A guided project of the mode `title` with the plate added through
    // the menu.
    void plateProject(const QString& title = QStringLiteral("3D Model Machining"))
    {
        ASSERT_TRUE(showProgramWindow(1280, 1000));
        ASSERT_TRUE(plateroad::plateProject(*window, script, files.path(), title, design, plate));
        panel = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
        ASSERT_NE(panel, nullptr);
    }
    ::testing::AssertionResult typeStock(double l, double w, double h)
    {
        const auto text = [](double v) { return QString::number(v); };
        if (!byhand::type(panel, QStringLiteral("dspbLength"), text(l)) ||
            !byhand::type(panel, QStringLiteral("dspbWidth"), text(w)) ||
            !byhand::type(panel, QStringLiteral("dspbHeight"), text(h)))
            return ::testing::AssertionFailure() << "a size cannot be typed";
        const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        return pumpUntil("the stock typed", [&] {
            return stock.length == l && stock.width == w && stock.height == h;
        });
    }
    // The stock 100 x 100 x 10 with the plate centred on it, grown from the
    // stock's corner to 200 x 150 x 20 and back: the plate stays centred at
    // the same depth below the top.
    void growAndShrink();
    QComboBox* box(const char* name) const
    {
        return panel->findChild<QComboBox*>(QLatin1String(name));
    }

    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
    QWidget* panel = nullptr;
};

using StockChangeKeepsModel = StockChangeRoad;
using HeaderStockName = StockChangeRoad;

} // namespace

TEST_F(StockChangeKeepsModel, ThePlateStaysCentredAsTheStockGrows)
{
    ASSERT_NO_FATAL_FAILURE(plateProject());
    ASSERT_NO_FATAL_FAILURE(growAndShrink());
}

TEST_F(StockChangeKeepsModel, ThePlateStaysCentredInReliefCarvingToo)
{
    ASSERT_NO_FATAL_FAILURE(plateProject(QStringLiteral("3-Axis Relief Carving")));
    ASSERT_NO_FATAL_FAILURE(growAndShrink());
}

void StockChangeRoad::growAndShrink()
{
    ASSERT_TRUE(typeStock(100, 100, 10));
    const glm::AABB before = WorkspaceServices::get().gridBox();
    const glm::AABB placed = boundsOf(plate);
    ASSERT_NEAR(placed.getCenter().x, before.getCenter().x, 1e-3f) << "set up centred";
    ASSERT_NEAR(placed.getCenter().y, before.getCenter().y, 1e-3f);

    // Grown from the stock's corner, 200 x 150 x 20, then back.
    for (const glm::vec3 size : {glm::vec3(200, 150, 20), glm::vec3(100, 100, 10)}) {
        ASSERT_TRUE(typeStock(size.x, size.y, size.z));
        const glm::AABB stock = WorkspaceServices::get().gridBox();
        ASSERT_NEAR(stock.getDiagonal().x, size.x, 1e-3f);
        const glm::AABB now = boundsOf(plate);
        EXPECT_NEAR(now.getCenter().x, stock.getCenter().x, 1e-3f) << size.x;
        EXPECT_NEAR(now.getCenter().y, stock.getCenter().y, 1e-3f) << size.x;
        EXPECT_NEAR(stock.max.z - now.max.z, before.max.z - placed.max.z, 1e-3f)
            << "the same depth below the stock's top";
    }
}

TEST_F(HeaderStockName, AResizedStockIsNoLongerTheSizeEntryItCameFrom)
{
    ASSERT_NO_FATAL_FAILURE(plateProject());
    ASSERT_TRUE(roadsteps::chooseOnBox(box("cmbMaterial"), QStringLiteral("Metal")));
    ASSERT_TRUE(roadsteps::chooseOnBox(box("cmbMaterial_2"), QStringLiteral("Aluminium 6061")));
    ASSERT_TRUE(roadsteps::chooseOnBox(box("cmbMaterial_3"), QStringLiteral("100 x 100 x 10 mm")));
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    EXPECT_EQ(stock.materialspec.materialName, "100 x 100 x 10 mm");
    EXPECT_DOUBLE_EQ(stock.height, 10.0);

    // The same size typed again keeps the entry; another gives "other".
    ASSERT_TRUE(typeStock(100, 100, 10));
    EXPECT_EQ(box("cmbMaterial_3")->currentText(), "100 x 100 x 10 mm");
    ASSERT_TRUE(typeStock(200, 150, 20));
    EXPECT_EQ(box("cmbMaterial_3")->currentText(), "other");
    EXPECT_EQ(stock.materialspec.materialName, "other");
    EXPECT_EQ(box("cmbMaterial_2")->currentText(), "Aluminium 6061") << "the material stays";
    byhand::saveGrab(window, QStringLiteral("stock-resized"));
}

namespace {

// The X and Y the status line's "Position X: .. Y: .." reads.
glm::vec2 readPosition(const QLabel& label)
{
    const QRegularExpressionMatch read =
        QRegularExpression(QStringLiteral("X: (-?[0-9.]+) Y: (-?[0-9.]+)")).match(label.text());
    return read.hasMatch() ? glm::vec2(read.captured(1).toFloat(), read.captured(2).toFloat())
                           : glm::vec2(NAN);
}

// Where the work system's origin stands in the world.
glm::vec3 workOrigin(Scene& scene)
{
    const Mesh* system = scene.getCoordinateById(scene.currentCoordinateId);
    return system ? glm::vec3(system->worldMatrix[3]) : glm::vec3(NAN);
}

} // namespace

// The plate picked, the stock grown from its corner: the status line's
// position follows the plate in the work system as it now stands.
TEST_F(StockChangeKeepsModel, ThePositionReadoutFollowsTheStock)
{
    ASSERT_NO_FATAL_FAILURE(plateProject());
    ASSERT_TRUE(typeStock(100, 100, 10));
    // A click on the middle of the plate's top picks it (with its model).
    const glm::AABB top = boundsOf(plate);
    ASSERT_TRUE(byhand::clickView(*design.view,
                                  glm::vec3(top.getCenter().x, top.getCenter().y, top.max.z)));
    ASSERT_TRUE(
        pumpUntil("the plate picked", [&] { return !design.scene->selectedMeshes.empty(); }));
    auto* readout = qobject_cast<QLabel*>(roadsteps::shownNamed(design.page, "lblGraphPos"));
    ASSERT_NE(readout, nullptr);
    const glm::vec2 before = readPosition(*readout);
    ASSERT_FALSE(std::isnan(before.x)) << readout->text().toStdString();
    const glm::vec3 placedBefore = boundsOf(plate).getCenter() - workOrigin(*design.scene);

    ASSERT_TRUE(typeStock(200, 150, 20));
    const glm::vec3 placedAfter = boundsOf(plate).getCenter() - workOrigin(*design.scene);
    const glm::vec2 moved(placedAfter.x - placedBefore.x, placedAfter.y - placedBefore.y);
    ASSERT_GT(glm::length(moved), 1.0f) << "the plate stands elsewhere in the work system";
    const glm::vec2 expected = before + moved;
    EXPECT_TRUE(pumpUntil("the readout following",
                          [&] { return glm::length(readPosition(*readout) - expected) < 2e-3f; }))
        << readout->text().toStdString() << " expected X " << expected.x << " Y " << expected.y;
}
