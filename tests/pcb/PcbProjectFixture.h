#pragma once
// A PCB project on a headless application: the Top machining coordinate
// system (index 0) bound in the scene and current, the board fixtures and
// a scratch folder at hand, and small readers over the project's layers.
// Links: pcb_services, workspace, render.

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/support/TestData.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceScenePort.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

class PcbProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        facade.takeView(app.workspaceView.get());
        ProjectManager& projects = ProjectManager::getInstance();
        projects.resetProjectInfo();
        ProjectInfo& project = projects.getProjectInfo();
        project.emSchemeType = SchemeType::PCB;
        project.emCurMachiningAngle = 0;
        top = new Coordinates();
        top->setId(0);
        top->setName("TOP");
        project.lstCoordinate.insert(0, top);
        Scene* scene = app.getScene();
        const std::string axis = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "TOP");
        scene->activateCoordinate(axis);
        top->setUuid(axis);
    }
    void TearDown() override
    {
        ProjectManager::getInstance().services() = services;
        ProjectManager::getInstance().resetProjectInfo();
    }

    static QString fixture(const char* name)
    {
        return QString::fromStdString(brenwick::test::dataPath(std::string("pcb/") + name));
    }
    // A copy of a fixture (or the given bytes) in the scratch folder.
    QString copyOf(const char* name, const QString& as)
    {
        const QString path = folder.filePath(as);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(fixture(name), path));
        return path;
    }
    QString write(const QString& as, const QByteArray& bytes)
    {
        const QString path = folder.filePath(as);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return path;
    }

    // The open project, as the board's services are handed it.
    ProjectRecord projectRecord() { return openProjectRecord(ProjectManager::getInstance()); }
    // The workspace the wizard's pages work on, as the Design page hands it.
    std::shared_ptr<SchemeScenePort> pageScene()
    {
        return std::make_shared<WorkspaceScenePort>(&facade);
    }
    ProjectInfo& project() { return projectRecord().info(); }
    SchemeInfoPCB& pcb() { return project().SchemeInfoPCB; }
    Scene* scene() { return app.getScene(); }

    QStringList layerNames(const Coordinates* system) const
    {
        QStringList names;
        for (const Graphics* layer : system->getGraphics())
            names.append(layer->getName());
        return names;
    }
    Graphics* layerNamed(const QString& name) const
    {
        for (Coordinates* system : ProjectManager::getInstance().getProjectInfo().lstCoordinate)
            for (Graphics* layer : system->getGraphics())
                if (layer->getName() == name)
                    return layer;
        return nullptr;
    }
    Mesh* meshOf(const Graphics* layer)
    {
        return layer && !layer->getMeshesUuidList().empty()
                   ? app.getScene()->getMeshById(layer->getMeshesUuidList().front())
                   : nullptr;
    }
    // The user deleting one layer from the scene and the coordinate system.
    void deleteLayer(Graphics* layer)
    {
        for (Coordinates* system : project().lstCoordinate) {
            QList<Graphics*> layers = system->getGraphics();
            if (layers.removeAll(layer))
                system->setGraphics(layers);
        }
        for (const std::string& uuid : layer->getMeshesUuidList())
            app.getScene()->retire(app.getScene()->getMeshById(uuid));
        delete layer;
    }

    Application app{800, 600};
    Interaction& facade = *Interaction::getInstance();
    WorkspaceScenePort pcbScene{&facade};
    Coordinates* top = nullptr;
    ProjectServices services = ProjectManager::getInstance().services();
    QTemporaryDir folder;
};
