// Applying operations on the Design page: the checks before computing, the
// preparation of the face-based kinds, the state, card and saved defaults
// after computing, and the failures that must not pass as success.

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/DefaultParamFiles.h"
#include "model/DepthMarks.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationVReliefPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "model/VCarvePath.h"
#include "model/VToolPath.h"
#include "project/scheme/BaseSchemeItemInfo.h"
#include "project/scheme/Pocket3DSchemeItemInfo.h"
#include "recommend/ToolRecommendationStatus.h"
#include "ui/design/OperationWarnings.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/dialogs/ReliefPathWgt.h"
#include "ui/operations/rules/ToolRules.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/MyMessageBox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using machiningpage::MachiningPageTest;

// The relief dialog, counting how often the page refreshes it.
class CountingDialog : public ReliefPathWgt
{
public:
    void setPathInfo(Paths* path) override
    {
        ++refreshes;
        ReliefPathWgt::setPathInfo(path);
    }
    int refreshes = 0;
};

// A recording generator that notes whether auto-save was paused while it ran.
class PauseProbe : public bridgetest::RecordingPathGenerator
{
public:
    using RecordingPathGenerator::RecordingPathGenerator;
    bridgetest::PreviewMap generateToScene(ContourParam& param, int& result, bool a,
                                           bool b) override
    {
        pausedDuringRun = ProjectManager::getInstance().isAutoSavePaused();
        return RecordingPathGenerator::generateToScene(param, result, a, b);
    }
    bool pausedDuringRun = false;
};

std::unique_ptr<Contour2DPath> contourOn(Mesh* outline, double start, double end)
{
    auto path = std::make_unique<Contour2DPath>();
    path->setType(PathType::Contour2D);
    path->appendTool(bridgetest::cutter());
    path->setSelectedMeshesUuid({outline->uuid});
    path->setDepth(Depth(start, end));
    path->setSafePosition(bridgetest::shippedHeights());
    return path;
}

QString defaultsFile(PathType type)
{
    return DefaultParamFiles::projectFolder() +
           DefaultParamFiles::fileNameForType(static_cast<int32_t>(type));
}

QProgressDialog* progressOf(CutterPathDesignArea& page)
{
    return page.mainWidget()->findChild<QProgressDialog*>();
}

KnifePathControl* listOf(CutterPathDesignArea& page)
{
    return page.findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
}

TEST_F(MachiningPageTest, ApplyOperationChecksTheDepthOrderOfTwoDKinds)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    struct Case
    {
        double start;
        double end;
        bool refused;
    };
    for (const Case& c : {Case{2.0, 2.0, false}, Case{2.001, 2.0, true}, Case{0.0, 3.0, false}}) {
        SCOPED_TRACE(c.start);
        boxes->boxes.clear();
        work->paths->runs = 0;
        listOf(*page)->setNeedPreview(false);
        auto path = contourOn(outline, c.start, c.end);
        const int result = page->sltApplyPath(path.get());
        EXPECT_TRUE(listOf(*page)->needPreview());
        if (c.refused) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(path->getPathState(), PathState::Failed);
            EXPECT_EQ(work->paths->runs, 0);
            EXPECT_EQ(shownTexts(),
                      QStringList{"Data error, start depth is greater than end depth."});
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(path->getPathState(), PathState::Success);
            EXPECT_EQ(work->paths->runs, 1);
            EXPECT_TRUE(shownTexts().isEmpty());
        }
    }
}

TEST_F(MachiningPageTest, ApplyOperationPairsVBitCutters)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    struct Case
    {
        std::vector<int> types;
        bool refused;
        std::vector<int> applied;
    };
    const Case cases[] = {
        {{2, 1}, false, {1, 2}},       {{0, 2}, false, {2, 0}}, {{1, 2}, false, {1, 2}},
        {{1, 1}, true, {1, 1}},        {{1}, true, {1}},        {{2}, false, {2}},
        {{1, 1, 1}, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.types));
        boxes->boxes.clear();
        VToolPath path;
        path.setType(PathType::VTool);
        path.setSelectedMeshesUuid({outline->uuid});
        for (int type : c.types)
            path.appendTool(bridgetest::cutter(6.0, 1.0, type));
        const int result = page->sltApplyPath(&path);
        std::vector<int> applied;
        for (const Tool* tool : path.getTools())
            applied.push_back(tool->getToolType());
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(shownTexts().contains("VToolPath requires one VTool."), c.refused);
        if (c.refused) {
            EXPECT_EQ(result, -1);
        }
    }
}

// Every cutter of the shipped library that the V-tool's cutter rule lets
// onto its card is one that Apply then takes alone, and the other way
// round: the 30 degree engraving bits, once offered and then refused,
// carve as V-bits.
TEST_F(MachiningPageTest, VBitOffersWhatItTakes)
{
    QFile seed(QStringLiteral(":/library/seed_library.json"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QJsonArray cutters = QJsonDocument::fromJson(seed.readAll())
                                   .object()
                                   .value(QStringLiteral("tables"))
                                   .toObject()
                                   .value(QStringLiteral("t_TovrinCutterList"))
                                   .toArray();
    ASSERT_FALSE(cutters.isEmpty());
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    int offered = 0;
    for (const QJsonValue& row : cutters) {
        const QJsonObject c = row.toObject();
        const std::string name = c.value(QStringLiteral("cutterName")).toString().toStdString();
        Tool* tool = bridgetest::cutter(c.value(QStringLiteral("cutterMaxDiameter")).toDouble(),
                                        1.0, c.value(QStringLiteral("cutterCategoryId")).toInt());
        tool->setAngle(c.value(QStringLiteral("cutterAngle")).toDouble());
        tool->setTipDiameter(c.value(QStringLiteral("cutterTipDiameter")).toDouble());
        const bool offers = toolTypeRefusal(PathType::VTool, *tool, {}).isEmpty();
        boxes->boxes.clear();
        VToolPath path;
        path.setType(PathType::VTool);
        path.setSelectedMeshesUuid({outline->uuid});
        path.appendTool(tool);
        page->sltApplyPath(&path);
        const bool refused = shownTexts().contains("VToolPath requires one VTool.");
        // A flat end alone is offered as the clearing cutter beside a bit,
        // and Apply asks for the bit.
        const bool clearing = isToolType(tool->getToolType(), ToolType::FlatEnd);
        if (offers && !clearing) {
            EXPECT_FALSE(refused) << name << ": offered, then refused";
        }
        EXPECT_EQ(offers, clearing || isConeBit(tool->getToolType())) << name;
        offered += offers && !clearing;
    }
    EXPECT_GT(offered, 0) << "no bit of the library is offered";
}

TEST_F(MachiningPageTest, ApplyOperationAsksBeforeItChangesAReliefBoundary)
{
    Mesh* model = work->outline({{0, 0}, {5, 0}, {5, 5}});
    model->kind = MeshType::Model;
    Mesh* drawing = work->rectangle(20, 0, 5, 5);
    struct Case
    {
        std::vector<std::string> ids;
        int bound;
        bool proceed;
        int boundAfter;
        bool refreshed;
    };
    const Case cases[] = {
        {{model->uuid}, 2, false, 2, false},
        {{model->uuid}, 2, true, 0, true},
        {{model->uuid}, 1, true, 1, false}, // no notice: passes as it is
        {{model->uuid, drawing->uuid}, 0, true, 2, true},
        {{model->uuid, drawing->uuid}, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size() * 10 + c.bound);
        boxes->boxes.clear();
        Relief3DPath path;
        path.setType(PathType::Relief3D);
        // With a cutter: a cutterless one is refused after the notice.
        path.appendTool(bridgetest::cutter());
        path.setSelectedMeshesUuid(c.ids);
        path.setBoundType(BoundType(c.bound));
        path.setBoundOffset(1.5f);
        CountingDialog dialog;
        dialog.setPathInfo(&path);
        dialog.refreshes = 0;
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, page.get(),
                         &CutterPathDesignArea::sltApplyPath, Qt::DirectConnection);
        const bool notice = c.bound == 2 || c.ids.size() == 2;
        if (notice)
            boxes->answer(c.proceed ? MyMessageBox::AcceptRole : MyMessageBox::RejectRole);
        const int result = dialog.apply();
        EXPECT_EQ(static_cast<int>(path.getBoundType()), c.boundAfter);
        EXPECT_EQ(dialog.refreshes > 0, c.refreshed);
        if (!c.proceed) {
            EXPECT_EQ(result, -1);
        }
        // A run after the notice adds the relief's own message: the flat
        // outline leaves it nothing to carve. The notice comes first.
        const auto notices =
            std::count_if(boxes->boxes.begin(), boxes->boxes.end(), [](const auto& box) {
                return box.buttons == QStringList{"Continue", "Cancel"};
            });
        ASSERT_EQ(notices, notice ? 1 : 0);
        if (notice) {
            EXPECT_EQ(boxes->boxes[0].title, "Tips");
            EXPECT_EQ(boxes->boxes[0].buttons, (QStringList{"Continue", "Cancel"}));
        }
        if (c.ids.size() == 2 && c.proceed) {
            EXPECT_EQ(path.getBoundOffset(), 0.0f);
        }
    }
}

TEST_F(MachiningPageTest, ApplyOperationKeepsRotaryReliefHeightsAboveTheStock)
{
    Mesh* drawing = work->rectangle(0, 0, 5, 5);
    const QString clearance = "To avoid tool collision, please ensure that the Clearance Height "
                              "is higher than the surface height of the blank material.";
    const QString retract = "To avoid tool collision, please ensure that the Retract Height is "
                            "higher than the surface height of the blank material.";
    struct Case
    {
        StockShapeType shape;
        double safeZ;
        double startZ;
        QString message;
    };
    const Case cases[] = {
        {StockShapeType(0), 20.0, 20.0, QString()}, {StockShapeType(0), 19.99, 5.0, clearance},
        {StockShapeType(0), 20.0, 19.99, retract},  {Square, 25.0, 25.0, QString()},
        {Square, 24.99, 25.0, clearance},           {Square, 25.0, 24.99, retract},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.shape).arg(c.safeZ).arg(c.startZ).toStdString());
        boxes->boxes.clear();
        StockInfo& stock = project().stStockInfo;
        stock.StockShape = c.shape;
        stock.diameter = 40.0;
        stock.width = 30.0;
        stock.height = 40.0;
        RotationReliefPath path;
        path.setType(PathType::RotationRelief);
        path.setSelectedMeshesUuid({drawing->uuid});
        SafePosition safe;
        safe.setSafeZ(c.safeZ);
        safe.setStartZ(c.startZ);
        path.setSafePosition(safe);
        const int result = page->sltApplyPath(&path);
        EXPECT_EQ(path.getIsSquareStockShape(), c.shape == Square);
        if (c.message.isEmpty()) {
            // Past both heights, the cutterless operation is refused before
            // its generator.
            EXPECT_EQ(shownTexts(), QStringList{"The operation has no cutter."});
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(shownTexts(), QStringList{c.message});
        }
    }
}

TEST_F(MachiningPageTest, ApplyOperationWritesTheDrillDepthFromTheChosenFaces)
{
    // A stock deep enough to hold the faces' model, so it fits its stock.
    facade->changeGrid(100.0f, 100.0f, 40.0f, true, true);
    struct Case
    {
        std::vector<int> faces;
        std::vector<float> bottoms;
        double end;
    };
    const Case cases[] = {
        {{3}, {-8.5f}, 8.5},
        {{3, 4, 5}, {-5.0f, -5.0f, -5.0f}, 5.0},
        {{3, 4}, {-5.0f, -6.0f}, kDepthNotSet},
        {{}, {}, 7.0}, // nothing chosen: the depth stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.size());
        Mesh* model = machiningpage::stepFaces(scene(), c.faces, c.bottoms,
                                               std::vector<float>(c.faces.size(), 0));
        Drill3DPath path;
        path.setSafePosition(bridgetest::shippedHeights());
        path.setType(PathType::Drill3D);
        path.setSelectedMeshesUuid({model->uuid});
        path.setDepth(Depth(0.0, 7.0));
        page->sltApplyPath(&path);
        EXPECT_EQ(path.getDepth()->getEndDepth(), c.end);
    }
    // Without a cutter the generator's -5 has the drill's own message.
    EXPECT_TRUE(shownTexts().contains("no tool selected"));

    // Holes of different depths are still generated: the drill's generator
    // measures each hole itself.
    Mesh* holes = machiningpage::stepFaces(scene(), {3, 4}, {-5.0f, -6.0f}, {0.0f, 0.0f});
    Drill3DPath drill;
    drill.setSafePosition(bridgetest::shippedHeights());
    drill.setType(PathType::Drill3D);
    drill.appendTool(bridgetest::cutter(3.0, 1.0, 5));
    drill.setSelectedMeshesUuid({holes->uuid});
    const int runs = work->paths->runs;
    EXPECT_EQ(page->sltApplyPath(&drill), 0);
    EXPECT_EQ(work->paths->runs, runs + 1);
    EXPECT_EQ(drill.getDepth()->getEndDepth(), kDepthNotSet);
}

TEST_F(MachiningPageTest, ApplyOperationRefusesNotSetDepthsOfThreadsAndChamfers)
{
    // A stock deep enough to hold the faces' model, so it fits its stock.
    facade->changeGrid(100.0f, 100.0f, 40.0f, true, true);
    const QString differing = "The chosen faces lie at different depths. Enter the depth to use.";
    // Two walls from the same top down to different bottoms.
    Mesh* uneven = machiningpage::stepFaces(scene(), {3, 4}, {-10.0f, -9.0f}, {-2.0f, -2.0f});
    Mesh* even = machiningpage::stepFaces(scene(), {3}, {-10.0f}, {-2.0f});

    Thread3DPath thread;
    thread.setSafePosition(bridgetest::shippedHeights());
    thread.setType(PathType::Thread3D);
    thread.setSelectedMeshesUuid({uneven->uuid});
    EXPECT_EQ(page->sltApplyPath(&thread), -1);
    EXPECT_EQ(thread.getPathState(), PathState::Failed);
    EXPECT_EQ(thread.getDepth()->getStartDepth(), 2.0);
    EXPECT_EQ(thread.getDepth()->getEndDepth(), kDepthNotSet);
    EXPECT_EQ(shownTexts(), QStringList{differing});

    boxes->boxes.clear();
    Thread3DPath single;
    single.setSafePosition(bridgetest::shippedHeights());
    single.setType(PathType::Thread3D);
    single.setSelectedMeshesUuid({even->uuid});
    page->sltApplyPath(&single);
    EXPECT_EQ(single.getDepth()->getStartDepth(), 2.0);
    EXPECT_EQ(single.getDepth()->getEndDepth(), 10.0);
    EXPECT_FALSE(shownTexts().contains(differing));

    boxes->boxes.clear();
    Chamfer3DPath chamfer;
    chamfer.setSafePosition(bridgetest::shippedHeights());
    chamfer.setType(PathType::Chamfer3D);
    chamfer.setChooseType(1);
    chamfer.alreadyChamfer = true;
    chamfer.setSelectedMeshesUuid({uneven->uuid});
    chamfer.setDepth(Depth(0.0, 1.0));
    EXPECT_EQ(page->sltApplyPath(&chamfer), -1);
    EXPECT_EQ(chamfer.getDepth()->getEndDepth(), kChamferEndDepthNotSet);
    EXPECT_EQ(shownTexts(), QStringList{differing});
}

// A lower edge line that reports its deletion.
class WatchedLine : public Mesh
{
public:
    explicit WatchedLine(bool& gone) : Mesh(nullptr, nullptr, MeshType::Vector2D), gone(gone) {}
    ~WatchedLine() override { gone = true; }

private:
    bool& gone;
};

TEST_F(MachiningPageTest, ApplyOperationFreesTheLowerEdgeLinesOfAChamferRun)
{
    // A stock deep enough to hold the faces' model, so it fits its stock.
    facade->changeGrid(100.0f, 100.0f, 40.0f, true, true);
    // The generator hands back the lines its callback made outside the
    // scene; nobody else holds them once the run is over.
    Mesh* faces = machiningpage::stepFaces(scene(), {3}, {-10.0f}, {-2.0f});
    bool gone = false;
    work->paths->chamferLines = {new WatchedLine(gone)};
    Chamfer3DPath chamfer;
    chamfer.setSafePosition(bridgetest::shippedHeights());
    chamfer.setType(PathType::Chamfer3D);
    chamfer.setChooseType(1);
    chamfer.alreadyChamfer = true;
    Tool* vbit = bridgetest::cutter(6.0, 1.0, 2);
    vbit->setAngle(90.0);
    vbit->setHalfAngle(45.0);
    vbit->setTipDiameter(0.2);
    chamfer.appendTool(vbit);
    chamfer.setSelectedMeshesUuid({faces->uuid});
    chamfer.setDepth(Depth(0.0, 1.0));
    const int runs = work->paths->runs;
    page->sltApplyPath(&chamfer);
    work->paths->chamferLines.clear();
    EXPECT_EQ(work->paths->runs, runs + 1);
    EXPECT_TRUE(gone);
}

// The engine throws after it made the lower edge lines: the run fails with
// the engine's text, and the lines go all the same.
using ChamferDialogThrow = MachiningPageTest;

TEST_F(ChamferDialogThrow, AThrowingEngineLeavesNoEdgeLinesBehind)
{
    // A stock deep enough to hold the faces' model, so it fits its stock.
    facade->changeGrid(100.0f, 100.0f, 40.0f, true, true);
    Mesh* faces = machiningpage::stepFaces(scene(), {3}, {-10.0f}, {-2.0f});
    bool gone = false;
    work->paths->chamferLines = {new WatchedLine(gone)};
    work->paths->script.throws = true;
    Chamfer3DPath chamfer;
    chamfer.setSafePosition(bridgetest::shippedHeights());
    chamfer.setType(PathType::Chamfer3D);
    chamfer.setChooseType(1);
    chamfer.alreadyChamfer = true;
    Tool* vbit = bridgetest::cutter(6.0, 1.0, 2);
    vbit->setAngle(90.0);
    vbit->setHalfAngle(45.0);
    vbit->setTipDiameter(0.2);
    chamfer.appendTool(vbit);
    chamfer.setSelectedMeshesUuid({faces->uuid});
    chamfer.setDepth(Depth(0.0, 1.0));
    const size_t shown = boxes->boxes.size();
    EXPECT_NE(page->sltApplyPath(&chamfer), 0);
    work->paths->chamferLines.clear();
    work->paths->script.throws = false;
    EXPECT_TRUE(gone);
    EXPECT_EQ(chamfer.getPathState(), PathState::Failed);
    ASSERT_EQ(boxes->boxes.size(), shown + 1);
    EXPECT_EQ(boxes->boxes.back().text, "engine failure");
}

TEST_F(MachiningPageTest, ApplyOperationHidesChosenContoursUnlessTheDialogKeepsThem)
{
    Mesh* contour = work->rectangle(0, 0, 10, 10);
    Mesh* other = work->rectangle(20, 0, 10, 10);
    struct Case
    {
        bool editFinished;
        int code;
        bool contourVisible;
    };
    for (const Case& c : {Case{false, 0, false}, Case{false, -2, false}, Case{true, 0, true},
                          Case{false, -6, true}}) {
        SCOPED_TRACE(c.code);
        contour->visible = false;
        work->paths->script.code = c.code;
        Contour3DPath path;
        path.setSafePosition(bridgetest::shippedHeights());
        path.setType(PathType::Contour3D);
        path.appendTool(bridgetest::cutter());
        path.setDepth(Depth(0.0, 1.0));
        path.setSelectedMeshesUuid({contour->uuid, other->uuid});
        path.setContourMeshList({contour->uuid});
        path.isReturnedToList = c.editFinished;
        page->sltApplyPath(&path);
        EXPECT_EQ(work->paths->handedMeshes.size(), 2u);
        EXPECT_EQ(contour->visible, c.contourVisible);
        EXPECT_TRUE(other->visible);
    }
}

TEST_F(MachiningPageTest, ApplyOperationFailsKindsWithoutAGenerator)
{
    VCarvePath vcarve;
    vcarve.setType(PathType::VCarve);
    RotationVReliefPath rotaryV;
    rotaryV.setType(PathType::Rotation4D);
    Paths unknown;
    unknown.setType(PathType(42));
    struct Case
    {
        Paths* path;
        QStringList messages;
    };
    const QString notYet = "This operation kind cannot be computed yet.";
    for (const Case& c : {Case{&vcarve, {notYet}}, Case{&unknown, {notYet}}, Case{&rotaryV, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.path->getType()));
        boxes->boxes.clear();
        EXPECT_EQ(page->sltApplyPath(c.path), -1);
        EXPECT_EQ(c.path->getPathState(), PathState::Failed);
        EXPECT_EQ(shownTexts(), c.messages);
    }
    EXPECT_FALSE(QFile::exists(defaultsFile(PathType::VCarve)));
}

TEST_F(MachiningPageTest, ApplyOperationTurnsAGeneratorExceptionIntoAMessage)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    work->paths->script.throws = true;
    auto path = contourOn(outline, 0.0, 1.0);
    EXPECT_EQ(page->sltApplyPath(path.get()), -1);
    EXPECT_EQ(path->getPathState(), PathState::Failed);
    EXPECT_EQ(shownTexts(), QStringList{"engine failure"});
    EXPECT_FALSE(progressOf(*page)->isVisible());
    EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
}

// Named with the writers' finite-number cases: the operation's program is
// written as the job export writes it, and a refusal fails the operation.
using WriterFiniteNumbersApply = MachiningPageTest;

TEST_F(WriterFiniteNumbersApply, AToolpathAtANaNFailsTheOperationWithTheWritersReason)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    work->paths->script.previews = 1;
    work->paths->script.nonFinite = true;
    auto path = contourOn(outline, 0.0, 1.0);
    path->setPathName("Outline");
    EXPECT_EQ(page->sltApplyPath(path.get()), -1);
    EXPECT_EQ(path->getPathState(), PathState::Failed);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains("Move 1 of the toolpath")) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains("\"Outline\"")) << shown.front().toStdString();

    // The same operation with finite moves is computed.
    work->paths->script.nonFinite = false;
    EXPECT_EQ(page->sltApplyPath(path.get()), 0);
    EXPECT_EQ(path->getPathState(), PathState::Success);
}

TEST_F(MachiningPageTest, ApplyOperationPausesAutoSaveWhileItComputes)
{
    auto probe = std::make_unique<PauseProbe>(scene());
    PauseProbe* recorder = probe.get();
    work->app.pathGenerator = std::move(probe);
    work->paths = recorder;
    recorder->script.previews = 1;
    auto path = contourOn(work->rectangle(0, 0, 10, 10), 0.0, 1.0);
    EXPECT_EQ(page->sltApplyPath(path.get()), 0);
    EXPECT_TRUE(recorder->pausedDuringRun);
    EXPECT_FALSE(ProjectManager::getInstance().isAutoSavePaused());
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(MachiningPageTest, ApplyOperationSavesTheKindsDefaultsOnlyOnSuccess)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    auto path = contourOn(outline, 0.0, 1.0);
    path->setPathName("Probe contour");
    work->paths->script.code = -2;
    EXPECT_EQ(page->sltApplyPath(path.get()), -2);
    EXPECT_EQ(shownTexts(), QStringList{"There is a non-closed graphic in the selected graphic, "
                                        "and the vector contour tool path cannot be generated!"});
    EXPECT_FALSE(QFile::exists(defaultsFile(PathType::Contour2D)));

    work->paths->script.code = 0;
    EXPECT_EQ(page->sltApplyPath(path.get()), 0);
    QFile saved(defaultsFile(PathType::Contour2D));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Probe contour"));
}

TEST_F(MachiningPageTest, ApplyOperationRecalculatesEveryOperationInOrder)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    auto refused = contourOn(outline, 3.0, 1.0);
    auto second = contourOn(outline, 0.0, 1.0);
    auto third = contourOn(outline, 0.0, 2.0);
    int runsAtFirstMessage = -1;
    boxes->act([&](QDialog&, const ModalSeam::BoxRecord&) {
        runsAtFirstMessage = work->paths->runs;
        return 0;
    });
    page->sltRecalculatePaths({refused.get(), second.get(), third.get()});
    EXPECT_EQ(runsAtFirstMessage, 0);
    EXPECT_EQ(work->paths->runs, 2);
    EXPECT_EQ(refused->getPathState(), PathState::Failed);
    EXPECT_EQ(second->getPathState(), PathState::Success);
    EXPECT_EQ(third->getPathState(), PathState::Success);
}

TEST_F(MachiningPageTest, ApplyOperationChecksTheSchemePageBeforeGenerating)
{
    QStackedWidget* pages = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidgetScheme"));
    ASSERT_NE(pages, nullptr);
    const QSignalBlocker quiet(pages);
    while (pages->count() < 1)
        pages->addWidget(new QWidget());
    // A relief roughing page and a 3D finishing pocket page, filled from
    // the project's scheme lists as the Design page does.
    auto* relief3D =
        new SchemeStepWidget({SchemeType::Relief3D, PathType::Relief3D, false, {}, 0}, facade);
    auto* pocket3D =
        new SchemeStepWidget({SchemeType::CNC3D, PathType::Pocket3D, true, {}, 0}, facade);
    auto* plain = new QWidget();
    auto* relief = new Relief4DSchemeWgt();
    const int reliefIndex = pages->addWidget(relief3D);
    const int pocketIndex = pages->addWidget(pocket3D);
    const int plainIndex = pages->addWidget(plain);
    // The relief card asks the recommender when it is made; it answers
    // with nothing to report, the stored tools then replace its answer.
    BasePathItemWgt::setRecommendationSource([](const QString&, const QString&) {
        ToolRecommendationResponse answer;
        answer.status = ToolRecommendationStatus::Success;
        RecommendedToolResult result;
        result.tool.setToolName(QStringLiteral("recommended"));
        answer.results = {result};
        return answer;
    });
    // A cutter has its id and its name; a blank Tool keeps a fresh id
    // without a name and is none.
    auto reliefTools = [&](const QString& id) {
        Tool tool;
        tool.setId(id);
        tool.setToolName(id.isEmpty() ? QString() : QStringLiteral("Flat End"));
        BaseSchemeItemInfo record;
        record.lstTools = {tool};
        project().SchemeInfo3DRelief.lstRoughScheme = {record};
        relief3D->updateUIFromPrj();
    };
    // A finishing card on the outline: its objects resolve in the scene,
    // and no rough pocket item covers them.
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    // The 3D cards keep only cutter ids the library knows.
    CutterLibraryStore::instance();
    CutterLibraryStore::tool_list.setTool_list(
        {strategytest::group("g", "G", "", {strategytest::cutter("cutter", 1, 6, 6)})});
    struct LibraryReset
    {
        ~LibraryReset() { CutterLibraryStore::tool_list.setTool_list({}); }
    } libraryReset;
    auto finishing = [&](const QString& cutter) {
        Pocket3DSchemeItemInfo record;
        record.nSelectObjCount = 1;
        record.lstSelectMashID = {outline->uuid};
        record.cutterID = cutter;
        project().SchemeInfo3DCNC.lstRoughPocket3DScheme.clear();
        project().SchemeInfo3DCNC.lstFinePocket3DScheme = {record};
        pocket3D->updateUIFromPrj();
    };
    const QString noTool = "At least one tool is required before proceeding.\nPlease calculate "
                           "tools on the current scheme page first.";
    const QString noRough = "At least one roughing tool is required before generating "
                            "toolpaths.\nPlease calculate roughing tools on the scheme page first.";
    const QString uncovered =
        "[3D Pocket Finishing-1] contains finishing surfaces from a model that is not included "
        "in 3D Pocket Roughing.\nContinuing may machine stock that has not been roughed. "
        "Continue to the next step?";
    struct Case
    {
        const char* name;
        SchemeType scheme;
        std::function<void()> arrange;
        bool ready;
        QStringList messages;
    };
    const Case cases[] = {
        {"relief 3D on the first page",
         SchemeType::Relief3D,
         [&] { pages->setCurrentIndex(0); },
         true,
         {}},
        {"relief 3D with a cutter",
         SchemeType::Relief3D,
         [&] {
             reliefTools(QStringLiteral("cutter"));
             pages->setCurrentIndex(reliefIndex);
         },
         true,
         {}},
        {"relief 3D without a cutter",
         SchemeType::Relief3D,
         [&] {
             reliefTools(QString());
             pages->setCurrentIndex(reliefIndex);
         },
         false,
         {noTool}},
        {"relief 3D on another page",
         SchemeType::Relief3D,
         [&] { pages->setCurrentIndex(plainIndex); },
         false,
         {noTool}},
        {"CNC 3D with a missing tool",
         SchemeType::CNC3D,
         [&] {
             finishing(QString());
             pages->setCurrentIndex(pocketIndex);
         },
         false,
         {"Please select a TOOL before generating the toolpath."}},
        {"CNC 3D whose coverage question is declined",
         SchemeType::CNC3D,
         [&] {
             finishing(QStringLiteral("cutter"));
             pages->setCurrentIndex(pocketIndex);
         },
         false,
         {uncovered}},
        {"CNC 3D on another page",
         SchemeType::CNC3D,
         [&] { pages->setCurrentIndex(plainIndex); },
         true,
         {}},
        {"relief 4D without its page", SchemeType::Relief4D, [] {}, false, {noRough}},
        {"relief 4D without a roughing cutter",
         SchemeType::Relief4D,
         [&] {
             pages->addWidget(relief);
             relief->setChooseObjList({"model"}, 1, true, true);
         },
         false,
         {noRough}},
        {"relief 4D without objects",
         SchemeType::Relief4D,
         [&] {
             // A stored roughing cutter comes back as the page's row; a
             // nameless one would be a row left at "None".
             Tool rough;
             rough.setToolName(QStringLiteral("Test cutter"));
             project().SchemeInfo4DRelief.lstRoughTools = {rough};
             project().SchemeInfo4DRelief.lstSelectMashID.clear();
             project().SchemeInfo4DRelief.nSelectObjCount = 0;
             relief->updateSchemeWidget(true);
         },
         false,
         {"Please select objects before generating toolpaths."}},
        {"relief 4D ready",
         SchemeType::Relief4D,
         [&] { relief->setChooseObjList({"model"}, 1, true, true); },
         true,
         {}},
        {"2D scheme",
         SchemeType::CNC2D,
         [&] {
             reliefTools(QString());
             pages->setCurrentIndex(reliefIndex);
         },
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project().emSchemeType = c.scheme;
        c.arrange();
        boxes->boxes.clear();
        EXPECT_EQ(page->__checkCutterInvalid(), c.ready);
        EXPECT_EQ(shownTexts(), c.messages);
    }
    BasePathItemWgt::setRecommendationSource(nullptr);
}

} // namespace

// A custom card is ticked only where its toolpath cuts: a generator that
// answers success with nothing made fails the card with the guided run's
// own sentence, and the same card with a cutting move is made.
using NoCutNoSuccessOnCards = MachiningPageTest;

TEST_F(NoCutNoSuccessOnCards, ACardWhoseToolpathCutsNothingFailsNamed)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    std::vector<std::unique_ptr<Paths>> cards;
    cards.push_back(contourOn(outline, 0.0, 1.0));
    auto pocket = std::make_unique<Pocket2DPath>();
    pocket->setType(PathType::Pocket2D);
    pocket->appendTool(bridgetest::cutter(3.0));
    pocket->setSelectedMeshesUuid({outline->uuid});
    pocket->setDepth(Depth(0.0, 2.0));
    pocket->setSafePosition(bridgetest::shippedHeights());
    cards.push_back(std::move(pocket));
    for (const std::unique_ptr<Paths>& card : cards) {
        SCOPED_TRACE(static_cast<int>(card->getType()));
        boxes->boxes.clear();
        work->paths->script.previews = 0;
        EXPECT_EQ(page->sltApplyPath(card.get()), -1);
        EXPECT_EQ(card->getPathState(), PathState::Failed);
        EXPECT_EQ(shownTexts(), QStringList{CutterPathDesignArea::tr(noCuttingMoveText())});

        boxes->boxes.clear();
        work->paths->script.previews = 1;
        EXPECT_EQ(page->sltApplyPath(card.get()), 0);
        EXPECT_EQ(card->getPathState(), PathState::Success);
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('\n').toStdString();
    }
}

// A drill that writes no move (its holes gave it none) fails, its box
// naming the card and its depths; the same drill with a move is made.
TEST_F(NoCutNoSuccessOnCards, ADrillThatWritesNoMoveFailsByTheCardsName)
{
    Mesh* hole = work->rectangle(0, 0, 10, 10);
    Drill2DPath drill;
    drill.setType(PathType::Drill2D);
    drill.setPathName(QStringLiteral("2D Drilling-4"));
    drill.appendTool(bridgetest::cutter(3.0));
    drill.setSelectedMeshesUuid({hole->uuid});
    drill.setDepth(Depth(0.0, 3.0));
    drill.setSafePosition(bridgetest::shippedHeights());
    work->paths->script.previews = 0;
    EXPECT_NE(page->sltApplyPath(&drill), 0);
    EXPECT_EQ(drill.getPathState(), PathState::Failed);
    const QString said = shownTexts().join('\n');
    EXPECT_TRUE(said.contains(QLatin1String("\"2D Drilling-4\" makes no drilling move")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("from 0.00 to 3.00 mm"))) << said.toStdString();

    boxes->boxes.clear();
    work->paths->script.previews = 1;
    EXPECT_EQ(page->sltApplyPath(&drill), 0);
    EXPECT_EQ(drill.getPathState(), PathState::Success);
}
