#pragma once
// The Design page over a workspace made without a view whose path generator
// records what it is handed and answers as scripted (BridgeFixture.h), with
// the project's current work coordinate system on the workspace's. Modal
// boxes are answered and recorded by `boxes`. Links design_page.

#include "tests/support/FacadeView.h"
#include "tests/workspace/BridgeFixture.h"

#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "render/core/MeshBasicMaterial.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Interaction.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace machiningpage {

// A STEP model whose triangles carry face numbers: face `ids[i]` spans Z
// from `bottoms[i]` to `tops[i]`.
inline Mesh* stepFaces(Scene* scene, const std::vector<int>& ids, const std::vector<float>& bottoms,
                       const std::vector<float>& tops)
{
    auto* geometry = new Geometry();
    for (size_t i = 0; i < ids.size(); ++i) {
        const float x = 10.0f * static_cast<float>(i);
        for (const glm::vec3& p : {glm::vec3(x, 0, bottoms[i]), glm::vec3(x + 1, 0, bottoms[i]),
                                   glm::vec3(x, 1, tops[i])}) {
            geometry->indices.data.push_back(static_cast<uint32_t>(geometry->position.data.size()));
            geometry->position.data.push_back(p);
            geometry->face_id.data.push_back(static_cast<float>(ids[i]));
        }
    }
    geometry->face_id.enabled = true;
    auto* mesh =
        new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), MeshType::StepModel);
    mesh->kind = MeshType::StepModel;
    mesh->selectedFaces.assign(ids.begin(), ids.end());
    scene->addToCoordinate(mesh);
    mesh->updateBoundingBox();
    return mesh;
}

class MachiningPage : public CutterPathDesignArea
{
public:
    using CutterPathDesignArea::__calculateApplyPath;
    using CutterPathDesignArea::__checkCutterInvalid;
    using CutterPathDesignArea::CutterPathDesignArea;
};

class MachiningPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        resetFacadeState();
        work = std::make_unique<bridgetest::BridgeWorkspace>();
        // Handed before the page is made, as a view that drew first.
        facade = &facadeWorkingWith(*Interaction::getInstance(), work->app.workspaceView.get());
        // A made toolpath cuts, as a real generator's does: one with no
        // cutting move fails the card.
        work->paths->script.previews = 1;
        system = new Coordinates();
        system->setUuid(work->coordinateId);
        project().lstCoordinate.insert(0, system);
        project().emCurMachiningAngle = 0;
        project().emSchemeType = SchemeType::Custom3D;
        page = std::make_unique<MachiningPage>(1.0f);
        boxes = std::make_unique<ModalScript>();
    }

    void TearDown() override
    {
        boxes.reset();
        page.reset();
        work.reset();
        resetFacadeState();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    // The open project, as the pages are handed it.
    static ProjectRecord projectRecord()
    {
        return openProjectRecord(ProjectManager::getInstance());
    }
    static ProjectInfo& project() { return projectRecord().info(); }
    Scene* scene() { return work->app.getScene(); }

    // The texts of the boxes shown so far.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ModalSeam::BoxRecord& box : boxes->boxes)
            texts << box.text;
        return texts;
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<bridgetest::BridgeWorkspace> work;
    Coordinates* system = nullptr; // owned by the project
    std::unique_ptr<MachiningPage> page;
    Interaction* facade = nullptr;
    std::unique_ptr<ModalScript> boxes;
};

} // namespace machiningpage
