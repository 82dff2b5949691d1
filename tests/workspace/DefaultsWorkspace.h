/*
 * Builds a parameterized test fixture and the helpers that feed it line meshes. SetUp changes
 * state that outlives a test: HOME, Qt's test mode, the ProjectManager singleton and the thumbnail
 * wait limit. TearDown then puts back a value for each. A derived test gets its outlines by
 * passing drawnCircle's points, or corners of its own, to drawnOutline, and works through facade()
 * and scene. scene is null until SetUp has run to its end.
 */
#pragma once
// Where an operation made with nothing but the shipped defaults is
// generated and exported: a fresh data folder with the defaults installed,
// a 60 x 40 x 10 block's project on a machine of 5000 mm/min, the
// workspace's work coordinates, and the drawn outlines it runs on.

#include "geometry/MathConstants.h"
#include "model/DefaultParamFiles.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/FacadeView.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace shippeddefaults {

inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application does; locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "shipped-defaults";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// A closed outline through the corners, as a drawing's line mesh.
inline Mesh* drawnOutline(const std::vector<glm::vec3>& corners)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    for (size_t i = 0; i < corners.size(); ++i) {
        geometry->position.data.push_back(corners[i]);
        // Each edge is stored as its own pair of points, and the modulo joins the last corner to
        // the first: four corners give eight positions, ending with 3 to 0. An empty list adds
        // nothing.
        geometry->position.data.push_back(corners[(i + 1) % corners.size()]);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

inline std::vector<glm::vec3> drawnCircle(float x, float y, float radius)
{
    std::vector<glm::vec3> points;
    for (int k = 0; k < 72; ++k) {
        // Steps of 5 degrees, counter-clockwise from (x + radius, y); k = 18 gives (x, y +
        // radius). The start point is not repeated at the end, because drawnOutline closes the
        // loop.
        const double a = 2.0 * Math::kPi * k / 72;
        points.emplace_back(x + radius * std::cos(a), y + radius * std::sin(a), 0.0f);
    }
    return points;
}

template <class Param> class DefaultsWorkspace : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(home.isValid());
        // Read before HOME is replaced, and the replacement comes before the install so that the
        // defaults go to the temporary folder.
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();

        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.machine.maxFeedRate = 5000.0;
        project.stStockInfo.StockShape = Square;
        project.stStockInfo.length = 60.0;
        project.stStockInfo.width = 40.0;
        project.stStockInfo.height = 10.0;
        Interaction::setThumbnailWaitLimit(0);
        scene = app.getScene();
        scene->activateCoordinate(scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                       glm::vec3(0.0f, 0.0f, 1.0f), "Work"));
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    Interaction& facade() const
    {
        return facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    }

    QTemporaryDir home;
    QByteArray previousHome;
    // Constructed with the fixture, before SetUp runs, and destroyed before home, which is
    // declared earlier.
    Application app{800, 600};
    Scene* scene = nullptr;
};

} // namespace shippeddefaults
