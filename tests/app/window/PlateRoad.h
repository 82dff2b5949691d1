#pragma once
// A guided project with the hole plate (HolePlate.h) added by hand: the
// left menu's Add, its file dialog answered with the written plate, until
// the plate's STEP model stands under the work system.

#include "app/window/MainWindow.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/HolePlate.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace plateroad {

// The plate's STEP model under the work system, once it stands there.
inline Mesh* stepModelOf(Scene& scene)
{
    Mesh* found = nullptr;
    const auto models = scene.layers.find(scene.coordinateLayerName);
    if (models == scene.layers.end())
        return nullptr;
    for (Mesh* root : models->second)
        if (root)
            root->traverse([&](Mesh* node) {
                if (!found && node->kind == MeshType::StepModel && node->geometry)
                    found = node;
            });
    return found;
}

// "Create Project", the guided mode card `title`, the plate written into
// `folder` and added through the left menu's Add.
inline testing::AssertionResult plateProject(MainWindow& window, ModalScript& script,
                                             const QString& folder, const QString& title,
                                             roadsteps::DesignPage& design, Mesh*& plate)
{
    if (auto made = roadsteps::newSchemeProject(window, title, design); !made)
        return made;
    const QString file = QDir(folder).filePath(QStringLiteral("plate.step"));
    if (!holeplate::writePlate(file.toStdString()))
        return testing::AssertionFailure() << "the plate cannot be written";
    script.answerFile({file});
    if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
        return testing::AssertionFailure() << "Add cannot be clicked";
    return testwait::pumpUntil("the plate", [&] { return (plate = stepModelOf(*design.scene)); });
}

} // namespace plateroad
