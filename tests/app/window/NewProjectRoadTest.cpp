// A new project by hand in the program's own window: "Create Project" shows
// the mode selector with its guided cards in the grid's order; the "2D
// Vector Machining" card starts a 2D CNC project whose setup page leads, once
// a DXF is added through the menu, to its four scheme pages. Ctrl+N (the save
// question answered "Do not save") and the "Custom 3-Axis Machining" card lead to the
// toolpath list; a DXF outline is picked in the view, "Add Toolpath" opens
// the kind chooser centred over the view, the pointer resting on the "2D
// Contour" card shows its information icon (the screen is grabbed then), and
// a click on the card adds a 2D contour on that outline. The menu's Move
// opens the move dialog, and closing the dialog releases the button. Only
// input events reach the widgets; boxes and file dialogs are answered by the
// modal seam. Further down: New after New frees the old project's meshes,
// and each mode's project starts from its own setup.
#include "app/window/ApplicationStyle.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "project/StockShapeType.h"
#include "render/core/GlNameRelease.h"
#include "scene/Mesh.h"
#include "scene/MeshLifetime.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/schemes/ModeSelectorWidget.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/CustomGridWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

using testwait::pumpUntil;

class NewProjectRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }
};

// The titles of the selector's guided cards, in the grid's order.
QStringList guidedTitles(const ModeSelectorWidget& selector)
{
    QStringList titles;
    auto* grid = selector.findChild<CustomGridWidget*>(QStringLiteral("wgtWizard"));
    for (QWidget* card : grid ? grid->widgets() : QList<QWidget*>())
        titles << card->findChild<QLabel*>(QStringLiteral("WizardLabel"))->text();
    return titles;
}

// The scheme step pages of the Design page's scheme stack.
int schemePageCount(const CutterPathDesignArea* page)
{
    auto* stack = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidgetScheme"));
    int count = 0;
    for (int i = 0; stack && i < stack->count(); ++i)
        count += qobject_cast<SchemeStepWidget*>(stack->widget(i)) ? 1 : 0;
    return count;
}

TEST_F(NewProjectRoad, ModeCardsLeadToTheSchemePagesAndToTheToolpathList)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 900));

    // "Create Project": the selector with its guided cards in the grid order.
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Create Project")));
    ModeSelectorWidget* selector = nullptr;
    ASSERT_TRUE(pumpUntil("the mode selector", [&] {
        selector = window->findChild<ModeSelectorWidget*>();
        return selector && byhand::onScreen(selector);
    }));
    EXPECT_EQ(guidedTitles(*selector),
              (QStringList{"2D Vector Machining", "3D Model Machining", "3-Axis Relief Carving",
                           "4-Axis Rotary Carving", "Laser Engraving & Cutting", "Machining PCB"}));

    // "2D Vector Machining": a 2D CNC project on its setup page.
    ASSERT_TRUE(roadsteps::clickModeCard(QStringLiteral("2D Vector Machining")));
    ASSERT_TRUE(pumpUntil("the selector gone", [&] { return !selector->isVisible(); }));
    roadsteps::DesignPage design;
    design.page = window->designArea();
    ASSERT_NE(design.page, nullptr);
    design.view = design.page->mainWidget();
    ASSERT_TRUE(pumpUntil("the view drawing",
                          [&] { return design.view->application() && design.view->isValid(); }));
    design.scene = design.view->application()->getScene();
    EXPECT_EQ(ProjectManager::getInstance().getProjectInfo().emSchemeType, SchemeType::CNC2D);

    // A DXF through the menu's Add, then Next: the four scheme pages.
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("plate.dxf"), 40, 30)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the scheme pages", [&] { return schemePageCount(design.page) == 4; }));

    // Ctrl+N, the save question answered No, and "Custom 3-Axis Machining".
    // (Its "Do not save".) The window makes a new selector for each project.
    script.answer(QMessageBox::Discard);
    const std::size_t boxesBefore = script.boxes.size();
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the selector again", [&] {
        for (auto* shown : window->findChildren<ModeSelectorWidget*>())
            if (byhand::onScreen(shown))
                return true;
        return false;
    }));
    ASSERT_EQ(script.boxes.size(), boxesBefore + 1) << "no save question";
    EXPECT_EQ(script.boxes.back().text, "Do you want to save the current project?");
    ASSERT_TRUE(roadsteps::clickModeCard(QStringLiteral("Custom 3-Axis Machining")));
    ASSERT_TRUE(pumpUntil("the custom project", [&] {
        return ProjectManager::getInstance().getProjectInfo().emSchemeType == SchemeType::Custom3D;
    }));
    design.page = window->designArea();
    design.view = design.page->mainWidget();
    ASSERT_TRUE(pumpUntil("the view drawing",
                          [&] { return design.view->application() && design.view->isValid(); }));
    design.scene = design.view->application()->getScene();

    // The outline added and picked; Next leads to the toolpath list.
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("outline.dxf"), 50, 20)});
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("Next")));
    auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil("the toolpath list", [&] { return byhand::onScreen(list); }));

    // "Add Toolpath": the chooser centred over the view, as far as the
    // screen allows (it is wider than the view here).
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("Add Toolpath")));
    auto* chooser = design.page->findChild<AddKnifeTypeDlg*>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(pumpUntil("the chooser", [&] { return byhand::onScreen(chooser); }));
    const QPoint viewCentre = design.view->mapToGlobal(design.view->rect().center());
    const QRect chooserArea(chooser->mapToGlobal(QPoint(0, 0)), chooser->size());
    EXPECT_LE(std::abs(chooserArea.center().y() - viewCentre.y()), 2);
    EXPECT_TRUE(chooserArea.contains(viewCentre));
    EXPECT_TRUE(design.view->screen()->availableGeometry().contains(chooserArea));

    // The pointer resting on the "2D Contour" card shows its icon.
    QWidget* title = byhand::find(chooser, QStringLiteral("2D Contour"));
    ASSERT_NE(title, nullptr);
    auto* contourCard =
        title->parentWidget()->findChild<QPushButton*>(QStringLiteral("pushButton"));
    ASSERT_NE(contourCard, nullptr);
    auto* icon = qobject_cast<QLabel*>(contourCard->property("infoButton").value<QObject*>());
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(byhand::movePointer(contourCard, contourCard->rect().center()));
    ASSERT_TRUE(byhand::movePointer(contourCard, contourCard->rect().center() + QPoint(3, 2)));
    ASSERT_TRUE(pumpUntil("the card's information icon", [&] { return icon->isVisible(); }));
    // The chooser is a window of its own: grabbed once the display shows it.
    ASSERT_TRUE(pumpUntil("the chooser exposed", [&] {
        return chooser->windowHandle() && chooser->windowHandle()->isExposed();
    }));
    const QString shot = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                             .filePath(QStringLiteral("new_project_chooser.png"));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot)) << shot.toStdString();

    // A click on the card: a 2D contour on the outline.
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(byhand::click(contourCard));
    ASSERT_TRUE(pumpUntil("the contour", [&] { return system->getPath().size() == 1; }));
    EXPECT_FALSE(chooser->isVisible());
    Paths* contour = system->getPath().first();
    EXPECT_EQ(contour->getType(), PathType::Contour2D);
    EXPECT_EQ(contour->getPathName(), contour->getToolNumberStr() + QStringLiteral("2D Contour"));
    EXPECT_EQ(contour->getSelectedMeshesUuid(), std::vector<std::string>{drawing->uuid});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnImgReturn")));
    ASSERT_TRUE(pumpUntil("the contour's card", [&] {
        return list->cardOf(contour->getId()) && byhand::onScreen(list->cardOf(contour->getId()));
    }));

    // The menu's Move opens the move dialog; closing it releases the button.
    auto* menu = design.page->findChild<MenuListWidget*>();
    ASSERT_NE(menu, nullptr);
    QToolButton* move = menu->button(MenuBtnType::Move);
    ASSERT_TRUE(byhand::click(move));
    auto* moveDialog = design.page->findChild<MoveDlg*>();
    ASSERT_NE(moveDialog, nullptr);
    ASSERT_TRUE(pumpUntil("the move dialog", [&] { return moveDialog->isVisible(); }));
    EXPECT_TRUE(move->isChecked());
    QTest::keyClick(design.view, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil("the move dialog closed", [&] { return !moveDialog->isVisible(); }));
    EXPECT_FALSE(move->isChecked());
}

} // namespace

namespace {

// A binary STL of a sphere of `radius` around (radius, radius, radius), in
// `rings` x `sectors` quads: a model of as many triangles as a road wants.
QString writeSphereStl(const QString& path, float radius, int rings, int sectors)
{
    std::vector<glm::vec3> triangles;
    const auto at = [&](int ring, int sector) {
        const float theta = float(M_PI) * float(ring) / float(rings);
        const float phi = 2.0f * float(M_PI) * float(sector) / float(sectors);
        return glm::vec3(radius) + radius * glm::vec3(std::sin(theta) * std::cos(phi),
                                                      std::sin(theta) * std::sin(phi),
                                                      std::cos(theta));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            const glm::vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    QByteArray bytes(80, '\0');
    const auto put = [&](const void* data, int size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    const uint32_t count = uint32_t(triangles.size() / 3);
    put(&count, 4);
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const glm::vec3 n =
            glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]);
        const glm::vec3 unit = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 0, 1);
        put(&unit, 12);
        for (int k = 0; k < 3; ++k)
            put(&triangles[i + k], 12);
        const uint16_t attributes = 0;
        put(&attributes, 2);
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
}

// The resident memory of this process in kB, from /proc/self/status.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class NewFreesMeshes : public NewProjectRoad
{
};

} // namespace

// Project after project, each with a model drawn in the view: what lives
// once the next project shows its model is that project's alone, so the
// count of live meshes stays as it was after the first, and so does the
// count of GL names given up and not yet deleted (the model's buffers are
// made while the window's compositing context is current, which draws no
// scene frame). The resident size after each is printed for a look (it is
// no verdict).
TEST_F(NewFreesMeshes, ANewProjectLeavesNothingOfTheOldOneAlive)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    struct Model
    {
        const char* name;
        QString path;
    };
    const Model models[] = {
        {"box", roadsteps::writeBoxStl(files.filePath("box.stl"), glm::vec3(40, 30, 10))},
        {"sphere", writeSphereStl(files.filePath("sphere.stl"), 20, 100, 200)},
    };
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    std::vector<std::uint64_t> alive;
    std::vector<std::size_t> waiting;
    for (const Model& model : models)
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(model.name) + " project " + std::to_string(round + 1));
            if (!alive.empty()) {
                // Ctrl+N, "Do not save", the custom mode again.
                ASSERT_TRUE(roadsteps::newProjectByKeys(
                    *window, script, QStringLiteral("Custom 3-Axis Machining"), design));
            }
            script.answerFile({model.path});
            Mesh* shown = nullptr;
            // Drawn, so the view has made its buffers for it, and picked
            // with one click in the view.
            ASSERT_TRUE(roadsteps::addAndPickModel(design, shown));
            ASSERT_TRUE(byhand::framesPainted(*design.view));
            EXPECT_EQ(design.scene->getCoordinates().size(), 1u)
                << "the new project's work system alone";
            alive.push_back(meshesAlive());
            waiting.push_back(GlNameRelease::pendingEverywhere());
            std::cout << "[NewFreesMeshes] " << model.name << " project " << round + 1
                      << ": meshes alive " << alive.back() << ", GL names waiting "
                      << waiting.back() << ", resident " << residentKb() << " kB" << std::endl;
            EXPECT_EQ(alive.back(), alive.front());
            EXPECT_EQ(waiting.back(), waiting.front()) << "the old project's GL buffers kept";
        }
}

namespace {

// Bytes the allocator has handed out and not got back.
long heapInUse()
{
    return static_cast<long>(mallinfo2().uordblks);
}

class NewFreesProject : public NewProjectRoad
{
};

} // namespace

// Ten projects one after the other, each with a 40 000-triangle model
// drawn in the view: a closed project frees what it held, so the heap
// after the tenth stands where it stood after the second (the first
// project fills the program's lasting caches). The bound is a quarter of
// what one project's model took on the heap when it came in: were a
// project kept, the eight after the second would add eight times that.
TEST_F(NewFreesProject, TenProjectsLeaveTheHeapWhereTheSecondLeftIt)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString sphere = writeSphereStl(files.filePath("sphere.stl"), 20, 100, 200);
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    std::vector<long> heaps;
    long oneModel = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("project " + std::to_string(round + 1));
        if (round > 0) {
            ASSERT_TRUE(roadsteps::newProjectByKeys(
                *window, script, QStringLiteral("Custom 3-Axis Machining"), design));
        }
        const long before = heapInUse();
        script.answerFile({sphere});
        Mesh* shown = nullptr;
        ASSERT_TRUE(roadsteps::addAndPickModel(design, shown));
        ASSERT_TRUE(byhand::framesPainted(*design.view));
        if (round == 1)
            oneModel = heapInUse() - before;
        heaps.push_back(heapInUse());
        std::cout << "[NewFreesProject] project " << round + 1 << ": heap " << heaps.back()
                  << " bytes, resident " << residentKb() << " kB" << std::endl;
    }
    ASSERT_GT(oneModel, 0);
    const long grown = heaps.back() - heaps[1];
    std::cout << "[NewFreesProject] one model " << oneModel << " bytes, grown " << grown
              << " bytes after the second project" << std::endl;
    EXPECT_LT(grown, oneModel / 4) << "a closed project kept what it held";
}

namespace {

// The setup a project shows on its panel: the collets ticked, the stock's
// shape and size, each as the widgets read and as the project holds them.
struct ShownSetup
{
    QStringList collets;
    QString shape;
    double length = 0, width = 0, height = 0, diameter = 0;
};

ShownSetup shownSetup(QWidget* panel)
{
    ShownSetup shown;
    for (auto* box : panel->findChildren<QCheckBox*>(QRegularExpression("^ck_")))
        if (box->isChecked())
            shown.collets << box->objectName();
    shown.shape = panel->findChild<QComboBox*>(QStringLiteral("cmbShape"))->currentText();
    const auto value = [panel](const char* name) {
        return panel->findChild<UnitDoubleSpinBox*>(QLatin1String(name))->getValue();
    };
    shown.length = value("dspbLength");
    shown.width = value("dspbWidth");
    shown.height = value("dspbHeight");
    shown.diameter = value("dspbDiameter");
    return shown;
}

class NewProjectDefaults : public NewProjectRoad
{
protected:
    // The setup panel of the shown project (the custom page's or the
    // guided set-up page's).
    QWidget* setupPanel() const
    {
        for (const char* name : {"wgtCusProjectInfo", "pageStockWgt"})
            if (QWidget* panel = roadsteps::shownNamed(window, QLatin1String(name)))
                return panel;
        return nullptr;
    }
    // The project's setup and the panel's agree, and are `expected`.
    void expectSetup(const ShownSetup& expected, QVector<int> codes, StockShapeType shape)
    {
        QWidget* panel = setupPanel();
        ASSERT_NE(panel, nullptr);
        const ShownSetup shown = shownSetup(panel);
        EXPECT_EQ(shown.collets, expected.collets);
        EXPECT_EQ(shown.shape, expected.shape);
        EXPECT_DOUBLE_EQ(shown.length, expected.length);
        const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        EXPECT_EQ(project.vecClamDiameter, codes);
        const StockInfo& stock = project.stStockInfo;
        EXPECT_EQ(stock.StockShape, shape);
        EXPECT_DOUBLE_EQ(stock.length, expected.length);
        if (shape == RoundBar) {
            EXPECT_DOUBLE_EQ(shown.diameter, expected.diameter);
            EXPECT_DOUBLE_EQ(stock.diameter, expected.diameter);
        } else {
            EXPECT_DOUBLE_EQ(shown.width, expected.width);
            EXPECT_DOUBLE_EQ(shown.height, expected.height);
            EXPECT_DOUBLE_EQ(stock.width, expected.width);
            EXPECT_DOUBLE_EQ(stock.height, expected.height);
        }
    }
};

} // namespace

// A four-axis project set up by hand (a 6 mm collet beside the 3.175 one
// that is always at hand, a round bar 120 long and 50 across) and left
// with Next: a new project in another mode starts from that mode's own
// defaults, and a new project in the first mode from the setup the first
// one left.
TEST_F(NewProjectDefaults, EachModeStartsFromItsOwnDefaultsOrItsLastSetup)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    roadsteps::DesignPage design;
    const ShownSetup squareBar{{"ck_3_175mm"}, "Square", 100, 35, 35, 0};
    const ShownSetup roundBar{{"ck_3_175mm", "ck_6mm"}, "RoundBar", 120, 0, 0, 50};

    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Custom 4-Axis Machining"), design));
    ASSERT_NO_FATAL_FAILURE(expectSetup(squareBar, {1}, Square));
    QWidget* panel = setupPanel();
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("ck_6mm")));
    ASSERT_TRUE(roadsteps::chooseOnBox(panel->findChild<QComboBox*>(QStringLiteral("cmbShape")),
                                       QStringLiteral("RoundBar")));
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbLength"), QStringLiteral("120")));
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("dspbDiameter"), QStringLiteral("50")));
    ASSERT_NO_FATAL_FAILURE(expectSetup(roundBar, {1, 3}, RoundBar));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnMainCusNext")));

    // Other modes, four-axis and not: each its own defaults, nothing of
    // the last project.
    const struct
    {
        const char* mode;
        ShownSetup defaults;
    } others[] = {
        {"4-Axis Rotary Carving", squareBar},
        {"3D Model Machining", {{"ck_3_175mm"}, "Square", 100, 100, 20, 0}},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.mode);
        ASSERT_TRUE(
            roadsteps::newProjectByKeys(*window, script, QLatin1String(other.mode), design));
        ASSERT_NO_FATAL_FAILURE(expectSetup(other.defaults, {1}, Square));
    }

    // The first mode again: the setup its last project left.
    ASSERT_TRUE(roadsteps::newProjectByKeys(*window, script,
                                            QStringLiteral("Custom 4-Axis Machining"), design));
    {
        SCOPED_TRACE("Custom 4-Axis Machining again");
        ASSERT_NO_FATAL_FAILURE(expectSetup(roundBar, {1, 3}, RoundBar));
    }
}
