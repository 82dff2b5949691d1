#pragma once
// The fixture of the operation-dialog and card roads: the program's own
// window and look under the German locale, a cutter library (one material
// and a 6 mm flat end with its cutting data unless a road fills its own),
// and the steps those roads take on a
// dialog (a field scrolled into sight by the wheel, the library answered,
// the toolpath meshes an operation made).

#include "app/window/ApplicationStyle.h"
#include "library/CutterLibraryStore.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/BasePathWgt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace dialogroad {

// Every toolpath mesh the operation lists that the scene holds.
inline std::vector<Mesh*> toolpathsOf(const Paths& path, Scene& scene)
{
    std::vector<Mesh*> meshes;
    for (const auto& [tool, ids] : path.getMapGcodeMeshesUuid())
        for (const std::string& id : ids)
            if (Mesh* mesh = scene.getMeshById(id))
                meshes.push_back(mesh);
    return meshes;
}

// Turns the mouse wheel over the scroll area holding the widget `key` of
// `root` until the whole widget is on screen, as a user scrolls to a field.
inline bool scrollToSee(QWidget* root, const QString& key)
{
    QWidget* target = nullptr;
    for (QWidget* widget : byhand::findAll(root, key))
        if (widget->isVisible())
            target = widget;
    QScrollArea* area = nullptr;
    for (QWidget* up = target; up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area) {
        ADD_FAILURE() << '"' << key.toStdString() << "\" is in no scroll area";
        return false;
    }
    for (int turn = 0; turn < 40; ++turn) {
        if (target->visibleRegion().boundingRect().size() == target->size())
            return true;
        const bool below = target->mapTo(area->viewport(), QPoint()).y() > 0;
        QWidget* viewport = area->viewport();
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, below ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
    }
    ADD_FAILURE() << "scrolling never showed \"" << key.toStdString() << '"';
    return false;
}

} // namespace dialogroad

class OperationDialogRoad : public WindowFixture
{
protected:
    static constexpr double kCutterDiameter = 6.0;

    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        // The program's own look, as a user sees the window.
        applyApplicationStyle(*qApp);
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        fillLibrary(*library);
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }

    // The road's cutter library: one material and a 6 mm flat end with its
    // cutting data, unless a road needs other cutters.
    virtual void fillLibrary(cuttertest::CutterLibraryFile& file)
    {
        file.material(true, "a1", "Aluminium");
        file.cutter(true, {"flat6", QVariant(QVariant::String), "Flat 6", 1, 1, kCutterDiameter,
                           kCutterDiameter});
        file.data(true, {"flat6-a1", "a1", "flat6"});
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        QLocale::setDefault(previousLocale);
        resetFacadeState();
    }

    // The next modal is the cutter library: the row `name` is clicked,
    // with the first material, then "Choose".
    void chooseInLibrary(const QString& name)
    {
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, name);
        });
    }

    // The window shown, a new custom three-axis project and a `width` x
    // `height` rectangle written into `folder`, added through the menu's
    // Add and picked in the view, standing at its size.
    testing::AssertionResult projectWithRectangle(roadsteps::DesignPage& design,
                                                  const QTemporaryDir& folder, double width,
                                                  double height, Mesh*& drawing)
    {
        if (auto shown = showProgramWindow(1280, 900); !shown)
            return shown;
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        // The machine holds the road's 6 mm shank: the default collet is
        // 3.175 mm, which every wall-cutting operation asks of the shank.
        if (auto held = roadsteps::holdShank(window, kCutterDiameter); !held)
            return held;
        script.answerFile(
            {roadsteps::writeRectangleDxf(folder.filePath("rectangle.dxf"), width, height)});
        if (auto added = roadsteps::addAndPickDrawing(design, drawing); !added)
            return added;
        const glm::AABB bounds = drawing->getWorldBounds();
        const double drawnWidth = bounds.max.x - bounds.min.x;
        const double drawnHeight = bounds.max.y - bounds.min.y;
        if (std::abs(drawnWidth - width) > 1e-3 || std::abs(drawnHeight - height) > 1e-3)
            return testing::AssertionFailure()
                   << "the rectangle stands " << drawnWidth << " x " << drawnHeight;
        return testing::AssertionSuccess();
    }

    // "Next", "Add Toolpath" and the kind card `kind`, until the dialog of
    // the one new operation is shown.
    static testing::AssertionResult openDialog(const roadsteps::DesignPage& design,
                                               const QString& kind, BasePathWgt*& dialog,
                                               Paths*& operation)
    {
        Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
        if (!system)
            return testing::AssertionFailure() << "no coordinate system";
        if (!byhand::click(design.page, QStringLiteral("Next")) ||
            !byhand::click(design.page, QStringLiteral("btnTxtAddPath")) ||
            !roadsteps::clickKindCard(design.page, kind))
            return testing::AssertionFailure() << kind.toStdString() << " cannot be added";
        if (auto shown = testwait::pumpUntil("the operation's dialog",
                                             [&] {
                                                 dialog = roadsteps::shownPanel(design.page);
                                                 return system->getPath().size() == 1 && dialog;
                                             });
            !shown)
            return shown;
        operation = system->getPath().first();
        return testing::AssertionSuccess();
    }

    std::unique_ptr<cuttertest::CutterLibraryFile> library;
    QLocale previousLocale;
};
