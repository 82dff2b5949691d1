// The 2D pocket dialog by hand in the program's own window, under the German
// locale: a new custom three-axis project, a 60 x 40 mm rectangle drawn in a
// DXF added through the menu and picked in the 3D view, a 2D pocket made
// through "Add Toolpath" with "3,5" typed as its end depth, a 6 mm flat end
// chosen in the cutter library and its feed typed. Calculate names, stores
// and generates it; then a feed ceiling of 600 mm/min in the machine's
// limits file makes the same feed refused before anything is written. Only
// input events reach the widgets; boxes, the library and file dialogs are
// answered by the modal seam.
#include "machine/control/SafetyManager.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/OperationDialogRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace {

using dialogroad::scrollToSee;
using dialogroad::toolpathsOf;
using testwait::pumpUntil;

constexpr double kWidth = 60.0;
constexpr double kHeight = 40.0;

// The machine connection's limits file, with only a feed ceiling (0: none).
void writeSafetyLimits(int maxFeed)
{
    const QString path = SafetyManager::defaultConfigPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(maxFeed > 0 ? QByteArray(R"({"safety_limits":{"max_feedrate":)") +
                                 QByteArray::number(maxFeed) + "}}"
                           : QByteArray(R"({"safety_limits":{}})"));
}

std::set<std::string> toolpathIds(const Paths& path)
{
    std::set<std::string> ids;
    for (const auto& [tool, meshIds] : path.getMapGcodeMeshesUuid())
        ids.insert(meshIds.begin(), meshIds.end());
    return ids;
}

using PocketDialogRoad = OperationDialogRoad;

TEST_F(PocketDialogRoad, APocketIsCalculatedThenRefusedOverTheFeedCeiling)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    writeSafetyLimits(0);

    // A new custom three-axis project from the Home page, the drawing
    // through the menu's Add, picked in the view on its edge.
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, files, kWidth, kHeight, drawing));
    Scene& scene = *design.scene;
    const glm::AABB bounds = drawing->getWorldBounds();

    // The 2D pocket through "Add Toolpath".
    BasePathWgt* dialog = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(openDialog(design, QStringLiteral("2D Pocket"), dialog, pocket));
    ASSERT_EQ(pocket->getType(), PathType::Pocket2D);

    // End depth in the German form, the library's 6 mm flat end, feed 800.
    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("lineEditEndDepth"), QStringLiteral("3,5")));
    chooseInLibrary(QStringLiteral("Flat 6"));
    // An empty list takes the cutter with "Add Tool", a default one is
    // replaced with "Choose Tool".
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
    ASSERT_NE(list, nullptr);
    const bool empty = list->model()->rowCount() == 0;
    ASSERT_TRUE(byhand::click(dialog, empty ? QStringLiteral("pushButton_AddTool")
                                            : QStringLiteral("btnChooseTool")));
    ASSERT_EQ(script.boxes.size(), 1u) << "the library was not asked for";
    script.boxes.clear();
    ASSERT_TRUE(scrollToSee(dialog, QStringLiteral("wgtFeedRate")));
    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("wgtFeedRate"), QStringLiteral("800")));

    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return pocket->getPathState() != PathState::None || !script.boxes.empty();
    }));
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    const QString title = dialog->titlePanel()->getTitle();
    EXPECT_EQ(pocket->getPathName(), QStringLiteral("[T1]") + title);
    EXPECT_DOUBLE_EQ(pocket->getDepth()->getEndDepth(), 3.5);
    ASSERT_EQ(pocket->getTools().size(), 1);
    EXPECT_EQ(pocket->getTools().first()->getFeedrate(), 800);
    EXPECT_DOUBLE_EQ(pocket->getTools().first()->getDiameter(), kCutterDiameter);

    // Its toolpath: every move below the top stays inside the rectangle
    // with the cutter's whole width, and goes no deeper than 3.5.
    const std::vector<Mesh*> toolpaths = toolpathsOf(*pocket, scene);
    ASSERT_FALSE(toolpaths.empty());
    const double top = bounds.max.z;
    const double radius = kCutterDiameter / 2.0;
    double deepest = std::numeric_limits<double>::max();
    int below = 0;
    for (Mesh* mesh : toolpaths) {
        EXPECT_EQ(mesh->name, "gcode_polyline");
        for (const glm::vec3& point : mesh->geometry->position.data) {
            const glm::vec3 world = glm::vec3(mesh->worldMatrix * glm::vec4(point, 1.0f));
            const double depth = world.z - top;
            deepest = std::min(deepest, depth);
            if (depth > -1e-4)
                continue;
            ++below;
            EXPECT_GE(world.x, bounds.min.x + radius - 1e-3) << world.x << ' ' << world.y;
            EXPECT_LE(world.x, bounds.max.x - radius + 1e-3) << world.x << ' ' << world.y;
            EXPECT_GE(world.y, bounds.min.y + radius - 1e-3) << world.x << ' ' << world.y;
            EXPECT_LE(world.y, bounds.max.y - radius + 1e-3) << world.x << ' ' << world.y;
        }
    }
    EXPECT_GT(below, 0);
    EXPECT_NEAR(deepest, -3.5, 1e-4);

    // A feed ceiling of 600 mm/min: the same feed typed again is flagged
    // on its field, and Calculate refuses before writing anything. The
    // calculation's progress box took the keyboard with it; the window
    // takes it back as a window manager would give it.
    writeSafetyLimits(600);
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    const QString over = "Feed Rate 800 mm/min exceeds the machine's limit of 600 mm/min.";
    ASSERT_TRUE(scrollToSee(dialog, QStringLiteral("wgtFeedRate")));
    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("wgtFeedRate"), QStringLiteral("800")));
    auto* feed = dialog->findChild<UnitDoubleSpinBox*>(QStringLiteral("wgtFeedRate"));
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->property("invalid").toBool());
    EXPECT_EQ(feed->toolTip(), over);
    const QJsonObject before = pocket->toJson();
    const std::set<std::string> meshesBefore = toolpathIds(*pocket);
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return !script.boxes.empty(); }));
    ASSERT_EQ(script.boxes.size(), 1u);
    const QStringList lines = script.boxes.front().text.split('\n');
    EXPECT_EQ(lines.value(0), "The operation cannot be calculated:");
    EXPECT_TRUE(lines.contains(over)) << script.boxes.front().text.toStdString();
    EXPECT_EQ(pocket->toJson(), before);
    EXPECT_EQ(toolpathIds(*pocket), meshesBefore);
    EXPECT_EQ(toolpathsOf(*pocket, scene).size(), toolpaths.size());
    const QString picture = byhand::saveGrab(window, QStringLiteral("refused"));
    EXPECT_FALSE(picture.isEmpty());
}

} // namespace
