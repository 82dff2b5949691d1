// A board written in a style of its own goes through the PCB wizard to its
// operations on the shipped defaults alone: a fresh data folder, the
// shipped library, a new "Machining PCB" project, the board's files (inch,
// leading zeros left out, a pour with a clearance, a rotated macro pad,
// 0.1 mm tracks, an outline from the files' origin) opened through the
// left menu's Add, and Next on every page without a value kept typed. The
// dowel pins are laid clear of the board; a Dowel Pins depth deeper than
// its drill's flute is refused beside the field it was typed in; the
// drilling page shows nothing that blocks it, and Generate Path makes the
// operations of both sides, every one with its toolpath. Only input events reach the widgets; boxes
// and file dialogs are answered by the modal seam. The window is grabbed on the drilling page and
// after the generation.
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/pcb/GeneratedBoard.h"
#include "tests/pcb/GerberWriting.h"
#include "tests/support/WaitFor.h"
#include "tests/support/ZipBytes.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "widgets/ModalSeam.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceScenePort.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;
using Side = PCBExecutionSide;

class BoardDefaultsRun : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        resetRegistrationPinMeshListsForTests();
    }
    void TearDown() override
    {
        FreshLibraryWindow::TearDown();
        resetRegistrationPinMeshListsForTests();
    }
    // The open project, as the board's services are handed it.
    static ProjectRecord projectRecord()
    {
        return openProjectRecord(ProjectManager::getInstance());
    }
    static ProjectInfo& project() { return projectRecord().info(); }
    static SchemeInfoPCB& pcb() { return project().SchemeInfoPCB; }
    QWidget* shownPage()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack ? stack->currentWidget() : nullptr;
    }
    PCBStrategyWidget* shownStrategyPage() { return qobject_cast<PCBStrategyWidget*>(shownPage()); }
    // A side's strategy page, or (Unassigned) the drilling page, is shown.
    bool onStrategyPage(Side side)
    {
        PCBStrategyWidget* page = shownStrategyPage();
        return page && (side == Side::Unassigned ? page->isDrillPage()
                                                 : page->side() == side && !page->isDrillPage());
    }
    PCBAlignmentWidget* shownAlignmentPage()
    {
        return qobject_cast<PCBAlignmentWidget*>(shownPage());
    }
    testing::AssertionResult next(const std::string& what, const std::function<bool()>& arrived)
    {
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainNext")))
            return testing::AssertionFailure() << "Next cannot be clicked on the way to " << what;
        return pumpUntil(what, arrived);
    }
    static double storedPinDepth()
    {
        for (const PCBLayerStrategyInfo& process : pcb().layerStrategies)
            if (process.layerType == PCBLayerType::Drill && process.executionSide == Side::Top)
                return process.parameters.value(QStringLiteral("registrationPinEndDepthMm"))
                    .toDouble(-1.0);
        return -2.0;
    }
    static bool copperToolsChosen(Side side)
    {
        for (const PCBLayerStrategyInfo& process : pcb().layerStrategies)
            if (process.executionSide == side && process.layerType == PCBLayerType::Copper)
                return !copperToolIdList(process).isEmpty();
        return true;
    }
    QString writeBoard(const pcbtest::GeneratedBoard& board, const QByteArray& drills = {})
    {
        QList<ZipBytesEntry> entries;
        const auto add = [&](const char* name, const QByteArray& data) {
            ZipBytesEntry entry;
            entry.name = QByteArray("board/") + name;
            entry.data = data;
            entries.append(entry);
        };
        add("board-top.gtl", topBytes.isEmpty() ? board.topCopper() : topBytes);
        add("board-bottom.gbl", board.bottomCopper());
        add("board.drl", drills.isEmpty() ? board.drills() : drills);
        if (board.style().outline)
            add(outlineEntry.constData(), outlineBytes.isEmpty() ? board.outline() : outlineBytes);
        const QString path = files.filePath(QStringLiteral("board.zip"));
        EXPECT_TRUE(writeZipBytes(path, entries));
        return path;
    }

    // The board's files opened through the left menu's Add, then Next to
    // the mapping page and on to the Top alignment page.
    void openBoard(const pcbtest::GeneratedBoard& board, const QByteArray& drills = {})
    {
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(newProjectShown(QStringLiteral("Machining PCB")));
        script.answerFile({writeBoard(board, drills)});
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
        const int sources = board.style().outline ? 4 : 3;
        ASSERT_TRUE(pumpUntil("the board's sources", [&] {
            return pcb().sources.size() == sources;
        })) << boxTexts();
        ASSERT_TRUE(next("the mapping page", [&] {
            return qobject_cast<PCBLayerMappingPanel*>(shownPage()) != nullptr;
        })) << boxTexts();
        ASSERT_TRUE(next("the Top alignment page", [&] {
            return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Top;
        })) << boxTexts();
    }
    // From the Top alignment page, Next past the Bottom one to the Top
    // strategy page.
    void nextToTopStrategyPage()
    {
        ASSERT_TRUE(next("the Bottom alignment page", [&] {
            return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Bottom;
        })) << boxTexts();
        ASSERT_TRUE(next("the Top strategy page", [&] { return onStrategyPage(Side::Top); }))
            << boxTexts();
    }
    // From the Top strategy page, once its copper tools are chosen, Next
    // through the Bottom strategy page, once its own are, to the drilling
    // page; its Generate Path button into `generate`.
    void nextToDrillingPage(QWidget*& generate)
    {
        ASSERT_TRUE(
            pumpUntil("the Top copper tools", [&] { return copperToolsChosen(Side::Top); }));
        ASSERT_TRUE(next("the Bottom strategy page", [&] { return onStrategyPage(Side::Bottom); }))
            << boxTexts();
        ASSERT_TRUE(
            pumpUntil("the Bottom copper tools", [&] { return copperToolsChosen(Side::Bottom); }));
        ASSERT_TRUE(next("the drilling page", [&] { return onStrategyPage(Side::Unassigned); }))
            << boxTexts();
        generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
        ASSERT_NE(generate, nullptr);
    }
    // Generate Path pressed on the drilling page: no box shows, and every
    // operation of both sides has its toolpath; their names into `names`.
    void generateBothSides(QWidget* generate, QStringList& names)
    {
        const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        const std::size_t before = script.boxes.size();
        ASSERT_TRUE(byhand::click(generate));
        ASSERT_TRUE(pumpUntil("the operations generated", [&] {
            return project.emSchemeType == SchemeType::Custom3D || script.boxes.size() > before;
        }));
        ASSERT_EQ(script.boxes.size(), before) << boxTexts();
        for (int index : {0, 1}) {
            const Coordinates* system = project.lstCoordinate.value(index);
            ASSERT_NE(system, nullptr) << index;
            EXPECT_FALSE(system->getPath().isEmpty()) << index;
            for (const Paths* path : system->getPath()) {
                names << path->getPathName();
                EXPECT_EQ(path->getPathState(), PathState::Success)
                    << path->getPathName().toStdString();
                EXPECT_FALSE(path->getMapGcodeMeshesUuid().empty())
                    << path->getPathName().toStdString();
            }
        }
    }

    QTemporaryDir files;
    EngineHeightsGuard heights;
    // The outline's entry in the board's archive: the board's own by
    // default.
    QByteArray outlineEntry = "board-outline.gko";
    QByteArray outlineBytes;
    // The Top copper in place of the board's own, when given.
    QByteArray topBytes;
};

TEST_F(BoardDefaultsRun, EveryValueAtItsDefaultReachesAProgram)
{
    // An inch board, leading zeros left out, from the files' origin: the
    // stock's front-left corner, where the pins would stand by default.
    const pcbtest::GeneratedBoard board({"inch", 7u, true, 'L', {0.0, 0.0}, true});
    ASSERT_NO_FATAL_FAILURE(openBoard(board));
    ASSERT_TRUE(
        pumpUntil("the pins laid", [&] { return pcb().registrationPins.positions.size() == 2; }));
    // The pins stand clear of the board and its copper, and the page has
    // nothing to say about them.
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    glm::AABB extent;
    ASSERT_TRUE(PCBBoardPlacement::boardWorldBounds(project, design.scene, extent));
    for (const PCBPointInfo& pin : pcb().registrationPins.positions)
        EXPECT_TRUE(PCBBoardPlacement::pinClearsBoard(
            pin.x, pin.y, pcb().registrationPins.diameterMm / 2.0, extent))
            << pin.x << ", " << pin.y;
    auto* pinWarning =
        shownPage()->findChild<QLabel*>(QStringLiteral("labelRegistrationPinWarning"));
    ASSERT_NE(pinWarning, nullptr);
    EXPECT_FALSE(byhand::onScreen(pinWarning)) << pinWarning->text().toStdString();

    ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());
    ASSERT_TRUE(pumpUntil("the Top copper tools", [&] { return copperToolsChosen(Side::Top); }));
    // The Dowel Pins depth stands as deep as its drill's flute allows; a
    // deeper one typed there is refused there, beside the field, and the
    // default typed back clears it. The card is built again on each change.
    const auto pinDepth = [&] {
        return shownPage()->findChild<QWidget*>(QStringLiteral("dowelPinsEndDepth"));
    };
    const auto pinNote = [&]() -> QString {
        auto* note = shownPage()->findChild<QLabel*>(QStringLiteral("dowelPinsToolMismatch"));
        return note && note->isVisibleTo(shownPage()) ? note->text() : QString();
    };
    ASSERT_NE(pinDepth(), nullptr);
    EXPECT_EQ(pinNote().toStdString(), "");
    ASSERT_TRUE(byhand::scrollTo(pinDepth()));
    auto* pinField = pinDepth()->findChild<QDoubleSpinBox*>();
    ASSERT_NE(pinField, nullptr);
    // The shipped 2 mm drill's 6 mm flute holds the depth.
    EXPECT_DOUBLE_EQ(pinField->value(), 6.0);
    const QString shipped = pinField->cleanText();
    ASSERT_TRUE(byhand::type(pinDepth(), QStringLiteral("9"), Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the depth refused beside it",
                          [&] { return pinNote().contains(QLatin1String("6.00 mm flute")); }))
        << pinNote().toStdString() << " stored " << storedPinDepth();
    ASSERT_TRUE(
        byhand::scrollTo(shownPage()->findChild<QLabel*>(QStringLiteral("dowelPinsToolMismatch"))));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("board-defaults-pin-depth")).isEmpty());
    ASSERT_TRUE(byhand::scrollTo(pinDepth()));
    ASSERT_TRUE(byhand::type(pinDepth(), shipped, Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the note gone", [&] { return pinNote().isEmpty(); }))
        << shipped.toStdString() << ": " << pinNote().toStdString();
    QWidget* generate = nullptr;
    ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));

    // Nothing blocks the drilling page: Generate Path is on and the page
    // says nothing against it.
    auto* blocked = shownPage()->findChild<QLabel*>(QStringLiteral("pcbGenerationBlocked"));
    ASSERT_NE(blocked, nullptr);
    EXPECT_TRUE(generate->isEnabled()) << generate->toolTip().toStdString();
    EXPECT_FALSE(byhand::onScreen(blocked)) << blocked->text().toStdString();
    // The Shared drill file is drilled from the Top: its card is on the
    // page, shown once the page's new cards are.
    ASSERT_EQ(shownStrategyPage()->side(), Side::Top);
    ASSERT_TRUE(pumpUntil("the drill card shown", [&] {
        for (QFrame* card : shownPage()->findChildren<QFrame*>(QStringLiteral("strategyCard")))
            if (card->property("pcbLayerType").toInt() == int(PCBLayerType::Drill) &&
                byhand::onScreen(card))
                return true;
        return false;
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("board-defaults-drilling")).isEmpty());

    QStringList names;
    ASSERT_NO_FATAL_FAILURE(generateBothSides(generate, names));
    const std::string all = names.join(", ").toStdString();
    EXPECT_NE(all.find("Copper"), std::string::npos) << all;
    EXPECT_NE(all.find("Dowel Pins"), std::string::npos) << all;
    EXPECT_NE(all.find("Outline"), std::string::npos) << all;
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("board-defaults-generated")).isEmpty());
}

// A board without an outline file from a fresh data folder: on the Top
// strategy page the Board Outline Setup card's "Box around all copper"
// button, pressed by mouse, makes the outline; Next to the drilling page
// and Generate Path make both sides' programs, their outline cut round a
// box that holds every layer's copper by the cutter's margin.
TEST_F(BoardDefaultsRun, CopperBoxButtonOutlinesABoardWithoutOne)
{
    const pcbtest::GeneratedBoard board({"metric", 12u, false, 'T', {0.0, 0.0}, false});
    ASSERT_NO_FATAL_FAILURE(openBoard(board));
    ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());

    const auto boxButton = [&] {
        return shownPage()->findChild<QPushButton*>(QStringLiteral("outlineCopperBoxButton"));
    };
    ASSERT_TRUE(pumpUntil("the copper-box button", [&] { return boxButton() != nullptr; }));
    // The 1 mm corn bit the page fills in for the outline: 1 + 2 mm.
    EXPECT_EQ(boxButton()->text().toStdString(), "Box around all copper + 3 mm");
    ASSERT_TRUE(byhand::scrollTo(boxButton()));
    const std::size_t asked = script.boxes.size();
    ASSERT_TRUE(byhand::click(boxButton()));
    const auto boxed = [&] {
        const PCBOutlineFallbackState* state =
            PCBOutlineSelectionService::fallbackState(pcb(), Side::Top);
        return state && state->copperBox;
    };
    ASSERT_TRUE(pumpUntil("the copper box chosen", boxed)) << boxTexts();
    EXPECT_EQ(script.boxes.size(), asked) << boxTexts();
    ASSERT_TRUE(pumpUntil("the card saying so", [&] {
        for (QLabel* label : shownPage()->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String("copper of every layer, 3.00 mm past it")) &&
                byhand::onScreen(label))
                return true;
        return false;
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("board-copper-box")).isEmpty());
    QWidget* generate = nullptr;
    ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));
    ASSERT_TRUE(generate->isEnabled()) << generate->toolTip().toStdString();
    QStringList names;
    ASSERT_NO_FATAL_FAILURE(generateBothSides(generate, names));
    const std::string all = names.join(", ").toStdString();
    EXPECT_NE(all.find("Copper"), std::string::npos) << all;
    EXPECT_NE(all.find("Outline"), std::string::npos) << all;

    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // On each side the outline lies at least 3 mm past that side's copper
    // all round (the other side's, carried to it, may reach farther).
    const PCBOutlineFallbackState* state =
        PCBOutlineSelectionService::fallbackState(pcb(), Side::Top);
    ASSERT_NE(state, nullptr);
    for (Side side : {Side::Top, Side::Bottom}) {
        const PCBOutlineRepresentation outline =
            PCBOutlineCenterlineService::resolveRepresentation(design.scene, project, *state, side);
        ASSERT_TRUE(outline.resolved) << outline.message.toStdString();
        Mesh* edge = design.scene->getMeshById(outline.meshId.toStdString());
        ASSERT_NE(edge, nullptr);
        edge->syncTransform();
        edge->updateBoundingBox();
        const glm::AABB box = edge->getWorldBounds();
        glm::AABB copper;
        for (const PCBSourceRecord& source : pcb().sources)
            if (source.layerType == PCBLayerType::Copper && source.executionSide == side) {
                ASSERT_TRUE(graphicsWorldBounds(
                    PCBSourceService::graphicsForSourceSide(project, source, side), design.scene,
                    copper));
            }
        ASSERT_FALSE(copper.isEmpty());
        const double least = std::min({copper.min.x - box.min.x, box.max.x - copper.max.x,
                                       copper.min.y - box.min.y, box.max.y - copper.max.y});
        EXPECT_GE(least, 3.0 - 0.01) << (side == Side::Top ? "Top" : "Bottom");
    }
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("board-copper-box-generated")).isEmpty());
}

// A metric board of our own from -60, -40 whose pads are drilled 1.0 mm,
// with two 0.8 mm holes and a 1.0 mm slot, on the shipped defaults: the
// drilling page has nothing against Generate Path, and Generate makes
// every operation of both sides with its toolpath (the holes plunged by
// the 1 mm corn bit, the slot pocketed by a narrower one).
TEST_F(BoardDefaultsRun, BoardDefaultsEveryHoleOnOneMillimetreHoles)
{
    const pcbtest::GeneratedBoard board({"metric", 41u, false, 'T', {-60.0, -40.0}, true});
    QByteArray drills = "M48\nMETRIC,LZ\nT1C1.000\nT2C0.800\n%\nG90\nG05\nT1\n";
    const auto point = [](const glm::dvec2& p) {
        return "X" + QByteArray::number(p.x, 'f', 3) + "Y" + QByteArray::number(p.y, 'f', 3);
    };
    for (const glm::dvec2& pad : board.pads())
        drills += point(pad) + "\n";
    const glm::dvec2 slot = board.low() + glm::dvec2(0.5 * (board.high().x - board.low().x), 2.0);
    drills += point(slot) + "G85" + point(slot + glm::dvec2(3.0, 0.0)) + "\nT2\n";
    drills += point(board.high() - glm::dvec2(2.0, 2.0)) + "\n" +
              point(board.high() - glm::dvec2(5.0, 2.0)) + "\nT0\nM30\n";
    ASSERT_NO_FATAL_FAILURE(openBoard(board, drills));
    ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());
    QWidget* generate = nullptr;
    ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));
    auto* blocked = shownPage()->findChild<QLabel*>(QStringLiteral("pcbGenerationBlocked"));
    ASSERT_NE(blocked, nullptr);
    EXPECT_TRUE(generate->isEnabled()) << generate->toolTip().toStdString();
    EXPECT_FALSE(byhand::onScreen(blocked)) << blocked->text().toStdString();
    ASSERT_TRUE(pumpUntil("the drill card shown", [&] {
        for (QFrame* card : shownPage()->findChildren<QFrame*>(QStringLiteral("strategyCard")))
            if (card->property("pcbLayerType").toInt() == int(PCBLayerType::Drill) &&
                byhand::onScreen(card))
                return true;
        return false;
    }));
    EXPECT_FALSE(
        byhand::saveGrab(window, QStringLiteral("board-one-millimetre-drilling")).isEmpty());
    QStringList names;
    ASSERT_NO_FATAL_FAILURE(generateBothSides(generate, names));
    const std::string all = names.join(", ").toStdString();
    EXPECT_NE(all.find("Hole Pocket"), std::string::npos) << all;
    EXPECT_NE(all.find("Drill"), std::string::npos) << all;
    EXPECT_FALSE(
        byhand::saveGrab(window, QStringLiteral("board-one-millimetre-generated")).isEmpty());
}

// The hand's board: a 0.2 mm track between two pads 0.4 mm apart, 0.1 mm
// of gap each side, narrower than the finest cutter the shipped library
// offers cuts at the copper's depth. Generate Path makes the Top copper
// pocket, but its card shows no success: its tip names both gaps where
// they run, as the run's summary does.
TEST_F(BoardDefaultsRun, CopperTheCutterCannotPartIsNamedOnItsCard)
{
    const pcbtest::GeneratedBoard board({"metric", 41u, false, 'T', {-60.0, -40.0}, true});
    const glm::dvec2 c = 0.5 * (board.low() + board.high());
    pcbtest::GerberText w(pcbtest::GerberStyle{});
    w.line("%TF.FileFunction,Copper,L1,Top*%");
    w.aperture(10, "C", {1.6});
    w.aperture(11, "C", {0.2});
    w.select(11);
    w.move(c - glm::dvec2(0.0, 3.0));
    w.draw(c + glm::dvec2(0.0, 3.0));
    w.select(10);
    w.flash(c - glm::dvec2(1.0, 0.0));
    w.flash(c + glm::dvec2(1.0, 0.0));
    topBytes = w.finished();
    ASSERT_NO_FATAL_FAILURE(openBoard(board));
    ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());
    QWidget* generate = nullptr;
    ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));
    // Generate Path: the run's summary says what the card says.
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const std::size_t before = script.boxes.size();
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the operations generated", [&] {
        return project.emSchemeType == SchemeType::Custom3D;
    })) << boxTexts();
    ASSERT_EQ(script.boxes.size(), before + 1) << boxTexts();
    EXPECT_EQ(script.boxes.back().text.count(QStringLiteral("stay joined: gap 0.10 mm")), 2)
        << boxTexts();
    QStringList names;
    for (const Paths* path : project.lstCoordinate.value(0)->getPath())
        names << path->getPathName();
    Paths* copper = nullptr;
    for (Paths* path : project.lstCoordinate.value(0)->getPath())
        if (path->getPathName().endsWith(QStringLiteral("Copper")))
            copper = path;
    ASSERT_NE(copper, nullptr) << names.join(", ").toStdString();
    const QString finding = copper->getPartCollision();
    EXPECT_EQ(finding.count(QStringLiteral("stay joined: gap 0.10 mm")), 2)
        << finding.toStdString();
    // Where the gaps run: either side of the track, 0.3 mm apart across it
    // (the track's width and a gap's), level with the pads' centres.
    std::vector<glm::dvec2> places;
    const QRegularExpression at(QStringLiteral("at X (-?[0-9.]+) Y (-?[0-9.]+)"));
    for (auto m = at.globalMatch(finding); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        places.emplace_back(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    ASSERT_EQ(places.size(), 2u) << finding.toStdString();
    EXPECT_NEAR(std::fabs(places[0].x - places[1].x), 0.3, 0.011) << finding.toStdString();
    EXPECT_NEAR(places[0].y, places[1].y, 0.011) << finding.toStdString();

    auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    KnifePathDragWdg* card = nullptr;
    ASSERT_TRUE(pumpUntil("the copper pocket's card", [&] {
        card = list ? list->cardOf(copper->getId()) : nullptr;
        return card != nullptr;
    }));
    auto* state = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(
        state->icon().pixmap(16).toImage() ==
        QIcon(QStringLiteral(":/images/ToolPath/PathStateSuccess.svg")).pixmap(16).toImage());
    EXPECT_TRUE(state->toolTip().contains(QStringLiteral("stay joined")))
        << state->toolTip().toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("board-joined-copper")).isEmpty());

    // The export asks first, and says what is wrong: the copper stays
    // joined, not a tool in the part. Cancelled: nothing is written.
    const std::size_t asked = script.boxes.size();
    const std::size_t files = script.files.size();
    const auto upToTheQuestion = [](QDialog& box, const ModalSeam::BoxRecord& record) {
        if (record.buttons.contains(QStringLiteral("Export Anyway"))) {
            box.show();
            byhand::saveGrab(&box, QStringLiteral("board-joined-copper-question"));
            return roadsteps::clickInBox(box, QStringLiteral("Cancel"));
        }
        // No preview first; the export's own dialog goes on.
        if (record.buttons.contains(QStringLiteral("Send Anyway")))
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        return roadsteps::clickNamedInBox(box, QStringLiteral("btnTxtExport"));
    };
    for (int k = 0; k < 3; ++k)
        script.act(upToTheQuestion);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")));
    const auto question = [&]() -> const ModalSeam::BoxRecord* {
        for (std::size_t k = asked; k < script.boxes.size(); ++k)
            if (script.boxes[k].buttons.contains(QStringLiteral("Export Anyway")))
                return &script.boxes[k];
        return nullptr;
    };
    ASSERT_TRUE(pumpUntil("the export's question", [&] { return question() != nullptr; }))
        << boxTexts();
    script.dropUnused();
    const QString text = question()->text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The copper stays joined in these toolpaths:\n") +
                                copper->getPathName() + QStringLiteral(": ")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("stay joined: gap 0.10 mm")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("The tool meets the part"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("cut into the part"))) << text.toStdString();
    EXPECT_EQ(script.files.size(), files);
}

} // namespace

namespace {

// A board outline as many writers give it: a line stroked 0.2 mm, no file
// attribute, in a file whose suffix names no layer.
class OutlineCutsOnItsCentreLineInTheWindow : public BoardDefaultsRun
{
protected:
    static constexpr double kStroke = 0.2;
    static QByteArray strokedOutline(const pcbtest::GeneratedBoard& board)
    {
        pcbtest::GerberStyle style;
        pcbtest::GerberText w(style);
        w.aperture(10, "C", {kStroke});
        w.select(10);
        w.move(board.low());
        w.draw({board.high().x, board.low().y});
        w.draw(board.high());
        w.draw({board.low().x, board.high().y});
        w.draw(board.low());
        return w.finished();
    }
    const PCBSourceRecord* outlineSource() const
    {
        for (const PCBSourceRecord& source : pcb().sources)
            if (source.originalFileName.endsWith(QString::fromLatin1(outlineEntry)))
                return &source;
        return nullptr;
    }
    // On each side the outline shows the drawn board's size; then Generate
    // Path pressed, and every point of the Outline toolpath lies the
    // cutter's radius outside the drawn line: never inside it, never on
    // a second line within.
    void generateAndCheck(const pcbtest::GeneratedBoard& board, QWidget* generate)
    {
        glm::AABB boxes[2];
        ASSERT_NO_FATAL_FAILURE(drawnSizeOnBothSides(board, boxes));
        QStringList names;
        ASSERT_NO_FATAL_FAILURE(generateBothSides(generate, names));
        ASSERT_NO_FATAL_FAILURE(outlineCutOnItsLine(boxes));
    }
    void drawnSizeOnBothSides(const pcbtest::GeneratedBoard& board, glm::AABB boxes[2])
    {
        const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        const PCBSourceRecord* source = outlineSource();
        ASSERT_NE(source, nullptr);
        const glm::dvec2 drawn = board.high() - board.low();
        for (int index : {0, 1}) {
            const Side side = index == 0 ? Side::Top : Side::Bottom;
            glm::AABB& box = boxes[index];
            ASSERT_TRUE(
                graphicsWorldBounds(PCBSourceService::graphicsForSourceSide(project, *source, side),
                                    design.scene, box));
            EXPECT_NEAR(box.max.x - box.min.x, drawn.x, 0.01) << index;
            EXPECT_NEAR(box.max.y - box.min.y, drawn.y, 0.01) << index;
        }
    }
    void outlineCutOnItsLine(const glm::AABB boxes[2])
    {
        const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        int checked = 0;
        for (int index : {0, 1}) {
            const glm::AABB& box = boxes[index];
            const Coordinates* system = project.lstCoordinate.value(index);
            ASSERT_NE(system, nullptr);
            for (const Paths* path : system->getPath()) {
                if (!path->getPathName().endsWith(QLatin1String("Outline")))
                    continue;
                for (const auto& [tool, ids] : path->getMapGcodeMeshesUuid())
                    for (const std::string& id : ids)
                        if (Mesh* mesh = design.scene->getMeshById(id))
                            mesh->traverse([&](Mesh* node) {
                                if (!node->geometry)
                                    return;
                                node->syncTransform();
                                for (const glm::vec3& v : node->geometry->position.data) {
                                    const glm::vec4 w = node->worldMatrix * glm::vec4(v, 1.0f);
                                    const double dx = std::max(
                                        {double(box.min.x) - w.x, 0.0, double(w.x) - box.max.x});
                                    const double dy = std::max(
                                        {double(box.min.y) - w.y, 0.0, double(w.y) - box.max.y});
                                    // The shipped 1 mm corn bit.
                                    EXPECT_NEAR(std::hypot(dx, dy), 0.5, 0.02)
                                        << index << ": " << w.x << ", " << w.y;
                                    ++checked;
                                }
                            });
            }
        }
        EXPECT_GT(checked, 0);
    }
};

} // namespace

// A board whose outline is plate-outline.gbr: its name maps
// it as the outline, Next on every page and Generate Path cut it once, on
// its line.
TEST_F(OutlineCutsOnItsCentreLineInTheWindow, APlateOutlineNamedSoIsCutOnItsLine)
{
    const pcbtest::GeneratedBoard board({"plate", 31u, false, 'T', {25.0, 25.0}, true});
    outlineEntry = "plate-outline.gbr";
    outlineBytes = strokedOutline(board);
    ASSERT_NO_FATAL_FAILURE(openBoard(board));
    ASSERT_NE(outlineSource(), nullptr);
    EXPECT_EQ(outlineSource()->layerType, PCBLayerType::Outline);
    ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());
    QWidget* generate = nullptr;
    ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));
    ASSERT_NO_FATAL_FAILURE(generateAndCheck(board, generate));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("plate-outline-generated")).isEmpty());
}

// The same outline in plate.gbr, whose name says nothing: the user maps it
// as the Shared Outline on the mapping page's boxes, and it is read again
// from its archive along its line.
TEST_F(OutlineCutsOnItsCentreLineInTheWindow, AnOutlineMappedByHandIsCutOnItsLine)
{
    const pcbtest::GeneratedBoard board({"plate", 32u, false, 'T', {25.0, 25.0}, true});
    outlineEntry = "plate.gbr";
    outlineBytes = strokedOutline(board);
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QStringLiteral("Machining PCB")));
    script.answerFile({writeBoard(board)});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the board's sources", [&] { return pcb().sources.size() == 4; }))
        << boxTexts();
    ASSERT_TRUE(next("the mapping page", [&] {
        return qobject_cast<PCBLayerMappingPanel*>(shownPage()) != nullptr;
    })) << boxTexts();
    ASSERT_NE(outlineSource(), nullptr);
    ASSERT_EQ(outlineSource()->layerType, PCBLayerType::Unknown);
    const QString id = outlineSource()->sourceId;
    const auto box = [&](const char* name) -> QComboBox* {
        for (QGroupBox* card : shownPage()->findChildren<QGroupBox*>())
            if (card->property("sourceId").toString() == id)
                return card->findChild<QComboBox*>(QString::fromLatin1(name));
        return nullptr;
    };
    ASSERT_NE(box("pcbLayerTypeCombo"), nullptr);
    ASSERT_TRUE(roadsteps::chooseOnBox(box("pcbLayerTypeCombo"), QStringLiteral("Outline")));
    ASSERT_TRUE(pumpUntil("the Outline mapped", [&] {
        return outlineSource()->layerType == PCBLayerType::Outline && box("pcbSideCombo");
    }));
    ASSERT_TRUE(roadsteps::chooseOnBox(box("pcbSideCombo"), QStringLiteral("Shared")));
    ASSERT_TRUE(pumpUntil("the side mapped", [&] {
        return outlineSource()->sourceSide == PCBSourceSide::SharedMechanical;
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("plate-mapped-by-hand")).isEmpty());
    ASSERT_TRUE(next("the Top alignment page", [&] {
        return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Top;
    })) << boxTexts();
    ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());
    QWidget* generate = nullptr;
    ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));
    ASSERT_NO_FATAL_FAILURE(generateAndCheck(board, generate));
}

namespace {

// A board saved by an earlier reader: its outline, plate-outline.gbr, read
// as the two edges of its stroke and cut along both. The project is saved
// by Ctrl+S and opened again by Ctrl+O.
class OutlineSavedAsItsEdgesInTheWindow : public OutlineCutsOnItsCentreLineInTheWindow
{
protected:
    // The board through every page to its programs, its outline read back
    // as the earlier reader took it, generated and saved; the saved file.
    QString saveAsEarlierReaderDid(const pcbtest::GeneratedBoard& board)
    {
        outlineEntry = "plate-outline.gbr";
        outlineBytes = strokedOutline(board);
        [&] { ASSERT_NO_FATAL_FAILURE(openBoard(board)); }();
        PCBSourceRecord* source = const_cast<PCBSourceRecord*>(outlineSource());
        EXPECT_NE(source, nullptr);
        if (!source)
            return {};
        // The earlier reading, made as part of the saved file, not a step
        // of the user's: the area the stroke paints.
        WorkspaceScenePort port{Interaction::getInstance()};
        source->layerType = PCBLayerType::Copper;
        EXPECT_TRUE(PCBSourceService::readStrokesForRole(projectRecord(), &port, *source,
                                                         PCBLayerType::Outline));
        source->layerType = PCBLayerType::Outline;
        EXPECT_TRUE(PCBSourceService::outlineHoldsStrokeEdges(project(), design.scene, *source));
        QWidget* generate = nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(nextToTopStrategyPage());
            ASSERT_NO_FATAL_FAILURE(nextToDrillingPage(generate));
            QStringList names;
            ASSERT_NO_FATAL_FAILURE(generateBothSides(generate, names));
        }();
        const QString saved = files.filePath(QStringLiteral("plate.bwk"));
        script.answerFile({saved});
        // The progress dialog of the generation had the focus; without a
        // window manager nothing hands it back to the window by itself.
        window->activateWindow();
        EXPECT_TRUE(
            pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(pumpUntil("the project saved", [&] {
            const ProjectManager& projects = ProjectManager::getInstance();
            return projects.getProjectPath() == saved && !projects.getIsProjectChanged();
        })) << boxTexts();
        return saved;
    }
    // Ctrl+O on `saved`: the box the open shows about the outline.
    ModalSeam::BoxRecord openAgain(const QString& saved)
    {
        script.dropUnused();
        script.answerFile({saved});
        const std::size_t before = script.boxes.size();
        window->activateWindow();
        EXPECT_TRUE(
            pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        const bool said = pumpUntil("the outline box", [&] {
            return script.boxes.size() > before &&
                   script.boxes.back().title == QLatin1String("Board outline");
        });
        EXPECT_TRUE(said) << boxTexts();
        return said ? script.boxes.back() : ModalSeam::BoxRecord();
    }
};

} // namespace

// Opened with its archive where it was: the outline is read along its
// line, the box says the programs are to be made again, and Generate Path
// cuts it once, on its line.
TEST_F(OutlineSavedAsItsEdgesInTheWindow, OutlineCutsOnItsCentreLineOnceOpenedAgain)
{
    const pcbtest::GeneratedBoard board({"plate", 33u, false, 'T', {25.0, 25.0}, true});
    const QString saved = saveAsEarlierReaderDid(board);
    ASSERT_FALSE(saved.isEmpty());
    const ModalSeam::BoxRecord box = openAgain(saved);
    EXPECT_TRUE(box.text.contains(QLatin1String("is now read along the line itself")))
        << box.text.toStdString();
    ASSERT_NE(outlineSource(), nullptr);
    EXPECT_FALSE(
        PCBSourceService::outlineHoldsStrokeEdges(project(), design.scene, *outlineSource()));
    EXPECT_TRUE(pumpUntil("the project marked changed",
                          [] { return ProjectManager::getInstance().getIsProjectChanged(); }));
    glm::AABB boxes[2];
    ASSERT_NO_FATAL_FAILURE(drawnSizeOnBothSides(board, boxes));
    // The operations made from the edges wait to be computed again: the
    // Bottom side's list, Recalculate pressed.
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    ASSERT_TRUE(pumpUntil("the operation list", [&] {
        return byhand::find(design.page, QStringLiteral("btnBottom")) != nullptr;
    }));
    for (int index : {0, 1})
        for (const Paths* path : project.lstCoordinate.value(index)->getPath())
            EXPECT_EQ(path->getPathState(), PathState::None) << path->getPathName().toStdString();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnBottom")));
    const std::size_t asked = script.boxes.size();
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtReCalcPath")));
    const auto bottomDone = [&] {
        for (const Paths* path : project.lstCoordinate.value(1)->getPath())
            if (path->getPathState() != PathState::Success)
                return false;
        return true;
    };
    ASSERT_TRUE(pumpUntil("the Bottom operations computed", [&] {
        return bottomDone() || script.boxes.size() > asked;
    })) << boxTexts();
    ASSERT_EQ(script.boxes.size(), asked) << boxTexts();
    ASSERT_NO_FATAL_FAILURE(outlineCutOnItsLine(boxes));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("plate-reopened-computed")).isEmpty());
}

// Opened with its archive moved away: a warning says the outline is read
// from its edges and must be imported again, and the project is as saved.
TEST_F(OutlineSavedAsItsEdgesInTheWindow, AMovedFileIsToldAndLeavesTheProjectAsSaved)
{
    const pcbtest::GeneratedBoard board({"plate", 34u, false, 'T', {25.0, 25.0}, true});
    const QString saved = saveAsEarlierReaderDid(board);
    ASSERT_FALSE(saved.isEmpty());
    const QString archive = files.filePath(QStringLiteral("board.zip"));
    ASSERT_TRUE(QFile::rename(archive, files.filePath(QStringLiteral("moved.zip"))));
    const ModalSeam::BoxRecord box = openAgain(saved);
    EXPECT_TRUE(box.text.contains(QLatin1String("is read from the two edges of its line")))
        << box.text.toStdString();
    EXPECT_TRUE(
        box.text.contains(QDir::toNativeSeparators(archive) + QLatin1String(" is no longer there")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QLatin1String("Import the outline file again")))
        << box.text.toStdString();
    ASSERT_NE(outlineSource(), nullptr);
    EXPECT_TRUE(
        PCBSourceService::outlineHoldsStrokeEdges(project(), design.scene, *outlineSource()));
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("plate-reopened-moved")).isEmpty());
}

// On the mapping page, plate.gbr chosen as the Outline after its archive
// moved: a warning names the archive, and the file keeps its mapping.
TEST_F(OutlineCutsOnItsCentreLineInTheWindow, AMappingThatCannotReadTheFileAgainIsRefused)
{
    const pcbtest::GeneratedBoard board({"plate", 35u, false, 'T', {25.0, 25.0}, true});
    outlineEntry = "plate.gbr";
    outlineBytes = strokedOutline(board);
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(newProjectShown(QStringLiteral("Machining PCB")));
    script.answerFile({writeBoard(board)});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the board's sources", [&] { return pcb().sources.size() == 4; }))
        << boxTexts();
    ASSERT_TRUE(next("the mapping page", [&] {
        return qobject_cast<PCBLayerMappingPanel*>(shownPage()) != nullptr;
    })) << boxTexts();
    ASSERT_NE(outlineSource(), nullptr);
    ASSERT_EQ(outlineSource()->layerType, PCBLayerType::Unknown);
    const PCBSourceRecord before = *outlineSource();
    const QString archive = files.filePath(QStringLiteral("board.zip"));
    ASSERT_TRUE(QFile::rename(archive, files.filePath(QStringLiteral("moved.zip"))));
    const QString id = outlineSource()->sourceId;
    const auto box = [&](const char* name) -> QComboBox* {
        for (QGroupBox* card : shownPage()->findChildren<QGroupBox*>())
            if (card->property("sourceId").toString() == id)
                return card->findChild<QComboBox*>(QString::fromLatin1(name));
        return nullptr;
    };
    ASSERT_NE(box("pcbLayerTypeCombo"), nullptr);
    const QString shownType = box("pcbLayerTypeCombo")->currentText();
    const std::size_t asked = script.boxes.size();
    ASSERT_TRUE(roadsteps::chooseOnBox(box("pcbLayerTypeCombo"), QStringLiteral("Outline")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() > asked; }));
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QLatin1String("cannot be mapped as the board outline")))
        << said.toStdString();
    EXPECT_TRUE(
        said.contains(QDir::toNativeSeparators(archive) + QLatin1String(" is no longer there")))
        << said.toStdString();
    EXPECT_TRUE(*outlineSource() == before);
    ASSERT_TRUE(pumpUntil("the box showing the file as it was", [&] {
        QComboBox* type = box("pcbLayerTypeCombo");
        return type && byhand::onScreen(type) && type->currentText() == shownType;
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("plate-mapping-refused")).isEmpty());
}
