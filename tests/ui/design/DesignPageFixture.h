#pragma once
// The Design page on a headless workspace (no view context): the page binds
// the facade, the facade works on HeadlessWorkspace's scene, and the project
// has one current work coordinate system whose node is the workspace's.
// The user settings live below a private HOME in the toolkit's test mode.
// Links design_page.

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/ModalSeam.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace designpage {

// The page with its protected helpers reachable from the tests.
class TestPage : public CutterPathDesignArea
{
public:
    using CutterPathDesignArea::__autoSelectOpenedFileModels;
    using CutterPathDesignArea::__deleteSupportModel;
    using CutterPathDesignArea::__generateSupport;
    using CutterPathDesignArea::__hasModel;
    using CutterPathDesignArea::__moveSelectedMeshesToLayer;
    using CutterPathDesignArea::__newActiveLayer;
    using CutterPathDesignArea::__setSchemeGenerationRunning;
    using CutterPathDesignArea::__syncRotateDlgFromSelection;
    using CutterPathDesignArea::CutterPathDesignArea;
    using CutterPathDesignArea::openMoveDialogForPcbStep;
};

class DesignPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        resetFacadeState();
        workspace = std::make_unique<HeadlessWorkspace>();
        // Handed before the page is made, as a view that drew first.
        facade = &facadeWorkingWith(*Interaction::getInstance(), workspace.get());
        system = new Coordinates();
        system->setUuid(workspace->coordinateId);
        project().lstCoordinate.insert(0, system);
        project().emCurMachiningAngle = 0;
        project().emSchemeType = SchemeType::Custom3D;
        page = std::make_unique<TestPage>(1.0f);
    }

    void TearDown() override
    {
        ModalSeam::setFileAnswerer({});
        ModalSeam::setMenuAnswerer({});
        page.reset();
        workspace.reset();
        resetFacadeState();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    // Shows the page without its view, so no GL context is made and the
    // headless workspace stays the facade's.
    void showPageWithoutView()
    {
        page->mainWidget()->hide();
        page->resize(1000, 700);
        page->show();
        QApplication::processEvents();
    }

    // The open project, as the pages are handed it.
    static ProjectRecord projectRecord()
    {
        return openProjectRecord(ProjectManager::getInstance());
    }
    static ProjectInfo& project() { return projectRecord().info(); }
    Scene* scene() { return workspace->mainScene.get(); }

    // A node of `kind` whose geometry spans `low` to `high`, under `parent`
    // or the work coordinate system; the scene owns it.
    Mesh* box(int kind, glm::vec3 low, glm::vec3 high, Mesh* parent = nullptr)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {low, high};
        auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), kind);
        mesh->kind = kind;
        attach(mesh, parent);
        return mesh;
    }

    // A node without geometry (a layer node or a STEP model root).
    Mesh* group(int kind, Mesh* parent = nullptr)
    {
        auto* node = new Mesh("group", nullptr, kind);
        attach(node, parent);
        return node;
    }

    void attach(Mesh* mesh, Mesh* parent)
    {
        if (parent)
            parent->add(mesh);
        else
            scene()->addToCoordinate(mesh);
        mesh->updateBoundingBox();
    }

    // A layer (kind 0 to 2) of the current system or a project model entry
    // (kind 3 or 4) listing the meshes.
    Graphics* entry(int id, int kind, const std::vector<Mesh*>& meshes,
                    const QString& name = QString())
    {
        auto* graphics = new Graphics();
        graphics->setId(id);
        graphics->setType(GraphicsType(kind));
        graphics->setName(name.isEmpty() ? QStringLiteral("entry%1").arg(id) : name);
        graphics->setShowState(true);
        std::vector<std::string> ids;
        for (const Mesh* mesh : meshes)
            ids.push_back(mesh->uuid);
        graphics->setMeshesUuidList(ids);
        if (kind >= 3) {
            project().lst3DModels.append(graphics);
        } else {
            QList<Graphics*> layers = system->getGraphics();
            layers.append(graphics);
            system->setGraphics(layers);
        }
        return graphics;
    }

    static glm::vec3 centreOf(Mesh* mesh)
    {
        mesh->updateBoundingBox();
        return mesh->getWorldBounds().getCenter();
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<HeadlessWorkspace> workspace;
    Coordinates* system = nullptr; // owned by the project
    std::unique_ptr<TestPage> page;
    Interaction* facade = nullptr;
};

} // namespace designpage
