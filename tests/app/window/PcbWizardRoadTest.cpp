// The whole board road by hand in the program's window: a PCB project from
// the mode selector on the board laminate of the library (100 x 80 x 1.6,
// its records written into the library file before the window starts), a
// ZIP of the board's seven files opened through the left menu's Add, the
// mapping page with a card for each file and none asking for attention,
// Next placing the layers, the pins laid on the Top alignment page, the
// Bottom aligned by -40 mm when its page is entered, the strategy pages
// with their recommended cutters, and Generate Path on the drill page
// making the operations of both sides. The Bottom job is exported and the
// Top job sent with the board's hand-worked positions; the project is
// saved with Ctrl+S and opened with Ctrl+O, keeps its PCB part, and its
// Top copper operation computed again from its card gives the same
// toolpath. Only input events reach the widgets; every box and file dialog
// is answered by the script. The window is grabbed on the mapping page and
// after the generation.
#include "app/window/ApplicationStyle.h"
#include "base/AppSettings.h"
#include "model/Coordinates.h"
#include "model/DefaultParamFiles.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBDefaultStock.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/ClippedTexts.h"
#include "tests/app/window/PcbBoardLaminate.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/audit/AuditSetup.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/pcb/PcbCutterLibrary.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/TestData.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/ZipBytes.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "tests/workspace/ProgramMoves.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using testwait::pumpUntil;
using Side = PCBExecutionSide;

const char* const kBoardFiles[] = {"board-top.gtl",    "board-top.gts",    "board-top.gto",
                                   "board-top.gtp",    "board-bottom.gbl", "board.drl",
                                   "board-outline.gko"};

// The board's files as one archive, in a folder of it as a board house
// sends them.
QString writeBoardArchive(const QString& path)
{
    QList<ZipBytesEntry> entries;
    for (const char* name : kBoardFiles) {
        QFile file(QString::fromStdString(brenwick::test::dataPath(std::string("pcb/") + name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        ZipBytesEntry entry;
        entry.name = QByteArray("board/") + name;
        entry.data = file.readAll();
        entries.append(entry);
    }
    EXPECT_TRUE(writeZipBytes(path, entries));
    return path;
}

QStringList jobFiles()
{
    return QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes"))
        .entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name);
}

using Move = brenwick::test::ProgramMove;

// The dowel pins' holes go this deep from the board's top (the default).
constexpr double kDowelDepth = 8.0;

// The moves of each of the job's operations, split at their start
// records; each move read on from the state the lines before it left.
std::vector<std::vector<Move>> operationsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no job " << path.toStdString();
        return {};
    }
    const std::string text = file.readAll().toStdString();
    const std::vector<Move> moves = brenwick::test::programMoves(text);
    std::vector<std::vector<Move>> operations;
    std::size_t next = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line.rfind(";@KSW|TOOLPATH_START|", 0) == 0)
            operations.emplace_back();
        else if (next < moves.size() && line == moves[next].line) {
            // Moves before the first operation (the job's start) belong
            // to none.
            if (!operations.empty())
                operations.back().push_back(moves[next]);
            ++next;
        }
    }
    EXPECT_EQ(next, moves.size());
    return operations;
}

// The board's stock as the road set it (the library's laminate, checked
// on the set-up page), its origin at the top face's front left corner on
// either side: what the jobs are audited against, their header's STOCK a
// finding of its own.
audit::StockRecord boardStock()
{
    return audit::knownStock({false, 100.0, 80.0, 1.6, 0.0, audit::Origin::TopFrontLeft});
}

// The job against the program audit's rules (tests/audit): a through-hole
// and the board's outline may go 0.1 mm past the board, a twist drill
// further by its point, the dowel pins to their own depth below the board;
// the copper never; the laser's silkscreen by a beam's rules. The breaches in a line, and the
// figures printed as the audit's table reads them.
std::string auditBreaches(const QString& path, const char* job)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "no job " + path.toStdString();
    const std::string text = file.readAll().toStdString();
    const audit::ProgramRecord record = audit::readProgram(text);
    audit::AuditLimits limits;
    const QRegularExpression toolpath(
        QStringLiteral("^;@KSW\\|TOOLPATH\\|number=(\\d+)\\|tool_number=(\\d+)\\|name=(.*)$"),
        QRegularExpression::MultilineOption);
    for (auto found = toolpath.globalMatch(QString::fromStdString(text)); found.hasNext();) {
        const QRegularExpressionMatch m = found.next();
        const QString name = m.captured(3);
        audit::ToolpathLimits& own = limits.toolpaths[m.captured(1).toInt()];
        // A toolpath without a cutter is the laser's (the silkscreen).
        own.beam = m.captured(2).toInt() == 0;
        if (name.contains(QLatin1String("Dowel Pins"))) {
            own.breakthrough = kDowelDepth - boardStock().height;
        } else if (!name.contains(QLatin1String("Copper"))) {
            const auto cutter = record.cutters.find(m.captured(2).toInt());
            double point = 0.0;
            if (cutter != record.cutters.end() && cutter->second.type == "Drill")
                point = cutter->second.diameter / 2.0 /
                        std::tan(cutter->second.angle / 2.0 * 3.14159265358979 / 180.0);
            own.breakthrough = 0.1 + point;
        }
    }
    const audit::AuditReport report = audit::auditAgainst(record, boardStock(), nullptr, limits);
    const audit::AuditFigures& f = report.figures;
    std::printf("[ audit ] pcb | board | 0 | %s | rapid %s | bottom %s | gouge - | profile - | "
                "time %s / %s\n",
                job, QString::number(f.lowestLateralRapidAboveTop, 'f', 3).toUtf8().constData(),
                QString::number(f.deepestCutAboveBottom, 'f', 3).toUtf8().constData(),
                QString::number(f.headerSeconds, 'f', 3).toUtf8().constData(),
                QString::number(f.movesSeconds, 'f', 3).toUtf8().constData());
    if (report.breaches.empty())
        return std::string();
    QFile::copy(path, QString::fromStdString(brenwick::test::testOutputDir()) + QLatin1Char('/') +
                          QString::fromLatin1(job) + QStringLiteral(".nc"));
    return report.summary();
}

double deepest(const std::vector<Move>& moves)
{
    double z = 0.0;
    for (const Move& move : moves)
        z = std::min(z, move.z);
    return z;
}

// Every plunge at one of `holes` (within 0.01), each hole plunged.
void expectPlungesAt(const std::vector<Move>& moves,
                     const std::vector<std::pair<double, double>>& holes)
{
    std::vector<bool> hit(holes.size(), false);
    for (const Move& move : moves) {
        if (move.code == 0 || move.z >= 0.0)
            continue;
        bool onHole = false;
        for (std::size_t i = 0; i < holes.size(); ++i)
            if (std::fabs(move.x - holes[i].first) <= 0.01 &&
                std::fabs(move.y - holes[i].second) <= 0.01)
                onHole = hit[i] = true;
        EXPECT_TRUE(onHole) << move.line;
    }
    for (std::size_t i = 0; i < holes.size(); ++i)
        EXPECT_TRUE(hit[i]) << "X" << holes[i].first << " Y" << holes[i].second;
}

class PcbWizardRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        resetRegistrationPinMeshListsForTests();
        applyApplicationStyle(*qApp);
        library = std::make_unique<pcbtest::PcbCutterLibrary>();
        ASSERT_NO_FATAL_FAILURE(pcbtest::addBoardLaminate());
        // The operation defaults the program installs at its start.
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        resetRegistrationPinMeshListsForTests();
        resetFacadeState();
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static SchemeInfoPCB& pcb() { return project().SchemeInfoPCB; }

    QWidget* shownPage()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack ? stack->currentWidget() : nullptr;
    }
    PCBAlignmentWidget* shownAlignmentPage()
    {
        return qobject_cast<PCBAlignmentWidget*>(shownPage());
    }
    PCBStrategyWidget* shownStrategyPage() { return qobject_cast<PCBStrategyWidget*>(shownPage()); }
    // The titles of the shown strategy page's cards, top to bottom.
    std::vector<std::string> cardTitles()
    {
        std::vector<std::pair<int, std::string>> cards;
        for (QWidget* card : shownPage()->findChildren<QWidget*>(QStringLiteral("strategyCard")))
            if (card->isVisibleTo(shownPage()))
                if (auto* title = card->findChild<QLabel*>(QStringLiteral("strategyTitle")))
                    cards.emplace_back(card->mapTo(shownPage(), QPoint()).y(),
                                       title->text().toStdString());
        std::sort(cards.begin(), cards.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> titles;
        for (const auto& card : cards)
            titles.push_back(card.second);
        return titles;
    }
    QWidget* cardSwitch(PCBLayerType type)
    {
        for (QWidget* card : shownPage()->findChildren<QWidget*>(QStringLiteral("strategyCard")))
            if (card->isVisibleTo(shownPage()) &&
                card->property("pcbLayerType").toInt() == static_cast<int>(type))
                return card->findChild<QWidget*>(QStringLiteral("chkSwitchPCBStrategy"));
        return nullptr;
    }
    // The drill page's entry rows, top to bottom: each row's tool and the
    // hole sizes it drills.
    QStringList drillEntries()
    {
        std::vector<std::pair<int, QString>> rows;
        for (QWidget* row : shownPage()->findChildren<QWidget*>(QStringLiteral("drillToolEntry")))
            if (row->isVisibleTo(shownPage())) {
                auto* holes = row->findChild<QLabel*>(QStringLiteral("strategyProcess"));
                rows.emplace_back(row->mapTo(shownPage(), QPoint()).y(),
                                  row->property("toolId").toString() + QStringLiteral(": ") +
                                      (holes ? holes->text() : QString()));
            }
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList entries;
        for (const auto& row : rows)
            entries << row.second;
        return entries;
    }
    static QStringList copperTools(Side side)
    {
        for (const PCBLayerStrategyInfo& process : pcb().layerStrategies)
            if (process.executionSide == side && process.layerType == PCBLayerType::Copper)
                return copperToolIdList(process);
        return {};
    }
    // The operations of a side without their tool numbers.
    static QStringList operationNames(const Coordinates* system)
    {
        QStringList names;
        for (const Paths* path : system->getPath())
            names << path->getPathName().section(']', -1).trimmed();
        return names;
    }
    // The points of each of the operation's toolpath meshes, in the
    // order of its tools.
    std::vector<std::vector<glm::vec3>> toolpathOf(const Paths& path)
    {
        std::vector<std::vector<glm::vec3>> out;
        for (const auto& [tool, ids] : path.getMapGcodeMeshesUuid())
            for (const std::string& id : ids)
                if (Mesh* mesh = design.scene->getMeshById(id))
                    mesh->traverse([&out](Mesh* node) {
                        if (node->geometry)
                            out.push_back(node->geometry->position.data);
                    });
        return out;
    }
    testing::AssertionResult next(const std::string& what, const std::function<bool()>& arrived)
    {
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainNext")))
            return testing::AssertionFailure() << "Next cannot be clicked";
        return pumpUntil(what, arrived);
    }
    std::string boxTexts() const
    {
        std::string out;
        for (const auto& box : script.boxes)
            out += "[" + box.title.toStdString() + "] " + box.text.toStdString() + "\n";
        return out;
    }

    QTemporaryDir files;
    EngineHeightsGuard heights;
    std::unique_ptr<pcbtest::PcbCutterLibrary> library;
    roadsteps::DesignPage design;
};

TEST_F(PcbWizardRoad, TheBoardFromItsArchiveThroughThePagesOfTheWizard)
{
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design));
    EXPECT_EQ(project().emSchemeType, SchemeType::PCB);

    // The library's laminate as the stock.
    const StockInfo& stock = project().stStockInfo;
    EXPECT_DOUBLE_EQ(stock.length, 100.0);
    EXPECT_DOUBLE_EQ(stock.width, 80.0);
    EXPECT_DOUBLE_EQ(stock.height, 1.6);
    EXPECT_EQ(stock.materialspec.gId, kPcbStockSpecificationId);
    EXPECT_EQ(stock.materialobj.materialId, pcbtest::PcbCutterLibrary::kMaterial);

    // The archive through the left menu's Add.
    script.answerFile({writeBoardArchive(files.filePath("board.zip"))});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the seven sources", [&] { return pcb().sources.size() == 7; }))
        << pcb().sources.size() << " sources\n"
        << boxTexts();
    EXPECT_TRUE(script.boxes.empty()) << boxTexts();

    // Next: the mapping page, a card for each file, none flagged.
    ASSERT_TRUE(next("the mapping page", [&] {
        return qobject_cast<PCBLayerMappingPanel*>(shownPage()) != nullptr;
    })) << boxTexts();
    auto* mapping = qobject_cast<PCBLayerMappingPanel*>(shownPage());
    ASSERT_TRUE(pumpUntil("the seven cards", [&] {
        return mapping->findChildren<QWidget*>(QStringLiteral("mappingCard")).size() == 7;
    }));
    QStringList names;
    for (QWidget* card : mapping->findChildren<QWidget*>(QStringLiteral("mappingCard"))) {
        EXPECT_FALSE(card->property("review").toBool())
            << card->property("sourceId").toString().toStdString();
        if (auto* name = card->findChild<QLabel*>(QStringLiteral("mappingFileName")))
            names << name->text();
    }
    EXPECT_EQ(names.size(), 7) << names.join(", ").toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-wizard-mapping")).isEmpty());
    const int systemsBefore = project().lstCoordinate.size();

    // Next places the layers and opens the Top alignment page, where the
    // pins are laid 5 mm in from the sides and the front.
    ASSERT_TRUE(next("the Top alignment page", [&] {
        return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Top;
    })) << boxTexts();
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    // The Bottom side machined in a coordinate system of its own.
    EXPECT_EQ(systemsBefore, 1);
    EXPECT_EQ(project().lstCoordinate.size(), 2);
    PCBAlignmentWidget* topPage = shownAlignmentPage();
    auto* pins = topPage->findChild<QCheckBox*>(QStringLiteral("chkSwitchRegistrationPins"));
    ASSERT_NE(pins, nullptr);
    // The Top frame's origin at the stock's front-left corner (world
    // (-50, -40)).
    const auto pinsLaid = [&] {
        const auto& at = pcb().registrationPins.positions;
        return at.size() == 2 && std::fabs(at[0].x + 45.0) < 1e-6 &&
               std::fabs(at[0].y + 35.0) < 1e-6 && std::fabs(at[1].x - 45.0) < 1e-6 &&
               std::fabs(at[1].y + 35.0) < 1e-6;
    };
    // A new board starts with the pins on; the switch takes them away and
    // lays them again.
    ASSERT_TRUE(pumpUntil("the pins of a new board", pinsLaid));
    EXPECT_TRUE(pins->isChecked());
    ASSERT_TRUE(byhand::scrollTo(pins));
    ASSERT_TRUE(byhand::clickMark(pins));
    ASSERT_TRUE(pumpUntil("no pins", [&] { return pcb().registrationPins.positions.isEmpty(); }));
    ASSERT_TRUE(byhand::clickMark(pins));
    ASSERT_TRUE(pumpUntil("the pins at (5, 5) and (95, 5)", pinsLaid));

    // Next: the Bottom page aligns the Bottom side on entry.
    ASSERT_TRUE(next("the Bottom alignment page", [&] {
        return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Bottom;
    })) << boxTexts();
    ASSERT_TRUE(pumpUntil("the automatic alignment", [&] {
        return pcb().bottomFace.alignmentState == PCBAlignmentState::Aligned;
    }));
    auto* status =
        shownAlignmentPage()->findChild<QLabel*>(QStringLiteral("labelAutoAlignmentStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text().toStdString(),
              "Aligned automatically using side-specific mapped PCB outlines: X -40.000 mm, Y "
              "0.000 mm (tolerance 0.050 mm).");

    // Next: the Top strategy page recommends its copper tools.
    ASSERT_TRUE(next("the Top strategy page", [&] {
        return shownStrategyPage() && shownStrategyPage()->side() == Side::Top &&
               !shownStrategyPage()->isDrillPage();
    })) << boxTexts();
    ASSERT_TRUE(pumpUntil("the Top copper tools", [&] {
        return copperTools(Side::Top) == QStringList{pcbtest::PcbCutterLibrary::cornId(1.0),
                                                     pcbtest::PcbCutterLibrary::vBitId()};
    })) << copperTools(Side::Top).join(", ").toStdString();
    // The shared outline is set up on the Top page, above its layers.
    EXPECT_EQ(cardTitles(),
              (std::vector<std::string>{"Board Outline Setup", "Copper Layer", "Silkscreen Laser",
                                        "Solder Mask Opening", "Dowel Pins"}));
    // The heights the jobs travel at, from the shipped operation defaults.
    auto* clearance = shownPage()->findChild<QLabel*>(QStringLiteral("pcbClearanceHeights"));
    ASSERT_NE(clearance, nullptr);
    EXPECT_TRUE(byhand::onScreen(clearance));
    EXPECT_EQ(byhand::shownText(clearance).toStdString(),
              "Clearance height 10 mm, retract height 3 mm above the board, from the operation "
              "defaults.");
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-wizard-strategy-top")).isEmpty());

    // Next: the Bottom strategy page does the same for its side.
    ASSERT_TRUE(next("the Bottom strategy page", [&] {
        return shownStrategyPage() && shownStrategyPage()->side() == Side::Bottom &&
               !shownStrategyPage()->isDrillPage();
    })) << boxTexts();
    ASSERT_TRUE(pumpUntil("the Bottom copper tools", [&] {
        return copperTools(Side::Bottom) == QStringList{pcbtest::PcbCutterLibrary::cornId(1.0),
                                                        pcbtest::PcbCutterLibrary::vBitId()};
    })) << copperTools(Side::Bottom).join(", ").toStdString();
    // The Bottom has no mask file: its pads could be opened from the
    // copper, which this board does not want, and the process stands
    // switched off until asked for.
    EXPECT_EQ(cardTitles(),
              (std::vector<std::string>{"Copper Layer", "Solder Mask Opening", "Outline Layer"}));
    QWidget* maskSwitch = cardSwitch(PCBLayerType::Soldermask);
    ASSERT_NE(maskSwitch, nullptr);
    const PCBLayerStrategyInfo* bottomMask =
        findLayerStrategy(pcb(), Side::Bottom, PCBLayerType::Soldermask);
    ASSERT_NE(bottomMask, nullptr);
    EXPECT_FALSE(bottomMask->machiningEnabled);

    // Next: the drill page, the Shared drill file drilled from the Top with
    // the pins, its Next now "Generate Path".
    ASSERT_TRUE(next("the drill page", [&] {
        return shownStrategyPage() && shownStrategyPage()->isDrillPage();
    })) << boxTexts();
    EXPECT_EQ(shownStrategyPage()->side(), Side::Top);
    // Its tool entries: the 0.6 mm corn bit for the two 0.8 mm holes, the
    // 1.0 mm one for the 1.0 mm hole.
    const QStringList entries{
        pcbtest::PcbCutterLibrary::cornId(0.6) + QStringLiteral(": Holes: <b>0.8&nbsp;mm</b>"),
        pcbtest::PcbCutterLibrary::cornId(1.0) + QStringLiteral(": Holes: <b>1&nbsp;mm</b>")};
    ASSERT_TRUE(pumpUntil("the drill entries", [&] { return drillEntries() == entries; }))
        << drillEntries().join(", ").toStdString();
    EXPECT_TRUE(
        shownPage()->findChildren<QWidget*>(QStringLiteral("unassignedDrillHoles")).isEmpty());
    QWidget* generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(byhand::shownText(generate), "Generate Path");

    // Generate Path: the operations of both sides, the project custom.
    const std::size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the operations generated", [&] {
        return project().emSchemeType == SchemeType::Custom3D || script.boxes.size() > boxesBefore;
    }));
    ASSERT_EQ(script.boxes.size(), boxesBefore) << boxTexts();
    EXPECT_EQ(project().emSchemeType, SchemeType::Custom3D);
    Coordinates* top = project().lstCoordinate.value(0);
    Coordinates* bottom = project().lstCoordinate.value(1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(operationNames(top).join(", ").toStdString(),
              "STEP1_Copper, STEP2_Silkscreen, STEP3_Solder Mask, STEP3_Hole Pocket 0.6 mm, "
              "STEP3_Drill 1 mm, STEP3_Dowel Pins");
    EXPECT_EQ(operationNames(bottom).join(", ").toStdString(), "STEP4_Copper, STEP4_Outline");
    // The set-up summary over the operations, laid out before the grab.
    auto* size = design.page->findChild<QLabel*>(QStringLiteral("lblSize"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text(), "(X)100mm;(Y)80mm;(Z)1.6mm");
    ASSERT_TRUE(pumpUntil("the summary laid out",
                          [&] { return size->width() >= size->sizeHint().width(); }));
    EXPECT_TRUE(byhand::noClippedTexts(window)) << "the operations with the set-up summary";
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-wizard-generated")).isEmpty());

    // Export of the Bottom side, its face chosen first: in the dialog every
    // face but the Bottom one is unticked and the Bottom face ticked, each
    // on its row with the space key.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnBottom")));
    const QString bottomJob = files.filePath("bottom.nc");
    script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
        EXPECT_EQ(record.text, "This project has not been previewed. Preview it?");
        return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
    });
    QList<Paths*> exported;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_Paths"));
        EXPECT_NE(tree, nullptr);
        if (tree) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* face = tree->topLevelItem(i);
                const bool wanted = face->text(0) == QLatin1String("Stock Surface Bottom");
                if ((face->checkState(0) == Qt::Checked) != wanted) {
                    roadsteps::clickRow(*tree, tree->model()->index(i, 0));
                    QTest::keyClick(tree->viewport(), Qt::Key_Space);
                }
            }
        }
        exported = static_cast<ExportPathsWidget&>(dialog).getPathsListSelected();
        byhand::click(&dialog, QStringLiteral("btnTxtExport"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    script.answerFile({bottomJob});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the Bottom job", [&] { return QFile::exists(bottomJob); }))
        << boxTexts();
    EXPECT_EQ(exported, bottom->getPath());
    EXPECT_EQ(auditBreaches(bottomJob, "Bottom job"), "");
    const std::vector<std::vector<Move>> bottomOperations = operationsOf(bottomJob);
    ASSERT_EQ(bottomOperations.size(), 2u);

    // Send of the Top side, its face chosen first: the dialog ticks it.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTop")));
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
    });
    QList<Paths*> sent;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        sent = static_cast<ExportPathsWidget&>(dialog).getPathsListSelected();
        byhand::click(&dialog, QStringLiteral("btnMainSendToMachine"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    // No machine is connected: the Device page's question is answered Ok.
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the Top job", [&] { return jobFiles().size() == 1; })) << boxTexts();
    EXPECT_EQ(sent, top->getPath());
    const QString topJob =
        AppSettings::appDataDir() + QStringLiteral("/GCodes/") + jobFiles().first();
    EXPECT_EQ(auditBreaches(topJob, "Top job"), "");
    const std::vector<std::vector<Move>> topOperations = operationsOf(topJob);
    ASSERT_EQ(topOperations.size(), 6u);
    // Holes where the files put them, (20, 15), (40, 15) and (30, 35): the
    // 0.8 mm ones pocketed on circles of 0.1 about their centres, the 1 mm
    // one drilled, both 0.1 mm past the board.
    int onCircle = 0;
    for (const Move& move : topOperations[3]) {
        if (move.code == 0 || move.z >= 0.0 || !move.movesPlane)
            continue;
        const double r = std::min(std::hypot(move.x - 20.0, move.y - 15.0),
                                  std::hypot(move.x - 40.0, move.y - 15.0));
        EXPECT_NEAR(r, 0.1, 0.01) << move.line;
        ++onCircle;
    }
    EXPECT_GT(onCircle, 8);
    EXPECT_NEAR(deepest(topOperations[3]), -1.7, 1e-6);
    expectPlungesAt(topOperations[4], {{30, 35}});
    EXPECT_NEAR(deepest(topOperations[4]), -1.7, 1e-6);
    expectPlungesAt(topOperations[5], {{5, 5}, {95, 5}});
    EXPECT_NEAR(deepest(topOperations[5]), -kDowelDepth, 1e-6);
    const std::vector<std::vector<glm::vec3>> copperBefore = toolpathOf(*top->getPath()[0]);
    ASSERT_FALSE(copperBefore.empty());
    const int sources = pcb().sources.size();
    const int processes = pcb().layerStrategies.size();

    // Ctrl+S, then Ctrl+O of the same file, the names through the seam.
    const QString saved = files.filePath("board.bwk");
    script.answerFile({saved});
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project saved", [&] { return QFile::exists(saved); })) << boxTexts();
    const std::size_t boxesBeforeOpen = script.boxes.size();
    // The open frees the project's objects before it reads the file's, so
    // a new one may take an old one's address: the list's clearing tells
    // the project was closed, the file's copper pocket that it was read.
    auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    const int clearsBeforeOpen = list->clearCount();
    const std::string copperId = top->getPath()[0]->getId();
    script.answerFile({saved});
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil("the project opened again", [&] {
        const Coordinates* system = project().lstCoordinate.value(0);
        return list->clearCount() > clearsBeforeOpen && system && !system->getPath().isEmpty() &&
               system->getPath()[0]->getId() == copperId;
    })) << boxTexts();
    EXPECT_EQ(script.boxes.size(), boxesBeforeOpen) << boxTexts();

    // The PCB part as it was saved.
    EXPECT_EQ(pcb().sources.size(), sources);
    EXPECT_EQ(pcb().layerStrategies.size(), processes);
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned);
    EXPECT_EQ(pcb().registrationPins.positions.size(), 2);
    top = project().lstCoordinate.value(0);
    bottom = project().lstCoordinate.value(1);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(operationNames(top).join(", ").toStdString(),
              "STEP1_Copper, STEP2_Silkscreen, STEP3_Solder Mask, STEP3_Hole Pocket 0.6 mm, "
              "STEP3_Drill 1 mm, STEP3_Dowel Pins");
    EXPECT_EQ(operationNames(bottom).join(", ").toStdString(), "STEP4_Copper, STEP4_Outline");

    // The Top copper pocket computed again from its card: the same
    // toolpath.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTop")));
    Paths* copper = top->getPath()[0];
    ASSERT_TRUE(pumpUntil("the copper card", [&] { return list->cardOf(copper->getId()); }));
    auto* generateCopper =
        list->cardOf(copper->getId())->findChild<QWidget*>(QStringLiteral("btnApplyPath"));
    ASSERT_NE(generateCopper, nullptr);
    const auto meshesBefore = copper->getMapGcodeMeshesUuid();
    ASSERT_TRUE(byhand::scrollTo(generateCopper));
    ASSERT_TRUE(byhand::click(generateCopper));
    ASSERT_TRUE(pumpUntil("the copper computed again", [&] {
        return (copper->getPathState() == PathState::Success &&
                copper->getMapGcodeMeshesUuid() != meshesBefore) ||
               script.boxes.size() > boxesBeforeOpen;
    })) << boxTexts();
    ASSERT_EQ(script.boxes.size(), boxesBeforeOpen) << boxTexts();
    const std::vector<std::vector<glm::vec3>> copperAfter = toolpathOf(*copper);
    ASSERT_EQ(copperAfter.size(), copperBefore.size());
    for (std::size_t i = 0; i < copperAfter.size(); ++i) {
        ASSERT_EQ(copperAfter[i].size(), copperBefore[i].size()) << "toolpath " << i;
        for (std::size_t k = 0; k < copperAfter[i].size(); ++k)
            ASSERT_LE(glm::length(copperAfter[i][k] - copperBefore[i][k]), 1e-4f)
                << "toolpath " << i << " point " << k;
    }
}

using NoClippedLabels = PcbWizardRoad;

// Every page of the wizard on the same board, each looked at for texts
// cut short as soon as it shows and again once its tools are recommended.
TEST_F(NoClippedLabels, EveryPageOfThePcbWizardShowsItsTextsWhole)
{
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design));
    EXPECT_TRUE(byhand::noClippedTexts(window)) << "the set-up page";
    script.answerFile({writeBoardArchive(files.filePath("board.zip"))});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the seven sources", [&] { return pcb().sources.size() == 7; }));

    const struct
    {
        const char* name;
        std::function<bool()> shown;
    } pages[] = {
        {"mapping", [&] { return qobject_cast<PCBLayerMappingPanel*>(shownPage()) != nullptr; }},
        {"top-alignment",
         [&] { return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Top; }},
        {"bottom-alignment",
         [&] { return shownAlignmentPage() && shownAlignmentPage()->side() == Side::Bottom; }},
        {"top-strategy",
         [&] {
             return shownStrategyPage() && shownStrategyPage()->side() == Side::Top &&
                    !shownStrategyPage()->isDrillPage();
         }},
        {"bottom-strategy",
         [&] {
             return shownStrategyPage() && shownStrategyPage()->side() == Side::Bottom &&
                    !shownStrategyPage()->isDrillPage();
         }},
        {"drill", [&] { return shownStrategyPage() && shownStrategyPage()->isDrillPage(); }},
    };
    for (const auto& page : pages) {
        ASSERT_TRUE(next(page.name, page.shown)) << boxTexts();
        EXPECT_TRUE(byhand::noClippedTexts(window)) << page.name << " page, as it shows";
        if (PCBStrategyWidget* strategy = shownStrategyPage();
            strategy && !strategy->isDrillPage()) {
            ASSERT_TRUE(pumpUntil("the copper tools",
                                  [&] { return !copperTools(strategy->side()).isEmpty(); }));
        }
        EXPECT_TRUE(byhand::noClippedTexts(window)) << page.name << " page";
        EXPECT_FALSE(
            byhand::saveGrab(window, QStringLiteral("pcb-") + QLatin1String(page.name)).isEmpty());
    }
}

} // namespace
