#pragma once
// Steps the roads through the main window share, each taken as a user takes
// it: a new custom three-axis project from the Home page, a drawing opened
// through the left menu's Add and picked in the view on its edge, and a box
// model opened the same way and picked on its top.
// Each returns an assertion result, so a road stops at the step that failed.

#include "app/window/MainWindow.h"
#include "app/window/MainWindowForm.h"
#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace roadsteps {

// A closed width x height polyline in millimetres, the drawing's only entity.
inline QString writeRectangleDxf(const QString& path, double width, double height)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
    const double corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (const auto& corner : corners)
        text += "10\n" + QByteArray::number(corner[0]) + "\n20\n" + QByteArray::number(corner[1]) +
                "\n";
    text += "0\nENDSEC\n0\nEOF\n";
    file.write(text);
    return path;
}

// An ASCII STL of the box from the origin to `size`, twelve triangles.
inline QString writeBoxStl(const QString& path, glm::vec3 size)
{
    const glm::vec3 c[8] = {
        {0, 0, 0},      {size.x, 0, 0},      {size.x, size.y, 0},      {0, size.y, 0},
        {0, 0, size.z}, {size.x, 0, size.z}, {size.x, size.y, size.z}, {0, size.y, size.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    QByteArray text = "solid box\n";
    for (const auto& f : faces) {
        const glm::vec3 n = glm::normalize(glm::cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]));
        text += "facet normal " + QByteArray::number(n.x) + " " + QByteArray::number(n.y) + " " +
                QByteArray::number(n.z) + "\nouter loop\n";
        for (int v : f)
            text += "vertex " + QByteArray::number(c[v].x) + " " + QByteArray::number(c[v].y) +
                    " " + QByteArray::number(c[v].z) + "\n";
        text += "endloop\nendfacet\n";
    }
    text += "endsolid box\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// What the boxes the script answered said, each on a line of its own, for
// a failure's message.
inline std::string saidInBoxes(const ModalScript& script)
{
    std::string all;
    for (const ModalSeam::BoxRecord& box : script.boxes)
        all += "\n  box: " + box.text.toStdString();
    return all;
}

// The widget named `key` among all shown windows that a user sees.
inline QWidget* shownNamed(QWidget* root, const QString& key)
{
    for (QWidget* widget : byhand::findAll(root, key))
        if (byhand::onScreen(widget))
            return widget;
    return nullptr;
}

// Ticks the project panel's Spindle Collet Diameter box for `millimetres`
// (unticked boxes only), as a user tells the program which shanks the
// machine holds, until the project holds that collet. The boxes are named
// for their size: "ck_6mm", "ck_4mm", "ck_3_175mm".
inline testing::AssertionResult holdShank(QWidget* root, double millimetres)
{
    const QString key =
        QStringLiteral("ck_%1mm").arg(QString::number(millimetres, 'g', 6).replace('.', '_'));
    const auto held = [millimetres] {
        return ProjectManager::getInstance().getProjectInfo().lstClamDiameter.contains(millimetres);
    };
    if (held())
        return testing::AssertionSuccess();
    auto* box = qobject_cast<QAbstractButton*>(shownNamed(root, key));
    if (!box)
        return testing::AssertionFailure() << "no shown collet box " << key.toStdString();
    if (!byhand::scrollTo(box) || !byhand::clickMark(box))
        return testing::AssertionFailure() << key.toStdString() << " cannot be clicked";
    return testwait::pumpUntil("the collet held", held);
}

// The project's stock of the library's material `materialId` and its 6 mm
// collet held, arranged as a road arranges its library: a new custom
// project takes both from a material catalog and a machine list the sandbox
// does not hold. The collet codes are what the project panel fills the
// diameters from (code 3 is the 6 mm collet).
inline void arrangeStockAndSixMillimetreCollet(const QString& materialId)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.stStockInfo.materialobj.materialId = materialId;
    if (!project.vecClamDiameter.contains(3))
        project.vecClamDiameter.append(3);
    if (!project.lstClamDiameter.contains(6.0))
        project.lstClamDiameter.append(6.0);
}

// The Design page of the project a road made, with its view and scene.
struct DesignPage
{
    CutterPathDesignArea* page = nullptr;
    MainWidget* view = nullptr;
    Scene* scene = nullptr;
};

// A click on the picture of the mode selector's card titled `title`, once
// the card is on screen: the title is a label, the card's own button the
// picture above it.
inline testing::AssertionResult clickModeCard(const QString& title)
{
    using testwait::pumpUntil;
    const auto titleShown = [&] {
        return byhand::onScreen(byhand::findAll(nullptr, title).value(0));
    };
    if (auto shown = pumpUntil("the mode card " + title.toStdString(), titleShown); !shown)
        return shown;
    QWidget* label = byhand::find(nullptr, title);
    QWidget* card = label ? label->parentWidget() : nullptr;
    while (card && !card->objectName().startsWith(QLatin1String("cardMode")))
        card = card->parentWidget();
    if (!card)
        return testing::AssertionFailure() << "no mode card titled " << title.toStdString();
    if (!byhand::click(card, QStringLiteral("btnMachiningModeItem")))
        return testing::AssertionFailure()
               << "the card " << title.toStdString() << " cannot be clicked";
    return testing::AssertionSuccess();
}

// A click on the picture of the kind chooser's card named `name` (the
// card's title label) under `root`.
inline bool clickKindCard(QWidget* root, const QString& name)
{
    QWidget* label = byhand::find(root, name);
    QWidget* card = label ? label->parentWidget() : nullptr;
    return card && byhand::click(card, QStringLiteral("pushButton"));
}

// The operation panel shown on the page, if any.
inline BasePathWgt* shownPanel(QWidget* page)
{
    for (BasePathWgt* panel : page->findChildren<BasePathWgt*>())
        if (byhand::onScreen(panel))
            return panel;
    return nullptr;
}

// "Next" where the page has it, "Add Toolpath" and the kind card `kind`
// (the kinds stand in a scroll area: brought in sight first), until its
// panel is shown with the new operation.
inline testing::AssertionResult openOperation(const DesignPage& design, const QString& kind,
                                              BasePathWgt*& panel, Paths*& operation)
{
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return testing::AssertionFailure() << "no coordinate system";
    const int before = system->getPath().size();
    if (byhand::onScreen(shownNamed(design.page, QStringLiteral("Next"))) &&
        !byhand::click(design.page, QStringLiteral("Next")))
        return testing::AssertionFailure() << "Next cannot be clicked";
    if (!byhand::click(design.page, QStringLiteral("btnTxtAddPath")))
        return testing::AssertionFailure() << "Add Toolpath cannot be clicked";
    QWidget* card = byhand::findAll(design.page, kind).value(0);
    if (!card || !byhand::scrollTo(card) ||
        !byhand::click(card->parentWidget(), QStringLiteral("pushButton")))
        return testing::AssertionFailure()
               << "the kind " << kind.toStdString() << " cannot be added";
    if (auto shown = testwait::pumpUntil("the operation's panel",
                                         [&] {
                                             panel = shownPanel(design.page);
                                             return system->getPath().size() == before + 1 && panel;
                                         });
        !shown)
        return shown;
    operation = system->getPath().last();
    return testing::AssertionSuccess();
}

// "Create Project" on the Home page, then the "Custom 3-Axis Machining" card,
// until the Design page's view draws.
inline testing::AssertionResult newCustom3AxisProject(MainWindow& window, DesignPage& design)
{
    using testwait::pumpUntil;
    if (!byhand::click(&window, QStringLiteral("Create Project")))
        return testing::AssertionFailure() << "Create Project cannot be clicked";
    if (auto clicked = clickModeCard(QStringLiteral("Custom 3-Axis Machining")); !clicked)
        return clicked;
    design.page = window.designArea();
    if (!design.page)
        return testing::AssertionFailure() << "no Design page";
    design.view = design.page->mainWidget();
    MainWidget* view = design.view;
    if (auto bound = pumpUntil("the view's workspace", [view] { return view->application(); });
        !bound)
        return bound;
    if (auto drawn = pumpUntil("frames of the view", [view] { return view->isValid(); }); !drawn)
        return drawn;
    design.scene = view->application()->getScene();
    return testing::AssertionSuccess();
}

// A click on the mode card titled `title` of the selector on screen, until
// the new project's Design page view draws.
inline testing::AssertionResult modeCardProject(MainWindow& window, const QString& title,
                                                DesignPage& design)
{
    using testwait::pumpUntil;
    if (auto clicked = clickModeCard(title); !clicked)
        return clicked;
    design.page = window.designArea();
    if (!design.page)
        return testing::AssertionFailure() << "no Design page";
    design.view = design.page->mainWidget();
    MainWidget* view = design.view;
    if (auto drawn = pumpUntil("the view drawing",
                               [view] { return view->application() && view->isValid(); });
        !drawn)
        return drawn;
    design.scene = view->application()->getScene();
    return testing::AssertionSuccess();
}

// "Create Project", then the guided mode card titled `title`, until the
// Design page's view draws.
inline testing::AssertionResult newSchemeProject(MainWindow& window, const QString& title,
                                                 DesignPage& design)
{
    if (!byhand::click(&window, QStringLiteral("Create Project")))
        return testing::AssertionFailure() << "Create Project cannot be clicked";
    return modeCardProject(window, title, design);
}

// Ctrl+N (a changed project's save question answered "Do not save"), then
// the mode card titled `title`, until the new project's view draws.
inline testing::AssertionResult newProjectByKeys(MainWindow& window, ModalScript& script,
                                                 const QString& title, DesignPage& design)
{
    if (ProjectManager::getInstance().getIsProjectChanged())
        script.answer(QMessageBox::Discard);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    return modeCardProject(window, title, design);
}

// The left menu's "MenuBtn_Add" (the road answers its file dialog first),
// until the drawing's outline stands in the scene; then a click on the middle
// of its lower edge in the view, until it is selected.
inline testing::AssertionResult addAndPickDrawing(const DesignPage& design, Mesh*& drawing)
{
    using testwait::pumpUntil;
    if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
        return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return testing::AssertionFailure() << "no coordinate system";
    Scene& scene = *design.scene;
    drawing = nullptr;
    const auto drawingAdded = [&] {
        for (const Graphics* layer : system->getGraphics())
            for (const std::string& id : layer->getMeshesUuidList())
                if (Mesh* root = scene.getMeshById(id))
                    root->traverse([&](Mesh* node) {
                        if (!drawing && node->kind == MeshType::Vector2D && node->geometry)
                            drawing = node;
                    });
        return drawing != nullptr;
    };
    if (auto added = pumpUntil("the drawing in the scene", drawingAdded); !added)
        return added;
    const glm::AABB bounds = drawing->getWorldBounds();
    const glm::vec3 edge((bounds.min.x + bounds.max.x) / 2, bounds.min.y, bounds.max.z);
    if (!byhand::clickView(*design.view, edge))
        return testing::AssertionFailure() << "the drawing's edge cannot be clicked in the view";
    return pumpUntil("the drawing picked", [&] { return !scene.selectedMeshes.empty(); });
}

// Chooses `text` on a combo box as a user does: a click opens its list, the
// arrow keys walk to the entry, Return takes it.
inline testing::AssertionResult chooseOnBox(QComboBox* box, const QString& text)
{
    if (!byhand::scrollTo(box) || !byhand::click(box))
        return testing::AssertionFailure() << "the box cannot be clicked";
    QAbstractItemView* list = box->view();
    if (auto open = testwait::pumpUntil("the box's list", [&] { return list->isVisible(); }); !open)
        return open;
    const int wanted = box->findText(text);
    if (wanted < 0)
        return testing::AssertionFailure() << "no entry " << text.toStdString();
    for (int step = 0; step < box->count() && list->currentIndex().row() != wanted; ++step)
        QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    return testwait::pumpUntil("the entry " + text.toStdString() + " chosen",
                               [&] { return !list->isVisible() && box->currentText() == text; });
}

// A click on the middle of the model's top in the view, until it alone is
// selected; none when it already is (the view picks on its next frame, and a
// click on the selection would be seen only after the wait). The click
// comes once the view has drawn a frame, as a user clicks on what the view
// shows: before one, the view still has the last frame's gizmo (the old
// project's selection, after a New) and takes the click for it.
inline testing::AssertionResult pickModel(const DesignPage& design, Mesh* model)
{
    if (design.scene->selectedMeshes == std::vector<Mesh*>{model})
        return testing::AssertionSuccess();
    if (auto drawn = byhand::framesPainted(*design.view, 1); !drawn)
        return drawn;
    model->updateBoundingBox();
    const glm::AABB bounds = model->getWorldBounds();
    if (!byhand::clickView(*design.view,
                           glm::vec3(bounds.getCenter().x, bounds.getCenter().y, bounds.max.z)))
        return testing::AssertionFailure() << "the model cannot be clicked in the view";
    Scene& scene = *design.scene;
    return testwait::pumpUntil("the model selected",
                               [&] { return scene.selectedMeshes == std::vector<Mesh*>{model}; });
}

// The models (meshes of `kind`) under the work coordinate systems, in the
// order they stand.
inline std::vector<Mesh*> workModels(Scene& scene, MeshType kind = MeshType::Model)
{
    std::vector<Mesh*> found;
    const auto models = scene.layers.find(scene.coordinateLayerName);
    if (models == scene.layers.end())
        return found;
    for (Mesh* root : models->second)
        if (root)
            root->traverse([&](Mesh* node) {
                if (node->geometry && node->kind == kind)
                    found.push_back(node);
            });
    return found;
}

// The left menu's "MenuBtn_Add" (the road answers its file dialog with a
// model first), until a model stands under the work coordinate system that
// did not before (a mesh of `kind`: a STEP file's is a StepModel).
inline testing::AssertionResult addModel(const DesignPage& design, Mesh*& model,
                                         MeshType kind = MeshType::Model)
{
    using testwait::pumpUntil;
    Scene& scene = *design.scene;
    const std::vector<Mesh*> before = workModels(scene, kind);
    if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
        return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
    model = nullptr;
    const auto modelAdded = [&] {
        for (Mesh* node : workModels(scene, kind))
            if (!model && std::find(before.begin(), before.end(), node) == before.end())
                model = node;
        return model != nullptr;
    };
    return pumpUntil("the model in the scene", modelAdded);
}

// addModel, then a click on the middle of its top in the view, until it
// alone is selected.
inline testing::AssertionResult addAndPickModel(const DesignPage& design, Mesh*& model)
{
    if (auto added = addModel(design, model); !added)
        return added;
    return pickModel(design, model);
}

// A left click in the middle of a row's first cell, as a user picks it.
inline void clickRow(QAbstractItemView& view, const QModelIndex& index)
{
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualRect(index).center());
}

// A click on the row, true once it is the view's current row.
inline bool pickRow(QAbstractItemView* view, const QModelIndex& index)
{
    if (!view || !index.isValid())
        return false;
    clickRow(*view, index);
    return view->currentIndex().row() == index.row();
}

// A click on the tree's item, true once it is the tree's current item.
inline bool pickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!tree || !item)
        return false;
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(item).center());
    return tree->currentItem() == item;
}

// The first row of the cutter table whose name is `name`; -1 for none.
inline int rowNamed(const QTableWidget* tools, const QString& name)
{
    for (int row = 0; tools && row < tools->rowCount(); ++row)
        if (tools->item(row, 0) && tools->item(row, 0)->text() == name)
            return row;
    return -1;
}

// The entry `text` of the window's project menu, by a click on the menu's
// button and one on the entry.
inline testing::AssertionResult chooseInProjectMenu(MainWindow& window, const QString& text)
{
    QPushButton* button = window.form()->btnProjectMenu;
    bool picked = false;
    QTimer::singleShot(0, [&] {
        QMenu* menu = button->menu();
        if (!testwait::pumpUntil("the menu open", [&] { return menu->isVisible(); }))
            return;
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                picked = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
            }
    });
    if (!byhand::click(button))
        return testing::AssertionFailure() << "the project menu cannot be clicked";
    if (!picked)
        return testing::AssertionFailure() << "the project menu has no " << text.toStdString();
    return testing::AssertionSuccess();
}

// The cutter library's box as the project menu's "Tool Lib" opens it: its
// group tree (the shipped root, then the user's) and its cutter table.
struct LibraryBox
{
    QTreeWidget* tree = nullptr;
    QTableWidget* tools = nullptr;
};

// Shows the library's box and finds its tree and table, until the tree is
// on screen; false where either is missing or the user's root is not there.
inline bool showLibrary(QDialog& dialog, LibraryBox& box)
{
    dialog.show();
    box.tree = dialog.findChild<QTreeWidget*>();
    box.tools = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidget_tool"));
    QTreeWidget* tree = box.tree;
    return tree && box.tools && tree->topLevelItemCount() >= 2 &&
           testwait::pumpUntil("the library shown", [tree] { return byhand::onScreen(tree); });
}

// Answers the cutter library's box by hand: shown, its first group, the
// cutter row `name` and the first material row clicked, then "Choose".
// Returns the box's result.
inline int chooseInLibraryByHand(QDialog& box, const QString& name)
{
    box.setResult(0);
    box.show();
    EXPECT_TRUE(testwait::windowExposed(&box));
    auto* tools = box.findChild<QTableWidget*>("tableWidget_tool");
    const auto listed = [&] {
        for (int row = 0; tools && row < tools->rowCount(); ++row)
            if (tools->item(row, 0) && tools->item(row, 0)->text() == name)
                return row;
        return -1;
    };
    // The library's groups, the first one first, until one lists the cutter
    // (drills and thread mills stand in groups of their own).
    if (auto* tree = box.findChild<QTreeWidget*>("treeWidget")) {
        std::vector<QModelIndex> groups;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QModelIndex top = tree->model()->index(i, 0);
            groups.push_back(top);
            if (tree->isExpanded(top))
                for (int j = 0; j < tree->model()->rowCount(top); ++j)
                    groups.push_back(tree->model()->index(j, 0, top));
        }
        for (const QModelIndex& group : groups) {
            clickRow(*tree, group);
            if (listed() >= 0)
                break;
        }
    }
    if (const int row = listed(); row >= 0)
        clickRow(*tools, tools->model()->index(row, 0));
    auto* materials = box.findChild<QTableWidget*>("tableWidget_material");
    if (materials && materials->rowCount() > 0 && materials->selectedItems().isEmpty())
        clickRow(*materials, materials->model()->index(0, 0));
    byhand::click(&box, QStringLiteral("btnTxtMainChoose"));
    const int result = box.result();
    box.hide();
    return result;
}

// Each cutter row shown under `page` (with `emptyOnly`, each left at
// "None") given the library's cutter `name` by hand: the row's edit button,
// the library's box answered through `script`. How many rows took it; -1
// where one did not.
inline int chooseCutterOnRows(QWidget* page, ModalScript& script, const QString& name,
                              bool emptyOnly)
{
    // Rows a recalculation replaced are deleted later, as the program's
    // event loop does by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int chosen = 0;
    for (CutterCmbWgt* row : page->findChildren<CutterCmbWgt*>()) {
        if (!byhand::onScreen(row) || (emptyOnly && !row->getCurrentTool().getToolName().isEmpty()))
            continue;
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return chooseInLibraryByHand(dialog, name);
        });
        if (!byhand::scrollTo(row) || !byhand::click(row, QStringLiteral("btnImgEdit")) ||
            !testwait::pumpUntil("the row's cutter chosen",
                                 [&] { return row->getCurrentTool().getToolName() == name; }))
            return -1;
        ++chosen;
    }
    return chosen;
}

// Each cutter row shown under `page` left at "None" given the library's
// cutter `name` by hand.
inline int chooseCutterOnEmptyRows(QWidget* page, ModalScript& script, const QString& name)
{
    return chooseCutterOnRows(page, script, name, true);
}

// A cutter a road puts into the library before the window starts; the
// diameters and lengths in millimetres.
struct LibraryCutter
{
    QString id;
    QString name;
    ToolType type = ToolType::FlatEnd;
    double shank = 6.0;
    double diameter = 6.0;
    double flute = 20.0;
    // Thread cutters: the nominal size, the pitch and the pilot drill.
    double threadSpecification = 0.0;
    double pitch = 0.0;
    double drillDiameter = 0.0;
    int metalDuty = 0; // 1: a cutter for metals
};

// `cutters` added to the library database's maker's list (in a group of
// its cutters), each with cutting data for every material of the seed, and
// the cutter store read again.
inline testing::AssertionResult addLibraryCutters(librarytest::LibraryFile& file,
                                                  const std::vector<LibraryCutter>& cutters)
{
    {
        QSqlDatabase database = file.arrange();
        QSqlQuery query(database);
        for (const LibraryCutter& cutter : cutters) {
            query.prepare(QStringLiteral(
                "INSERT INTO t_TovrinCutterList (cutterId, groupId, cutterName, cutterNumber, "
                "cutterCategoryId, cutterDiameter, cutterMaxDiameter, cutterFluteLength, "
                "cutterShoulderLength, cutterStickoutLength, threadSpecification, pitch, "
                "drillDiameter, metalDuty) VALUES (?, (SELECT groupId FROM t_TovrinCutterList "
                "WHERE groupId IS NOT NULL ORDER BY cutterId LIMIT 1), ?, 1, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?)"));
            for (const QVariant& value :
                 {QVariant(cutter.id), QVariant(cutter.name), QVariant(toolTypeCode(cutter.type)),
                  QVariant(cutter.shank), QVariant(cutter.diameter), QVariant(cutter.flute),
                  QVariant(cutter.flute + 5), QVariant(cutter.flute + 20),
                  QVariant(cutter.threadSpecification), QVariant(cutter.pitch),
                  QVariant(cutter.drillDiameter), QVariant(cutter.metalDuty)})
                query.addBindValue(value);
            if (!query.exec())
                return testing::AssertionFailure() << "cutter " << cutter.id.toStdString() << ": "
                                                   << query.lastError().text().toStdString();
            query.prepare(QStringLiteral(
                "INSERT INTO t_TovrinCutterProperties (propertiesId, materialId, cutterID, "
                "spindleSpeed, feedRate, plungeFeedRate, stepDown, stepOver, stepOverPercent, "
                "coolant) SELECT ? || materialID, materialID, ?, 12000, 600, 200, 1.0, 2.0, "
                "40.0, 0 FROM t_MaterialList"));
            query.addBindValue(cutter.id + QLatin1Char('-'));
            query.addBindValue(cutter.id);
            if (!query.exec())
                return testing::AssertionFailure()
                       << "cutting data of " << cutter.id.toStdString() << ": "
                       << query.lastError().text().toStdString();
        }
        database.close();
    }
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    for (const LibraryCutter& cutter : cutters) {
        bool listed = false;
        for (const Tools& group : CutterLibraryStore::instance().getToolGroupList())
            for (const Tool& tool : group.getTools())
                listed = listed || tool.getId() == cutter.id;
        if (!listed)
            return testing::AssertionFailure() << "the store lists no " << cutter.id.toStdString();
    }
    return testing::AssertionSuccess();
}

// The shipped cutters named `names` taken out of the library database,
// with their cutting data, and the cutter store read again: a library
// stored before those cutters were shipped.
inline testing::AssertionResult removeLibraryCutters(librarytest::LibraryFile& file,
                                                     const QStringList& names)
{
    {
        QSqlDatabase database = file.arrange();
        QSqlQuery query(database);
        for (const QString& name : names) {
            for (const char* statement :
                 {"DELETE FROM t_TovrinCutterProperties WHERE cutterID IN (SELECT cutterId FROM "
                  "t_TovrinCutterList WHERE cutterName = ?)",
                  "DELETE FROM t_TovrinCutterList WHERE cutterName = ?"}) {
                query.prepare(QLatin1String(statement));
                query.addBindValue(name);
                if (!query.exec())
                    return testing::AssertionFailure()
                           << name.toStdString() << ": " << query.lastError().text().toStdString();
            }
        }
        database.close();
    }
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    for (const Tools& group : CutterLibraryStore::instance().getToolGroupList())
        for (const Tool& tool : group.getTools())
            if (names.contains(tool.getToolName()))
                return testing::AssertionFailure()
                       << "the store still lists " << tool.getToolName().toStdString();
    return testing::AssertionSuccess();
}

// The small ball noses the library ships for a metal finish: a library
// stored before them holds no finishing cutter for aluminium.
inline QStringList shippedFinishingBalls()
{
    return {QStringLiteral("Ball Nose 1 mm"), QStringLiteral("Ball Nose 1.5 mm"),
            QStringLiteral("Ball Nose 2 mm")};
}

// The library database built from the program's own seed, as on a first
// start, then `cutters` added; all before the window starts.
inline testing::AssertionResult seedLibrary(librarytest::LibraryFile& file,
                                            const std::vector<LibraryCutter>& cutters)
{
    const LibraryProvisioning::Result made = LibraryProvisioning().ensure();
    if (made.status != LibraryProvisioning::Status::Created)
        return testing::AssertionFailure()
               << "the seeded library was not made: " << made.text.toStdString();
    return addLibraryCutters(file, cutters);
}

// The world point on the wall of a round hole standing along Z (`top` the
// middle of its opening) that a user sees best from where the camera
// stands: on the side of the hole away from the camera, as deep as the
// opening lets it be seen. False when the camera looks straight down,
// where the wall is seen edge-on.
inline bool holeWallPoint(MainWidget& view, const glm::vec3& top, float radius, float depth,
                          glm::vec3& point)
{
    const glm::mat4 seen = view.application()->camera->viewMatrix();
    // The camera looks down its negative Z.
    const glm::vec3 forward = -glm::vec3(seen[0][2], seen[1][2], seen[2][2]);
    const glm::vec2 across(forward.x, forward.y);
    const float slant = glm::length(across) / std::max(1e-3f, std::abs(forward.z));
    if (slant < 0.3f)
        return false;
    const glm::vec2 away = glm::normalize(across);
    const float down = std::min(0.5f * depth, 0.8f * radius / slant);
    point = glm::vec3(top.x + radius * away.x, top.y + radius * away.y, top.z - down);
    return true;
}

// A click on the wall of a round hole along Z in the view. The walls
// stand edge-on from above, so the view is tilted first, a drag at a time,
// until they can be seen.
inline testing::AssertionResult clickHoleWall(const DesignPage& design, const glm::vec3& top,
                                              float radius, float depth)
{
    glm::vec3 point;
    for (int drag = 0; !holeWallPoint(*design.view, top, radius, depth, point); ++drag)
        if (drag == 4 || !byhand::tiltView(*design.view, 60))
            return testing::AssertionFailure() << "the view cannot be tilted";
    return byhand::hoverAndClickView(*design.view, point);
}

// The choose button of `card` (its "wgtChooseObj"), until its 3D selection
// card shows; that card into `selection`.
inline testing::AssertionResult openFaceSelection(QWidget* card, SelectObject3DCard*& selection)
{
    auto* chooser =
        card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
    if (!chooser)
        return testing::AssertionFailure() << "no choose button";
    if (!byhand::click(chooser, QStringLiteral("btnChooseObj")))
        return testing::AssertionFailure() << "the choose button cannot be clicked";
    selection = qobject_cast<SelectObject3DCard*>(chooser->popup());
    if (!selection)
        return testing::AssertionFailure() << "no selection card";
    return testwait::pumpUntil("the selection card", [&] { return byhand::onScreen(selection); });
}

// The Design page's stack of scheme pages, the one shown, and the page of
// `kind` (not a finishing one).
inline QStackedWidget* schemeStack(const DesignPage& design)
{
    return design.page->findChild<QStackedWidget*>(QStringLiteral("stackedWidgetScheme"));
}
inline SchemeStepWidget* shownSchemePage(const DesignPage& design)
{
    QStackedWidget* stack = schemeStack(design);
    return stack ? qobject_cast<SchemeStepWidget*>(stack->currentWidget()) : nullptr;
}
inline SchemeStepWidget* schemePage(const DesignPage& design, PathType kind)
{
    QStackedWidget* stack = schemeStack(design);
    for (int i = 0; stack && i < stack->count(); ++i)
        if (auto* page = qobject_cast<SchemeStepWidget*>(stack->widget(i));
            page && page->matchesSchemePage(kind, false))
            return page;
    return nullptr;
}

// Next (or Back, when the page lies behind the shown one), until the
// scheme page of `kind` shows.
inline testing::AssertionResult nextSchemePageUntil(const DesignPage& design, PathType kind)
{
    QStackedWidget* stack = schemeStack(design);
    if (!stack)
        return testing::AssertionFailure() << "no scheme pages";
    for (int step = 0; step < 10; ++step) {
        SchemeStepWidget* shown = shownSchemePage(design);
        if (shown && shown->matchesSchemePage(kind, false))
            return testing::AssertionSuccess();
        SchemeStepWidget* wanted = schemePage(design, kind);
        const int before = stack->currentIndex();
        const QString button = wanted && stack->indexOf(wanted) < before
                                   ? QStringLiteral("btnBcak")
                                   : QStringLiteral("btnTxtMainNext");
        if (!byhand::click(design.page, button))
            return testing::AssertionFailure() << button.toStdString() << " cannot be clicked";
        if (auto moved = testwait::pumpUntil("the next page",
                                             [&] { return stack->currentIndex() != before; });
            !moved)
            return moved;
    }
    return testing::AssertionFailure() << "no page of kind " << int(kind);
}

// The page's Add, until its new card stands in the list; null when it
// does not.
template <class Card> Card* addSchemeCard(SchemeStepWidget* page)
{
    if (!page)
        return nullptr;
    const int before = page->schemeItems().size();
    if (!byhand::click(page, QStringLiteral("btnTxtAddPath")))
        return nullptr;
    if (!testwait::pumpUntil("the new card",
                             [&] { return page->schemeItems().size() == before + 1; }))
        return nullptr;
    return dynamic_cast<Card*>(page->schemeItems().last());
}

// The world point in the middle of the outline's lower edge.
inline glm::vec3 lowerEdge(Mesh* outline)
{
    const glm::AABB box = outline->getWorldBounds();
    return glm::vec3((box.min.x + box.max.x) / 2, box.min.y, box.max.z);
}

// A card's objects chosen by hand: its choose button (unless its page
// already started the choice), a click on each outline in the view (one
// taken with the one before as its group is not clicked again), and the
// selection card's confirm.
inline testing::AssertionResult chooseInView(const DesignPage& design, QWidget* card,
                                             const std::vector<Mesh*>& outlines)
{
    using testwait::pumpUntil;
    auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    if (!chooser)
        return testing::AssertionFailure() << "no choose button";
    SelectObjectPopupBase* popup = chooser->popup();
    if (!popup || !popup->isOpen()) {
        if (!byhand::click(chooser, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "the choose button cannot be clicked";
        popup = chooser->popup();
    }
    auto* selection = qobject_cast<SelectObject3DCard*>(popup);
    if (!selection)
        return testing::AssertionFailure() << "no selection card";
    if (auto open = pumpUntil("the selection card", [&] { return byhand::onScreen(selection); });
        !open)
        return open;
    Scene& scene = *design.scene;
    for (Mesh* outline : outlines) {
        const auto picked = [&] {
            return std::find(scene.selectedMeshes.begin(), scene.selectedMeshes.end(), outline) !=
                   scene.selectedMeshes.end();
        };
        if (picked())
            continue;
        if (!byhand::clickView(*design.view, lowerEdge(outline)))
            return testing::AssertionFailure() << "the outline cannot be clicked";
        if (auto done = pumpUntil("the outline picked", picked); !done)
            return done;
    }
    if (!byhand::click(selection->chooseObjBtn(), QStringLiteral("btnImgOkObj")))
        return testing::AssertionFailure() << "the confirm cannot be clicked";
    return pumpUntil("the choice ended", [&] {
        return !selection->isVisible() && chooser->getIsEndChoose() &&
               chooser->getObjCount() == int(outlines.size());
    });
}

} // namespace roadsteps
