#pragma once
// The operation list panel on a headless workspace (the facade's scene,
// no view): the project has a current work coordinate system on the top
// face, the user settings and default files live below a private HOME in
// the toolkit's test mode, and modal boxes are answered and recorded.
// Links operation_panels and workspace.

#include "model/Coordinates.h"
#include "model/DefaultParamFiles.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace listpanel {

class ListPanelTest : public ::testing::Test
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
        system = new Coordinates();
        system->setUuid(workspace->coordinateId);
        project().lstCoordinate.insert(0, system);
        project().emCurMachiningAngle = 0;
        boxes = std::make_unique<ModalScript>();
        panel = std::make_unique<KnifePathControl>();
        panel->resize(360, 900);
        panel->show();
    }

    void TearDown() override
    {
        panel.reset();
        boxes.reset();
        workspace.reset();
        resetFacadeState();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    Scene* scene() { return workspace->mainScene.get(); }

    // A new operation of the kind through the panel, the last of the face.
    Paths* add(PathType type, std::vector<std::string> meshes = {})
    {
        const int before = system->getPath().size();
        panel->sltAddCutterPath(type, std::move(meshes));
        return system->getPath().size() == before + 1 ? system->getPath().last() : nullptr;
    }

    // The kind's defaults in the project's own folder.
    static void writeDefaults(const QString& fileName, const QJsonObject& object)
    {
        QDir().mkpath(DefaultParamFiles::projectFolder());
        QFile file(DefaultParamFiles::projectFolder() + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(object).toJson());
    }

    // An empty mesh in the scene under the id.
    std::string sceneMesh(const std::string& id, MeshType kind = MeshType::Vector2D)
    {
        auto* mesh = new Mesh(new Geometry(), nullptr, kind);
        mesh->uuid = id;
        scene()->add(mesh);
        return id;
    }

    template <class Widget = QPushButton> static Widget* child(QWidget* parent, const char* name)
    {
        return parent->findChild<Widget*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) { return child(panel.get(), name); }

    QStringList labels() const
    {
        QStringList texts;
        for (KnifePathDragWdg* card : panel->cards())
            texts << card->getSeqNumber();
        return texts;
    }
    QList<Paths*> shownOperations() const
    {
        QList<Paths*> paths;
        for (KnifePathDragWdg* card : panel->cards())
            paths << card->getPathInfo();
        return paths;
    }
    QList<KnifePathDragWdg*> activeCards() const
    {
        QList<KnifePathDragWdg*> result;
        for (KnifePathDragWdg* card : panel->cards())
            if (card->isActive())
                result << card;
        return result;
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<HeadlessWorkspace> workspace;
    Coordinates* system = nullptr; // owned by the project
    std::unique_ptr<ModalScript> boxes;
    std::unique_ptr<KnifePathControl> panel;
};

} // namespace listpanel
