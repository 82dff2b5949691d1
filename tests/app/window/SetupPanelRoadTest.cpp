// The project set-up and the object panel by hand in the program's window,
// with the seeded library database: a new custom three-axis project, three
// drawings opened through the menu's Add; in the project panel
// the stock material chosen on its boxes by mouse and keys down to a
// stock size entry, which sizes the stock and its grid and shows in the
// summary over the operation list; the object panel opened from the menu,
// its first layer row dragged onto the third (the coordinate system and the
// layer meshes follow), a box opened through Add and deleted from its
// model row's menu. Only
// input events reach the widgets; boxes, file dialogs and menus are
// answered by the modal seam. The window is grabbed with the panel open.
#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/MenuScript.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/CustomListWidget.h"
#include "ui/objects/ObjectDlg.h"
#include "widgets/CusComboBox.h"
#include "workspace/Application.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

QString writeSquareSvg(const QString& path, int side)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1mm\" "
                              "height=\"%1mm\" viewBox=\"0 0 %1 %1\"><rect x=\"0\" y=\"0\" "
                              "width=\"%1\" height=\"%1\" fill=\"none\" stroke=\"black\" "
                              "stroke-width=\"0.1\"/></svg>")
                   .arg(side)
                   .toUtf8());
    return path;
}

// A closed 20 x 20 x 10 box as ASCII STL.
QString writeBoxStl(const QString& path)
{
    const float c[8][3] = {{0, 0, 0},  {20, 0, 0},  {20, 20, 0},  {0, 20, 0},
                           {0, 0, 10}, {20, 0, 10}, {20, 20, 10}, {0, 20, 10}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    QByteArray text("solid box\n");
    for (const auto& q : quads) {
        const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tris) {
            text += "facet normal 0 0 0\nouter loop\n";
            for (int i : t)
                text += "vertex " + QByteArray::number(c[i][0]) + ' ' +
                        QByteArray::number(c[i][1]) + ' ' + QByteArray::number(c[i][2]) + '\n';
            text += "endloop\nendfacet\n";
        }
    }
    text += "endsolid box\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

int graphicsCount(const Coordinates* system)
{
    return system ? system->getGraphics().size() : 0;
}

class SetupPanelRoad : public FreshLibraryWindow
{
protected:
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    MenuScript menus;
};

TEST_F(SetupPanelRoad, TheStockComesFromItsSizeEntryAndTheLayersAreReordered)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 900));

    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    Scene& scene = *design.scene;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);

    // Three drawings, one after the other through Add.
    const int layersBefore = graphicsCount(system);
    for (int drawing = 0; drawing < 3; ++drawing) {
        script.answerFile({writeSquareSvg(
            files.filePath(QStringLiteral("square%1.svg").arg(drawing)), 20 + 10 * drawing)});
        ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Add")));
        ASSERT_TRUE(pumpUntil("drawing " + std::to_string(drawing + 1),
                              [&] { return graphicsCount(system) >= layersBefore + drawing + 1; }));
    }
    // A new project starts with its own empty layer.
    ASSERT_EQ(layersBefore, 1);
    ASSERT_EQ(graphicsCount(system), 4);

    // The stock material on the project panel's boxes, down to its
    // stock size entry.
    QWidget* panel = roadsteps::shownNamed(page, QStringLiteral("wgtCusProjectInfo"));
    ASSERT_NE(panel, nullptr);
    ProjectManager::getInstance().setIsProjectChanged(false);
    ASSERT_TRUE(roadsteps::chooseOnBox(panel->findChild<QComboBox*>("cmbMaterial"), "Metal"));
    ASSERT_TRUE(
        roadsteps::chooseOnBox(panel->findChild<QComboBox*>("cmbMaterial_2"), "Aluminium 5083"));
    ASSERT_TRUE(
        roadsteps::chooseOnBox(panel->findChild<QComboBox*>("cmbMaterial_3"), "150 x 100 x 8 mm"));
    const StockInfo& stock = project().stStockInfo;
    EXPECT_EQ(stock.materialobj.materialSubcategoryName, "Aluminium 5083");
    EXPECT_EQ(stock.StockShape, Square);
    EXPECT_DOUBLE_EQ(stock.length, 150.0);
    EXPECT_DOUBLE_EQ(stock.width, 100.0);
    EXPECT_DOUBLE_EQ(stock.height, 8.0);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    Mesh* grid = nullptr;
    for (const auto& [layer, meshes] : scene.layers)
        for (Mesh* root : meshes)
            if (root)
                root->traverse([&](Mesh* node) {
                    if (!grid && node->name == "grid")
                        grid = node;
                });
    ASSERT_NE(grid, nullptr);
    const glm::AABB box = grid->getWorldBounds();
    EXPECT_NEAR(box.max.x - box.min.x, 150.0f, 1e-3f);
    EXPECT_NEAR(box.max.y - box.min.y, 100.0f, 1e-3f);

    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("setup-panel-stock")).isEmpty());

    // On to the operation list: its summary shows the stock's sizes.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnMainCusNext")));
    QWidget* summary = nullptr;
    ASSERT_TRUE(pumpUntil("the summary", [&] {
        summary = roadsteps::shownNamed(page, QStringLiteral("widget_ProjectBasicInfoLabels"));
        return summary != nullptr;
    }));
    const QString sizeLine = summary->findChild<QLabel*>("lblSize")->text();
    for (const char* number : {"150", "100", "8"})
        EXPECT_TRUE(sizeLine.contains(QLatin1String(number))) << sizeLine.toStdString();

    // The object panel from the menu, on its Layers tab.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Object")));
    auto* objects = page->findChild<ObjectDlg*>();
    ASSERT_TRUE(pumpUntil("the object panel", [&] { return byhand::onScreen(objects); }));
    ASSERT_TRUE(byhand::click(objects, QStringLiteral("btn_ObjectLayer")));
    CustomListWidget* layers = objects->layerList();
    ASSERT_TRUE(pumpUntil("the layer rows", [&] { return layers->count() == 4; }));
    QList<int> ids;
    for (const Graphics* layer : system->getGraphics())
        ids << layer->getId();
    ASSERT_EQ(objects->layerIds(), ids);

    // The first row dragged onto the third.
    ASSERT_TRUE(byhand::dragRow(*layers, layers->model()->index(0, 0),
                                layers->visualItemRect(layers->item(2)).center()));
    ASSERT_TRUE(pumpUntil("the layers reordered", [&] {
        return objects->layerIds() == QList<int>({ids[1], ids[2], ids[0], ids[3]});
    }));
    QList<int> stored;
    for (const Graphics* layer : system->getGraphics())
        stored << layer->getId();
    EXPECT_EQ(stored, (QList<int>{ids[1], ids[2], ids[0], ids[3]}));
    const AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId);
    ASSERT_NE(node, nullptr);
    std::vector<std::string> children, wanted;
    for (const Mesh* child : node->children)
        children.push_back(child->uuid);
    for (const Graphics* layer : system->getGraphics())
        if (!layer->getMeshesUuidList().empty())
            wanted.push_back(layer->getMeshesUuidList().front());
    EXPECT_EQ(children, wanted);

    // Then the box through Add (its node joins the coordinate system's, so
    // from now on the layer nodes keep their order), and the panel again.
    script.answerFile({writeBoxStl(files.filePath(QStringLiteral("box.stl")))});
    ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the box", [&] { return project().lst3DModels.size() == 1; }));
    if (!byhand::onScreen(objects)) {
        ASSERT_TRUE(byhand::click(page, QStringLiteral("MenuBtn_Object")));
    }
    ASSERT_TRUE(pumpUntil("the object panel", [&] { return byhand::onScreen(objects); }));

    // The picture, with the panel open.
    ASSERT_TRUE(byhand::click(objects, QStringLiteral("btn_ObjectModel")));
    CustomListWidget* models = objects->modelList();
    ASSERT_TRUE(pumpUntil("the model row", [&] { return models->count() == 1; }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("setup-panel-road")).isEmpty());

    // "Delete" from the model row's menu, answered Yes.
    const std::vector<std::string> meshes = project().lst3DModels.front()->getMeshesUuidList();
    ASSERT_FALSE(meshes.empty());
    ASSERT_NE(scene.getMeshById(meshes.front()), nullptr);
    menus.choose(QStringLiteral("Delete"));
    script.answer(QMessageBox::Yes);
    ASSERT_TRUE(
        byhand::rightClick(models->viewport(), models->visualItemRect(models->item(0)).center()));
    ASSERT_TRUE(pumpUntil("the model deleted", [&] { return project().lst3DModels.isEmpty(); }));
    EXPECT_EQ(models->count(), 0);
    EXPECT_EQ(scene.getMeshById(meshes.front()), nullptr);
    ASSERT_FALSE(menus.menus.empty());
    EXPECT_EQ(script.boxes.back().text, "Model Remove cannot be undone.Do you want to Continue?");
}

} // namespace
