#pragma once
// The fixture of the first-job roads: the program's own window and look, a
// library file with a 6 and a 4 mm flat end (both numbered 1), and the steps a new user takes on
// the Design page (a drawing added, an operation opened from the list).

#include "app/window/ApplicationStyle.h"
#include "app/window/MainWindowForm.h"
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
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/BasePathWgt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class FirstJobRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "a1", "Aluminium");
        library->cutter(true, {"flat6", QVariant(QVariant::String), "Flat 6", 1, 1, 6.0, 6.0});
        library->data(true, {"flat6-a1", "a1", "flat6"});
        // Another cutter the library numbers 1 as well.
        library->cutter(true, {"flat4", QVariant(QVariant::String), "Flat 4", 1, 1, 4.0, 4.0});
        library->data(true, {"flat4-a1", "a1", "flat4"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        resetFacadeState();
    }

    // The shown operation panel of the page.
    static BasePathWgt* shownPanel(QWidget* page) { return roadsteps::shownPanel(page); }

    // A new custom three-axis project with a width x height rectangle added
    // through the menu and picked in the view; with `letGo` nothing is
    // selected afterwards.
    testing::AssertionResult projectWithRectangle(roadsteps::DesignPage& design, Mesh*& drawing,
                                                  bool letGo = true, double width = 60,
                                                  double height = 40)
    {
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        // The machine holds the library's 6 and 4 mm shanks: the default
        // collet is 3.175 mm, which every wall-cutting operation asks of
        // the shank.
        for (double shank : {6.0, 4.0})
            if (auto held = roadsteps::holdShank(window, shank); !held)
                return held;
        script.answerFile(
            {roadsteps::writeRectangleDxf(files.filePath("rectangle.dxf"), width, height)});
        if (auto added = roadsteps::addAndPickDrawing(design, drawing); !added)
            return added;
        if (!letGo)
            return testing::AssertionSuccess();
        // A click on the empty floor beside it lets the pick go.
        Scene& scene = *design.scene;
        const glm::AABB bounds = drawing->getWorldBounds();
        if (!byhand::clickView(*design.view,
                               glm::vec3(bounds.max.x + 30, bounds.max.y + 30, bounds.min.z)))
            return testing::AssertionFailure() << "the floor cannot be clicked";
        return testwait::pumpUntil("nothing selected",
                                   [&] { return scene.selectedMeshes.empty(); });
    }

    // A new laser project with a 60 x 40 rectangle added, on the vector page
    // with the rectangle picked (the page may have let the pick go: it is
    // picked again on its edge).
    testing::AssertionResult laserVectorPageWithRectangle(roadsteps::DesignPage& design,
                                                          Mesh*& drawing)
    {
        if (auto made = roadsteps::newSchemeProject(
                *window, QStringLiteral("Laser Engraving & Cutting"), design);
            !made)
            return made;
        script.answerFile({roadsteps::writeRectangleDxf(files.filePath("r.dxf"), 60, 40)});
        if (auto added = roadsteps::addAndPickDrawing(design, drawing); !added)
            return added;
        if (auto page = roadsteps::nextSchemePageUntil(design, PathType::LaserVector); !page)
            return page;
        Scene& scene = *design.scene;
        const auto picked = [&] { return scene.selectedMeshes == std::vector<Mesh*>{drawing}; };
        if (picked())
            return testing::AssertionSuccess();
        if (!byhand::clickView(*design.view, roadsteps::lowerEdge(drawing)))
            return testing::AssertionFailure() << "the rectangle's edge cannot be clicked";
        return testwait::pumpUntil("the rectangle picked", picked);
    }

    // A laser card added with shapes selected takes them a turn of the
    // event loop later: until it holds exactly `shapes`.
    static testing::AssertionResult cardHolds(QWidget* card, const std::vector<Mesh*>& shapes)
    {
        auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        if (!chooser)
            return testing::AssertionFailure() << "the card has no object chooser";
        std::vector<std::string> ids;
        for (const Mesh* shape : shapes)
            ids.push_back(shape->uuid);
        return testwait::pumpUntil("the card holding its shapes",
                                   [&] { return chooser->getObjectIDList() == ids; });
    }

    // "Next", "Add Toolpath" and the kind card `kind`, until its panel is
    // shown with the new operation.
    testing::AssertionResult openOperation(const roadsteps::DesignPage& design, const QString& kind,
                                           BasePathWgt*& panel, Paths*& operation)
    {
        return roadsteps::openOperation(design, kind, panel, operation);
    }

    // The library's cutter `name` into the panel's tool list; `look` sees
    // the library's box first, when the road wants to.
    testing::AssertionResult chooseCutter(BasePathWgt& panel,
                                          const QString& name = QStringLiteral("Flat 6"),
                                          std::function<void(QDialog&)> look = {})
    {
        script.act([name, look](QDialog& dialog, const ModalSeam::BoxRecord&) {
            if (look)
                look(dialog);
            return roadsteps::chooseInLibraryByHand(dialog, name);
        });
        auto* list = panel.findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
        if (!list)
            return testing::AssertionFailure() << "the panel has no tool list";
        const bool empty = list->isVisible() && list->model()->rowCount() == 0;
        const size_t boxes = script.boxes.size();
        QWidget* button = byhand::findAll(&panel, empty ? QStringLiteral("pushButton_AddTool")
                                                        : QStringLiteral("btnChooseTool"))
                              .value(0);
        if (!byhand::scrollTo(button) || !byhand::click(button))
            return testing::AssertionFailure() << "the tool button cannot be clicked";
        if (script.boxes.size() != boxes + 1)
            return testing::AssertionFailure() << "the library was not asked for";
        script.boxes.pop_back();
        return testing::AssertionSuccess();
    }

    // The entry `text` of the project menu, by a click on the menu's
    // button and one on the entry.
    testing::AssertionResult chooseInProjectMenu(const QString& text)
    {
        return roadsteps::chooseInProjectMenu(*window, text);
    }

    std::unique_ptr<cuttertest::CutterLibraryFile> library;
    QTemporaryDir files;
};
