// Rotary carving by hand on a part of revolution with a flat and a groove
// (radius 8 to 18 over 70 mm, so it stands out of a 35 mm round bar): the
// guided "4-Axis Rotary Carving" road and a custom "Rotary Carving" from a
// fresh data folder with the shipped defaults, the bar made round in the
// set-up panel. The program asks before cutting a part larger than its
// bar; answered yes, the job it exports is judged against the part's exact
// surface: no cut past the axis, no cutter inside the part beyond the
// cylinder map's grid, every lateral and rotary rapid 3 mm above the bar;
// and each card's tick is the job's replay on the bar, in its words.
#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/DefaultParamFiles.h"
#include "model/OperationVerdict.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/import/ImportFiles.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fouraxis/RotaryProgramJudge.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "workspace/Interaction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

namespace {

using testwait::pumpUntil;
namespace turned = brenwick::test::turned;

class RotaryThroughAxisByHand : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
        ASSERT_TRUE(files.isValid());
    }
    std::string boxTexts() const
    {
        std::string all;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            all += "\n  box: [" + box.title.toStdString() + "] " + box.text.toStdString();
        return all;
    }
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static QList<Paths*> generated()
    {
        QList<Paths*> all;
        for (const Coordinates* system : project().lstCoordinate)
            if (system)
                for (Paths* path : system->getPath())
                    if (path && !path->getMapGcodeMeshesUuid().empty())
                        all.push_back(path);
        return all;
    }
    QString writePart(const turned::TurnedPart& part)
    {
        const auto triangles = part.triangles();
        const QString file = files.filePath("turned.stl");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string bytes = importtest::binaryStl(uint32_t(triangles.size()), triangles);
        out.write(bytes.data(), qint64(bytes.size()));
        return file;
    }
    // The exported job of every generated operation, judged.
    turned::Verdict judgeJob(const turned::TurnedPart& part)
    {
        const QList<Paths*> paths = generated();
        std::map<int, turned::Cutter> cutters;
        for (const Paths* path : paths)
            for (const Tool* tool : path->getTools())
                cutters[tool->getToolNumber()] = {
                    tool->getDiameter(), isToolType(tool->getToolType(), ToolType::BallNose)};
        const QString file = files.filePath("job.nc");
        QString error;
        EXPECT_TRUE(Interaction::getInstance()->exportToolPaths(paths, file, false, &error))
            << error.toStdString();
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const std::string program = in.readAll().toStdString();
        Scene* scene = Interaction::getInstance()->getScene();
        Mesh* model = nullptr;
        for (const std::string& id : project().lst3DModels.first()->getMeshesUuidList())
            model = model ? model : scene->getMeshById(id);
        turned::Placement placed;
        if (model) {
            const glm::AABB box = model->getWorldBounds();
            const glm::vec3 origin =
                scene->getCoordinateById(scene->currentCoordinateId)->getPosWorld();
            // The loader centres the part's box on the axis: its own axis
            // lies off it by the box's own offset.
            glm::AABB own;
            for (const auto& t : part.triangles())
                for (int k = 0; k < 3; ++k)
                    own.extend(glm::vec3(t[3 * k], t[3 * k + 1], t[3 * k + 2]));
            placed.x0 = box.min.x - origin.x;
            placed.y0 = (box.getCenter() - own.getCenter()).y - origin.y;
            placed.z0 = (box.getCenter() - own.getCenter()).z - origin.z;
        }
        return turned::judgeProgram(program, part, placed, cutters);
    }

    // The set-up panel's shape box one up, from the square bar a new
    // four-axis project starts with to the round one.
    testing::AssertionResult makeTheBarRound()
    {
        QWidget* shape = byhand::find(design.page, QStringLiteral("cmbShape"));
        if (!shape || !byhand::scrollTo(shape))
            return testing::AssertionFailure() << "no shape box on screen";
        shape->setFocus();
        QTest::keyClick(shape, Qt::Key_Up);
        if (project().stStockInfo.StockShape != RoundBar || project().stStockInfo.diameter != 35.0)
            return testing::AssertionFailure() << "the bar is not round and 35 across";
        return testing::AssertionSuccess();
    }

    // The set-up panel's 4 mm collet ticked by hand.
    testing::AssertionResult tickThe4mmCollet()
    {
        QWidget* collet = byhand::find(design.page, QStringLiteral("ck_4mm"));
        if (!collet || !byhand::scrollTo(collet) || !byhand::clickMark(collet))
            return testing::AssertionFailure() << "no 4 mm collet to tick on screen";
        return testing::AssertionSuccess();
    }

    // The part larger than its bar was named, and the job keeps out of it.
    void expectAskedAndSound(const turned::Verdict& v)
    {
        // The loader centres the part's box on the axis: the flat moves the
        // belly out by a third of a millimetre more.
        EXPECT_NE(boxTexts().find("The model does not fit its stock: it reaches 0.7"),
                  std::string::npos)
            << boxTexts();
        EXPECT_GT(v.moves, 1000u);
        EXPECT_EQ(v.cutsPastAxis, 0u) << v.lowestCut.say();
        EXPECT_GE(v.lowestCut.value, 0.0) << v.lowestCut.say();
        EXPECT_LE(v.tipGouge(), 0.1) << v.tipClearance.say();
        EXPECT_LE(v.gouge(), 0.2) << v.clearance.say();
        EXPECT_GE(v.lowestSideRapid.value, 17.5 + 3.0 - 0.01) << v.lowestSideRapid.say();
        std::cout << "[ rotary ] lowest cut Z " << v.lowestCut.value << ", cutter " << v.gouge()
                  << " and tip " << v.tipGouge() << " into the part, lowest lateral rapid "
                  << v.lowestSideRapid.value - 17.5 << " above the bar\n";
    }

    // Every card reads the replay's verdict: what it leaves named, or made
    // within the tolerance; never a tick without a word.
    static void expectTheReplaysVerdict()
    {
        for (const Paths* path : generated()) {
            const QString said = verdictSentence(*path);
            EXPECT_NE(verdictShown(*path), VerdictShown::NotMade);
            EXPECT_TRUE(said.contains(QLatin1String("left:")) ||
                        said.contains(QLatin1String("Made within")) ||
                        said.contains(QLatin1String("meets")))
                << path->getPathName().toStdString() << ": " << said.toStdString();
            std::cout << "[ rotary ] " << path->getPathName().toStdString() << ": "
                      << said.left(200).toStdString() << "\n";
        }
    }

    // The shown operation panel of the page.
    static BasePathWgt* shownPanel(QWidget* page)
    {
        for (BasePathWgt* panel : page->findChildren<BasePathWgt*>())
            if (byhand::onScreen(panel))
                return panel;
        return nullptr;
    }

    // The library's cutter `name` into the panel's tool list.
    testing::AssertionResult chooseCutter(BasePathWgt& panel, const QString& name)
    {
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, name);
        });
        auto* list = panel.findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
        if (!list)
            return testing::AssertionFailure() << "the panel has no tool list";
        const bool empty = list->isVisible() && list->model()->rowCount() == 0;
        QWidget* button = byhand::findAll(&panel, empty ? QStringLiteral("pushButton_AddTool")
                                                        : QStringLiteral("btnChooseTool"))
                              .value(0);
        if (!byhand::scrollTo(button) || !byhand::click(button))
            return testing::AssertionFailure() << "the tool button cannot be clicked";
        return testing::AssertionSuccess();
    }

    QTemporaryDir files;
};

} // namespace

TEST_F(RotaryThroughAxisByHand, TheGuidedRoadKeepsOutOfThePartAndClearOfTheBar)
{
    ASSERT_TRUE(showProgramWindow(1400, 950));
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("4-Axis Rotary Carving"), design));
    const turned::TurnedPart part = turned::bellyWithFlatAndGroove();
    script.answerFile({writePart(part)});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the part in the scene", [&] {
        return !project().lst3DModels.isEmpty();
    })) << boxTexts();

    // The default collet holds no cutter for the part's depth; the road
    // names the 4 mm collet, which the set-up panel ticks.
    ASSERT_TRUE(tickThe4mmCollet());
    ASSERT_TRUE(makeTheBarRound());
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    auto* relief = qobject_cast<Relief4DSchemeWgt*>(stack->widget(1));
    ASSERT_NE(relief, nullptr);
    auto* chooser = relief->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    auto* calculate = relief->findChild<QPushButton*>(QStringLiteral("btnTxtGenerateCutter"));
    auto* rough = relief->findChild<QListWidget*>(QStringLiteral("lwRoughCutter"));
    ASSERT_TRUE(chooser && calculate && rough);
    // The part larger than its bar is asked about on the set-up page's
    // Next, before any cutter is recommended: answered yes.
    script.answer(QMessageBox::Yes);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the four-axis scheme page", [&] { return byhand::onScreen(relief); }))
        << boxTexts();
    ASSERT_TRUE(pumpUntil("the part chosen", [&] { return chooser->getObjCount() == 1; }));
    ASSERT_TRUE(byhand::scrollTo(calculate));
    ASSERT_TRUE(byhand::click(calculate));
    ASSERT_TRUE(pumpUntil("a roughing cutter", [&] { return rough->count() > 0; })) << boxTexts();
    // No library cutter qualifies for the finishing on the default
    // material, and the road says so: the user chooses one on its rows.
    ASSERT_GE(roadsteps::chooseCutterOnEmptyRows(design.page, script,
                                                 QStringLiteral("Ball Nose 3.175 mm")),
              0)
        << boxTexts();

    // Not asked again for the same part in the same bar.
    QWidget* generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_NE(generate, nullptr);
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the toolpaths", [&] { return !generated().isEmpty(); })) << boxTexts();
    expectAskedAndSound(judgeJob(part));
    expectTheReplaysVerdict();
    EXPECT_EQ(std::count_if(script.boxes.begin(), script.boxes.end(),
                            [](const ModalSeam::BoxRecord& box) {
                                return box.text.contains(QLatin1String("does not fit its stock"));
                            }),
              1)
        << boxTexts();
}

TEST_F(RotaryThroughAxisByHand, TheCustomRoadKeepsOutOfThePartAndClearOfTheBar)
{
    ASSERT_TRUE(showProgramWindow(1400, 950));
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Custom 4-Axis Machining"), design));
    ASSERT_TRUE(makeTheBarRound());
    // The 4 mm cutter it carves with needs its collet, on this road as on
    // the guided one: without it the carving is refused.
    ASSERT_TRUE(tickThe4mmCollet());
    const turned::TurnedPart part = turned::bellyWithFlatAndGroove();
    script.answerFile({writePart(part)});
    Mesh* model = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, model));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    // The part larger than its bar is asked about on Next, as on the
    // guided road: answered yes, go on with the part as it lies.
    script.answer(QMessageBox::Yes);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("Next")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtAddPath"))) << boxTexts();
    QWidget* kind = byhand::findAll(nullptr, QStringLiteral("Rotary Carving")).value(0);
    ASSERT_TRUE(byhand::scrollTo(kind));
    ASSERT_TRUE(byhand::click(kind->parentWidget(), QStringLiteral("pushButton")));
    BasePathWgt* panel = nullptr;
    ASSERT_TRUE(pumpUntil("the rotary panel", [&] {
        panel = shownPanel(design.page);
        return panel && system->getPath().size() == 1;
    }));
    Paths* relief = system->getPath().last();
    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Flat End 4 mm")));
    const size_t boxesBeforeCalculate = script.boxes.size();
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] { return relief->getPathState() != PathState(0); }));
    ASSERT_TRUE(relief->getPathState() == PathState(1)) << boxTexts();
    for (size_t i = boxesBeforeCalculate; i < script.boxes.size(); ++i)
        EXPECT_FALSE(script.boxes[i].text.contains(QLatin1String("does not fit its stock")))
            << "asked again at Calculate: " << boxTexts();
    expectAskedAndSound(judgeJob(part));
    expectTheReplaysVerdict();
}

namespace {

using RotaryPanelSelection = RotaryThroughAxisByHand;

// A custom "Rotary Carving" opened with nothing selected, the part then
// picked in the view: the panel says it works on the selected part,
// Calculate cuts it without a word and keeps it as the operation's own.
TEST_F(RotaryPanelSelection, APanelOpenedEmptyWorksOnThePartPickedAfter)
{
    ASSERT_TRUE(showProgramWindow(1400, 950));
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("Custom 4-Axis Machining"), design));
    ASSERT_TRUE(tickThe4mmCollet());
    turned::TurnedPart part;
    part.profile = {{0, 8}, {20, 12}, {40, 8}};
    script.answerFile({writePart(part)});
    Mesh* model = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, model));
    // A click on the empty floor beside it lets the pick go.
    Scene& scene = *design.scene;
    const glm::AABB bounds = model->getWorldBounds();
    ASSERT_TRUE(byhand::clickView(*design.view,
                                  glm::vec3(bounds.max.x + 40, bounds.max.y + 40, bounds.min.z)));
    ASSERT_TRUE(pumpUntil("nothing selected", [&] { return scene.selectedMeshes.empty(); }));

    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("Next")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtAddPath")));
    QWidget* kind = byhand::findAll(nullptr, QStringLiteral("Rotary Carving")).value(0);
    ASSERT_TRUE(byhand::scrollTo(kind));
    ASSERT_TRUE(byhand::click(kind->parentWidget(), QStringLiteral("pushButton")));
    BasePathWgt* panel = nullptr;
    ASSERT_TRUE(pumpUntil("the rotary panel", [&] {
        panel = shownPanel(design.page);
        return panel && system->getPath().size() == 1;
    }));
    Paths* relief = system->getPath().last();
    ASSERT_TRUE(relief->getSelectedMeshesUuid().empty());
    auto* line = qobject_cast<QLabel*>(
        roadsteps::shownNamed(design.page, QStringLiteral("lblOperationObjects")));
    ASSERT_NE(line, nullptr) << "the panel does not say what it works on";
    EXPECT_EQ(line->text(), "Select the objects to work on in the view.");

    ASSERT_TRUE(roadsteps::pickModel(design, model));
    ASSERT_TRUE(pumpUntil("the panel following the pick", [&] {
        return line->text() == "Works on the selected object.";
    })) << line->text().toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rotary-panel-selection")).isEmpty());

    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Flat End 4 mm")));
    script.boxes.clear();
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] { return relief->getPathState() != PathState(0); }))
        << boxTexts();
    // The bar runs on past the part's free end with no tailstock to hold
    // it: the one word the calculation may say is that it cuts that end
    // off, the part staying held.
    for (const ModalSeam::BoxRecord& box : script.boxes)
        EXPECT_TRUE(box.text.contains(QLatin1String("cuts off the bar's end past the part's free "
                                                    "end")))
            << boxTexts();
    EXPECT_TRUE(relief->getPathState() == PathState(1)) << boxTexts();
    EXPECT_EQ(relief->getSelectedMeshesUuid(), std::vector<std::string>{model->uuid});
    EXPECT_EQ(line->text(), "Works on its 1 chosen object.");
}

} // namespace
