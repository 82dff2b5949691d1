#pragma once
// The object dialogs on their own, offscreen, over a headless workspace with
// the real Interaction: a shown dialog, typing into its number inputs as a
// user does (keys into the field, then Enter or Tab), and boxes in the
// active coordinate system to select.

#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace objectdialogs {

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        workspace = std::make_unique<HeadlessWorkspace>();
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
        // Focus goes only to widgets of the active window.
        QApplication::setActiveWindow(host.get());
    }
    void TearDown() override
    {
        host.reset();
        resetFacadeState();
        workspace.reset();
    }

    Scene& scene() { return *workspace->mainScene; }
    // The facade the dialogs are handed, as the Design page hands them its.
    Interaction* facade()
    {
        return &facadeWorkingWith(*Interaction::getInstance(), workspace.get());
    }

    template <class W> static W* child(QWidget* dialog, const char* name)
    {
        W* found = dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The line edit a number input takes its keys in.
    static QLineEdit* editOf(QWidget* input)
    {
        auto* spin = input->findChild<QAbstractSpinBox*>();
        return spin ? spin->findChild<QLineEdit*>() : nullptr;
    }

    // Replaces the input's text by `text` with the keyboard and ends with
    // `end` (Enter, or Tab for a focus change).
    static void type(QWidget* input, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        QLineEdit* edit = editOf(input);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled() && edit->isVisible());
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, end);
    }

    // A box model from `low` to `high` in the active coordinate system.
    Mesh* box(glm::vec3 low, glm::vec3 high, int kind = MeshType::Model)
    {
        Mesh* mesh = MeshHelper::createCube(low, high, glm::vec3(0.6f));
        mesh->kind = kind;
        scene().addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    void select(const std::vector<Mesh*>& meshes) { scene().selectedMeshes = meshes; }

    std::unique_ptr<HeadlessWorkspace> workspace;
    std::unique_ptr<QWidget> host;
};

} // namespace objectdialogs
