// The 2D chamfer by hand in the program's own window, under the German
// locale: a new custom three-axis project, a DXF rectangle added through
// the menu and picked on its edge in the 3D view, a 2D chamfer made through
// "Add Toolpath" with its depths typed with decimal commas and a 90 degree
// V-bit chosen in the cutter library, calculated, and the project saved with
// Ctrl+S. Only input events reach the widgets; boxes, the library and the
// file dialogs are answered through the modal seam.
#include "app/window/ApplicationStyle.h"
#include "library/CutterLibraryStore.h"
#include "library/ui/CutterLibWgt.h"
#include "model/Chamfer2DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Tool.h"
#include "project/ZipUtil.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <clocale>
#include <memory>
#include <string>

namespace {

using testwait::pumpUntil;

int namedMeshes(Scene& scene, const std::string& name)
{
    int count = 0;
    for (const auto& [layer, meshes] : scene.layers)
        for (Mesh* root : meshes)
            if (root)
                root->traverse([&](Mesh* node) { count += node->name == name; });
    return count;
}

// A click on a row of a table or tree as the user makes it: on the item's
// cell in the view's viewport (which covers the view: the view itself has
// no visible region of its own).
bool clickItem(QAbstractItemView* view, const QRect& cell)
{
    if (!view || !byhand::reachable(view->viewport()) || cell.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    return true;
}

// The first object below `value` (arrays and objects searched in order)
// whose "id" is `id`.
QJsonObject objectWithId(const QJsonValue& value, const QString& id)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value("id").toString() == id)
            return object;
        for (const QJsonValue& child : object) {
            const QJsonObject found = objectWithId(child, id);
            if (!found.isEmpty())
                return found;
        }
    } else if (value.isArray()) {
        for (const QJsonValue& child : value.toArray()) {
            const QJsonObject found = objectWithId(child, id);
            if (!found.isEmpty())
                return found;
        }
    }
    return QJsonObject();
}

class ChamferDialogRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The comma-decimal locale, for Qt's number texts and for C's.
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char* c = std::setlocale(LC_ALL, nullptr);
        previousCLocale = c ? c : "C";
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        WindowFixture::SetUp();
        resetFacadeState();
        // The program's own look, as a user sees the window.
        applyApplicationStyle(*qApp);
        // The library: one 90 degree V-bit with cutting data of one material.
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "m1", "Hardwood");
        library->cutter(true,
                        {"vbit90", QVariant(QVariant::String), "V-Bit 90", 1, 2, 6.0, 6.0, 90.0});
        library->cutter(true, {"flat6", QVariant(QVariant::String), "Flat 6", 2, 1, 6.0, 6.0});
        library->data(true, {"vbit90-m1", "m1", "vbit90"});
        library->data(true, {"flat6-m1", "m1", "flat6"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        delete CutterLibWgt::getInstance();
        library.reset();
        resetFacadeState();
        std::setlocale(LC_ALL, previousCLocale.c_str());
        QLocale::setDefault(previousLocale);
    }

    // The next box is the library: shown, its row `name` clicked, then the
    // first row of cutting data, then "btnTxtMainChoose".
    void chooseInLibrary(const QString& name)
    {
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            EXPECT_TRUE(testwait::windowExposed(&dialog));
            auto* tools = dialog.findChild<QTableWidget*>("tableWidget_tool");
            QTableWidgetItem* row = nullptr;
            for (int r = 0; tools && r < tools->rowCount() && !row; ++r)
                for (int column = 0; column < tools->columnCount() && !row; ++column)
                    if (tools->item(r, column) && tools->item(r, column)->text() == name)
                        row = tools->item(r, column);
            EXPECT_NE(row, nullptr) << "no library row " << name.toStdString();
            if (!row || !clickItem(tools, tools->visualItemRect(row))) {
                dialog.hide();
                return static_cast<int>(QDialog::Rejected);
            }
            auto* materials = dialog.findChild<QTableWidget*>("tableWidget_material");
            EXPECT_TRUE(materials && materials->rowCount() > 0);
            if (materials && materials->rowCount() > 0)
                clickItem(materials, materials->visualItemRect(materials->item(0, 0)));
            byhand::click(&dialog, QStringLiteral("btnTxtMainChoose"));
            dialog.hide();
            return dialog.result();
        });
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    QLocale previousLocale;
    std::string previousCLocale;
    std::unique_ptr<cuttertest::CutterLibraryFile> library;
};

TEST_F(ChamferDialogRoad, AChamferOfTheRectangleIsCalculatedAndSaved)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());

    ASSERT_TRUE(showProgramWindow(1280, 900));

    // A new custom three-axis project from the Home page.
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    Scene& scene = *design.scene;

    // The rectangle through the menu's Add, picked in the view on its edge.
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("rectangle.dxf"), 40, 30)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    const glm::AABB bounds = drawing->getWorldBounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 40.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 30.0f, 1e-3f);

    // A 2D chamfer through "Add Toolpath".
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Add Toolpath")));
    ASSERT_TRUE(roadsteps::clickKindCard(page, QStringLiteral("2D Chamfer")));
    ASSERT_TRUE(pumpUntil("the chamfer's dialog", [&] {
        return system->getPath().size() == 1 &&
               roadsteps::shownNamed(page, QStringLiteral("widget_Depth"));
    }));
    auto* chamfer = dynamic_cast<Chamfer2DPath*>(system->getPath().first());
    ASSERT_NE(chamfer, nullptr);
    QWidget* depth = roadsteps::shownNamed(page, QStringLiteral("widget_Depth"));
    ASSERT_NE(byhand::find(depth, QStringLiteral("Start Depth")), nullptr);
    ASSERT_NE(byhand::find(depth, QStringLiteral("Chamfer Depth")), nullptr);
    ASSERT_TRUE(byhand::type(depth, QStringLiteral("lineEditStartDepth"), QStringLiteral("0,5")));
    ASSERT_TRUE(byhand::type(depth, QStringLiteral("lineEditEndDepth"), QStringLiteral("1,5")));

    // The tool panel's library: the 90 degree V-bit.
    QWidget* tools = roadsteps::shownNamed(page, QStringLiteral("widget_Tool"));
    ASSERT_NE(tools, nullptr);
    chooseInLibrary(QStringLiteral("V-Bit 90"));
    ASSERT_TRUE(byhand::click(tools, QStringLiteral("btnChooseTool")));
    ASSERT_EQ(script.boxes.size(), 1u) << "the library was not opened";

    // Calculate.
    auto* title = qobject_cast<PathTitleWidget*>(
        byhand::findAll(page, QStringLiteral("widget_pathTitle")).value(0));
    ASSERT_NE(title, nullptr);
    const QString shownTitle = title->getTitle();
    QWidget* calculate = byhand::findAll(page, QStringLiteral("btnMainCalculate")).value(0);
    ASSERT_TRUE(byhand::scrollTo(calculate)) << "Calculate cannot be brought into view";
    ASSERT_TRUE(byhand::click(calculate));
    ASSERT_TRUE(pumpUntil("the chamfer calculated", [&] {
        return chamfer->getPathState() != PathState::None || script.boxes.size() > 1;
    }));
    for (size_t i = 1; i < script.boxes.size(); ++i)
        ADD_FAILURE() << "box: " << script.boxes[i].text.toStdString();
    EXPECT_EQ(chamfer->getPathName(), QStringLiteral("[T1]") + shownTitle);
    EXPECT_DOUBLE_EQ(chamfer->getDepth()->getStartDepth(), 0.5);
    EXPECT_DOUBLE_EQ(chamfer->getDepth()->getEndDepth(), 1.5);
    EXPECT_EQ(static_cast<int>(chamfer->getPathOrder()), 0);
    EXPECT_EQ(static_cast<int>(chamfer->getPathState()), 1);
    ASSERT_EQ(chamfer->getTools().size(), 1);
    EXPECT_EQ(chamfer->getTools().first()->getToolName(), QStringLiteral("V-Bit 90"));
    EXPECT_GT(namedMeshes(scene, "gcode_polyline"), 0);

    // Ctrl+S, with the save dialog answered.
    const QString saved = files.filePath("chamfer.bwk");
    script.answerFile({saved});
    // The progress dialog of the calculation had the focus; without a
    // window manager nothing hands it back to the window by itself.
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); }));
    QByteArray json;
    for (const QString& entry : ZipUtil::getFileList(saved)) {
        if (entry.endsWith(QLatin1String("tovrin.prj"))) {
            ASSERT_TRUE(ZipUtil::extractFile(saved, entry, json));
        }
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject stored =
        objectWithId(document.object(), QString::fromStdString(chamfer->getId()));
    ASSERT_FALSE(stored.isEmpty()) << "the chamfer is not in the project file";
    EXPECT_EQ(stored.value("depth").toObject().value("startDepth").toDouble(), 0.5);
    EXPECT_EQ(stored.value("depth").toObject().value("endDepth").toDouble(), 1.5);

    const QString picture = byhand::saveGrab(window, QStringLiteral("chamfer"));
    EXPECT_FALSE(picture.isEmpty());
}

} // namespace
