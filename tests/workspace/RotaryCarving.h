#pragma once
// A job on the rotary axis carved through the facade, from a fresh data
// folder with the shipped defaults, on the default 35 mm bar (round or
// square): the part of revolution opened from its STL file and centred in
// the bar as the four-axis set-up centres it, and the operations the
// guided road and a custom "Rotary Carving" make of it.

#include "model/DefaultParamFiles.h"
#include "model/Graphics.h"
#include "model/RotaryFinishingStep.h"
#include "model/RotationReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "project/RotaryPlacement.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/import/ImportFiles.h"
#include "tests/support/FacadeView.h"
#include "tests/support/RotaryCarvingCutter.h"
#include "tests/support/fouraxis/RotaryProgramJudge.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rotarycarving {

namespace turned = brenwick::test::turned;

constexpr double kBarDiameter = 35.0;
constexpr double kBarLength = 100.0;

inline void ensureRotaryApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "rotary-carving";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

struct Carving
{
    std::vector<std::unique_ptr<RotationReliefPath>> operations;
    std::map<int, turned::Cutter> cutters;
};

class RotaryCarving : public importtest::ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        ensureRotaryApplication();
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
        Interaction::setThumbnailWaitLimit(0);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
        ImportFolder::TearDown();
    }

    // The project on the bar, the part opened from its STL file and the
    // stock's box laid round the axis as the set-up panel lays it.
    void openPart(const turned::TurnedPart& part, bool round)
    {
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.b4DType = true;
        project.machine.maxFeedRate = 3000.0;
        StockInfo& stock = project.stStockInfo;
        stock.StockShape = round ? RoundBar : Square;
        stock.length = kBarLength;
        stock.width = stock.height = stock.diameter = kBarDiameter;
        barRadius = round ? kBarDiameter / 2.0 : rotaryStockRadius(stock);
        widest = part.largestRadius();

        Scene* scene = app.getScene();
        const std::string work = scene->addCoordinate(
            glm::vec3(-kBarLength / 2.0, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Rotary");
        scene->activateCoordinate(work);
        // The bar's box: a round bar's inscribed square, as the panel makes it.
        const float half = float(round ? kBarDiameter / 2.0 / std::sqrt(2.0) : kBarDiameter / 2.0);
        auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        grid->changeTo(glm::vec3(-kBarLength / 2.0, -half, -half),
                       glm::vec3(kBarLength / 2.0, half, half));
        grid->updateBoundingBox();

        const auto triangles = part.triangles();
        const std::string file =
            write("turned.stl", importtest::binaryStl(uint32_t(triangles.size()), triangles));
        const Interaction::ImportResult opened =
            facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get())
                .import3DModel(QString::fromStdString(file), 1);
        ASSERT_EQ(opened.size(), 1u);
        ASSERT_EQ(opened.begin()->second.size(), 1u);
        model = opened.begin()->second[0];
        // A layer of the project, as the design page lists it: the cards'
        // verdict compares the job with the project's models.
        auto* layer = new Graphics();
        layer->setMeshesUuidList({model});
        project.lst3DModels.append(layer);
        // The loader puts it on the work origin; the four-axis set-up
        // centres it in the bar, as a user sees it there.
        Mesh* opened3D = scene->getMeshById(model);
        ASSERT_NE(opened3D, nullptr);
        const glm::vec3 middle = opened3D->getWorldBounds().getCenter();
        opened3D->setPosWorld(opened3D->getPosWorld() - glm::vec3(middle.x, 0.0f, 0.0f));
        opened3D->syncTransform();
        opened3D->updateBoundingBox();
        // Where the loader put the part: its box centred as it chose.
        glm::AABB own;
        for (const auto& t : triangles)
            for (int k = 0; k < 3; ++k)
                own.extend(glm::vec3(t[3 * k], t[3 * k + 1], t[3 * k + 2]));
        const glm::AABB box = scene->getMeshById(model)->getWorldBounds();
        AxisNodeMesh* node = scene->getCoordinateById(work);
        node->syncTransform();
        const glm::vec3 origin = node->getPosWorld();
        ASSERT_NEAR(origin.x, -kBarLength / 2.0, 1e-3);
        ASSERT_NEAR(box.max.x - box.min.x, part.length(), 1e-3);
        ASSERT_GE(box.min.x, -kBarLength / 2.0) << "the part is not in its bar";
        ASSERT_LE(box.max.x, kBarLength / 2.0) << "the part is not in its bar";
        placed.x0 = box.min.x - origin.x;
        placed.y0 = (box.getCenter() - own.getCenter()).y - origin.y;
        placed.z0 = (box.getCenter() - own.getCenter()).z - origin.z;
    }

    std::unique_ptr<RotationReliefPath> operation(Tool* tool) const
    {
        auto path = std::make_unique<RotationReliefPath>();
        path->loadJsonFile(QStringLiteral("RotationReliefPath.json"));
        path->setType(PathType::RotationRelief);
        path->clearTools();
        path->appendTool(tool);
        path->setSelectedMeshesUuid({model});
        path->setSelectObjCount(1);
        const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        path->setIsSquareStockShape(stock.StockShape == Square);
        placeAroundRotaryAxis(*path, rotaryStockRadius(stock));
        return path;
    }

    // As the guided road makes it on its defaults: a flat end roughs
    // leaving 0.4 mm, a ball finishes along the axis and another across
    // it, each at the step the road's scallop gives it (lines round the
    // part's widest outside, rings along the axis).
    Carving guided() const
    {
        Carving c;
        auto rough = operation(rotaryCarvingCutter(1, 1, 4.0));
        rough->setListFinishing({false});
        rough->setMachiningAllowance({0.4});
        rough->setLstSideAllowance({0.1});
        c.operations.push_back(std::move(rough));
        for (const int number : {2, 3}) {
            const bool across = number == 3;
            Tool* ball = rotaryCarvingCutter(number, 0, 4.0);
            ball->setStepOver(
                rotaryfinishing::stepOverPercent(*ball, across, widest, rotaryfinishing::kScallop));
            auto fine = operation(ball);
            fine->setListFinishing({true});
            fine->setMachiningAllowance({0.0});
            fine->setLstSideAllowance({0.0});
            fine->setDirection(across ? 1 : 0);
            c.operations.push_back(std::move(fine));
        }
        c.cutters = {{1, {4.0, false}}, {2, {4.0, true}}, {3, {4.0, true}}};
        return c;
    }

    // A custom "Rotary Carving" with the shipped defaults and one flat end.
    Carving custom() const
    {
        Carving c;
        c.operations.push_back(operation(rotaryCarvingCutter(1, 1, 4.0)));
        c.cutters = {{1, {4.0, false}}};
        return c;
    }

    QTemporaryDir home;
    QByteArray previousHome;
    Application app{800, 600};
    std::string model;
    turned::Placement placed;
    double barRadius = 0.0;
    double widest = 0.0; // the part's largest radius, as its box about the axis says
};

} // namespace rotarycarving
