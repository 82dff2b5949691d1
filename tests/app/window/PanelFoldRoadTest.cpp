// The operation panels by hand in the program's own window: a new custom
// three-axis project, a drawing added through the menu and picked in the 3D
// view, two 2D pockets made through "Add Toolpath", the fold of pocket A's
// "Cutting Depth" panel remembered for A alone, and a cut deeper than the
// machine's Z travel refused by the dialog before anything is written. Only input events
// reach the widgets; boxes and file dialogs are answered by the modal seam.
#include "app/window/ApplicationStyle.h"
#include "machine/control/SafetyManager.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <vector>

namespace {

using testwait::pumpUntil;

// A 40 x 30 mm rectangle outline.
QString writeRectangleSvg(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40mm" height="30mm" )"
               R"(viewBox="0 0 40 30"><rect x="0" y="0" width="40" height="30" )"
               R"(fill="none" stroke="black" stroke-width="0.1"/></svg>)");
    return path;
}

// The machine connection's limits: a Z travel of 60 mm, nothing else tight.
void writeSixtyMillimetreZ()
{
    const QString path = SafetyManager::defaultConfigPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"safety_limits":{"axes":{"Z":{"min":-60,"max":0}}}})");
}

const QString kZOver = "This cut needs 65.000 mm of Z travel (Clearance Height 15.000 + End Depth "
                       "50.000); the machine has 60.000 mm.";

// The shown operation dialog's "Cutting Depth" panel.
QWidget* depthPanel(QWidget* page)
{
    for (QWidget* panel : byhand::findAll(page, QStringLiteral("widget_Depth")))
        if (byhand::onScreen(panel))
            return panel;
    return nullptr;
}

// The shown dialog's panel of that name.
QWidget* shownPanel(QWidget* page, const QString& name)
{
    for (QWidget* panel : byhand::findAll(page, name))
        if (byhand::onScreen(panel))
            return panel;
    return nullptr;
}

// Folded: the summary shows and the fields do not.
bool folded(QWidget* panel)
{
    if (!panel)
        return false;
    auto* body = panel->findChild<QWidget*>(QStringLiteral("widgetBody"));
    auto* summary = panel->findChild<QWidget*>(QStringLiteral("lblParamDatas"));
    return body && summary && !byhand::onScreen(body) && byhand::onScreen(summary);
}

int namedMeshes(Scene& scene, const std::string& name)
{
    int count = 0;
    for (const auto& [layer, meshes] : scene.layers)
        for (Mesh* root : meshes)
            if (root)
                root->traverse([&](Mesh* node) { count += node->name == name; });
    return count;
}

class PanelFoldRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        // The program's own look, as a user sees the window.
        applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
};

TEST_F(PanelFoldRoad, AFoldIsKeptPerOperationAndTheZLimitRefusesTheCut)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    writeSixtyMillimetreZ();

    ASSERT_TRUE(showProgramWindow(1280, 900));

    // A new custom three-axis project from the Home page.
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    Scene& scene = *design.scene;
    EXPECT_EQ(project().emSchemeType, SchemeType::Custom3D);

    // The drawing through the menu's Add, picked in the view on its edge.
    script.answerFile({writeRectangleSvg(files.filePath("rectangle.svg"))});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);

    // Pocket A through "Add Toolpath"; a click on its "Cutting Depth" title
    // folds that panel.
    auto addPocket = [&](int count) {
        ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtAddPath")));
        ASSERT_TRUE(roadsteps::clickKindCard(page, QStringLiteral("2D Pocket")));
        ASSERT_TRUE(pumpUntil("the pocket's dialog", [&] {
            return system->getPath().size() == count && byhand::onScreen(depthPanel(page));
        }));
    };
    // The custom scheme's page leads on to the operation list.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));
    addPocket(1);
    Paths* pocketA = system->getPath().first();
    ASSERT_TRUE(byhand::click(depthPanel(page), QStringLiteral("btnWgtTitle")));
    EXPECT_TRUE(folded(depthPanel(page)));

    // Back; pocket B shows its panel unfolded.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnImgReturn")));
    addPocket(2);
    EXPECT_FALSE(folded(depthPanel(page)));

    // Back; A's card shows A with the panel folded and its summary.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnImgReturn")));
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    KnifePathDragWdg* cardA = list->cardOf(pocketA->getId());
    ASSERT_NE(cardA, nullptr);
    ASSERT_TRUE(byhand::click(cardA, QStringLiteral("btnImgShowDetail")));
    ASSERT_TRUE(pumpUntil("A's dialog", [&] { return byhand::onScreen(depthPanel(page)); }));
    EXPECT_TRUE(folded(depthPanel(page)));
    auto* summary = depthPanel(page)->findChild<QLabel*>(QStringLiteral("lblParamDatas"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("Start Depth:")))
        << summary->text().toStdString();

    // Unfolded again, End Depth 50 and Clearance Height 15 typed: the Z
    // finding shows under End Depth.
    ASSERT_TRUE(byhand::click(depthPanel(page), QStringLiteral("btnWgtTitle")));
    ASSERT_TRUE(byhand::type(page, QStringLiteral("lineEditEndDepth"), QStringLiteral("50")));
    ASSERT_TRUE(
        byhand::type(page, QStringLiteral("lineEditClearanceHeight"), QStringLiteral("15")));
    auto* finding = depthPanel(page)->findChild<QLabel*>(QStringLiteral("lblEndDepthFinding"));
    ASSERT_NE(finding, nullptr);
    EXPECT_TRUE(byhand::onScreen(finding));
    EXPECT_EQ(finding->text(), kZOver);

    // Calculate is refused with it, and no toolpath is made. The open tool,
    // strategy and ramping panels are folded first, as a user would, to
    // bring Calculate into view.
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    for (const char* panel : {"widget_Tool", "widget_Strategy", "widget_RamingStrategy"})
        ASSERT_TRUE(byhand::click(shownPanel(page, QString::fromLatin1(panel)),
                                  QStringLiteral("btnWgtTitle")))
            << panel;
    const double endBefore = pocketA->getDepth()->getEndDepth();
    const double clearanceBefore = pocketA->getSafePosition().getSafeZ();
    const int stateBefore = static_cast<int>(pocketA->getPathState());
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return !script.boxes.empty(); }));
    ASSERT_EQ(script.boxes.size(), 1u);
    // The dialog refuses before writing: the operation keeps its values.
    const QStringList lines = script.boxes.front().text.split('\n');
    EXPECT_EQ(lines.value(0), "The operation cannot be calculated:");
    EXPECT_TRUE(lines.contains(kZOver)) << script.boxes.front().text.toStdString();
    EXPECT_EQ(static_cast<int>(pocketA->getPathState()), stateBefore);
    EXPECT_EQ(pocketA->getDepth()->getEndDepth(), endBefore);
    EXPECT_EQ(pocketA->getSafePosition().getSafeZ(), clearanceBefore);
    EXPECT_EQ(namedMeshes(scene, "gcode_polyline"), 0);
    const QString picture = byhand::saveGrab(window, QStringLiteral("refused"));
    EXPECT_FALSE(picture.isEmpty());
}

} // namespace
