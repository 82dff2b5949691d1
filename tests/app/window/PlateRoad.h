#pragma once
// A guided project with the hole plate (HolePlate.h) added by hand: the
// left menu's Add, its file dialog answered with the written plate, until
// the plate's STEP model stands under the work system; the window fixture
// over the seeded library that these roads share.

#include "app/window/MainWindow.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/HolePlate.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plateroad {

// The program's window over the seeded library database.
class SeededWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        library = std::make_unique<librarytest::LibraryFile>();
        ASSERT_TRUE(roadsteps::seedLibrary(*library, {}));
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        resetFacadeState();
    }

    std::unique_ptr<librarytest::LibraryFile> library;
    QTemporaryDir files;
};

// The plate's STEP model under the work system, once it stands there.
inline Mesh* stepModelOf(Scene& scene)
{
    const std::vector<Mesh*> models = roadsteps::workModels(scene, MeshType::StepModel);
    return models.empty() ? nullptr : models.front();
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
