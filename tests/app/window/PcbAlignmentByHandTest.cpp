// The board's two alignment pages by hand in the program's window: a PCB
// project from the mode selector, which starts on the library's 100 x 80 x
// 1.6 board laminate, the board's seven files opened through the left
// menu's Add. Only input events reach the widgets: Next over the mapping
// page, which places the layers, the pins switched off and on again on the
// Top page, the X inset typed, Next to the Bottom page, which aligns the
// Bottom side on entry, and the grey Top layers hidden and shown again with
// the page's switch. The window is grabbed on the Bottom page.
//
// The same wizard with the PCB test cutter library: Next through both
// alignment pages to the Top strategy page, which recommends its copper
// tools behind its progress dialog, the silkscreen switched off and on
// again by hand, and Next twice to the drilling page and its two drill
// tools. The window is grabbed on the drilling page.
#include "app/window/ApplicationStyle.h"
#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/PcbBoardLaminate.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/pcb/PcbCutterLibrary.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/TestData.h"
#include "tests/support/WaitFor.h"
#include "workspace/Application.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using testwait::pumpUntil;
using Side = PCBExecutionSide;

QString boardFile(const char* name)
{
    return QString::fromStdString(brenwick::test::dataPath(std::string("pcb/") + name));
}

// Counts the progress dialogs the program shows; it only looks.
class ProgressDialogsSeen : public QObject
{
public:
    ProgressDialogsSeen() { qApp->installEventFilter(this); }
    ~ProgressDialogsSeen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
            ++count;
        return false;
    }

    int count = 0;
};

class PcbAlignmentByHand : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
        resetRegistrationPinMeshListsForTests();
        ASSERT_NO_FATAL_FAILURE(arrangeLibrary());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        resetRegistrationPinMeshListsForTests();
        resetFacadeState();
    }
    // "Create Project", the "Machining PCB" card, then the board's files
    // through the left menu's Add, until the project holds them.
    testing::AssertionResult newBoardProject()
    {
        if (auto made =
                roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design);
            !made)
            return made;
        const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        if (stock.length != 100.0 || stock.width != 80.0 || stock.height != 1.6)
            return testing::AssertionFailure() << "the stock is " << stock.length << " x "
                                               << stock.width << " x " << stock.height;
        QStringList board;
        for (const char* name : {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp",
                                 "board-bottom.gbl", "board.drl", "board-outline.gko"})
            board << boardFile(name);
        script.answerFile(board);
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
        return pumpUntil("the seven sources", [&] { return pcb().sources.size() == 7; });
    }
    // The library the program starts with.
    virtual void arrangeLibrary()
    {
        library = std::make_unique<librarytest::LibraryFile>();
        ASSERT_EQ(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Created);
        // The cutter store as the program reads it at start; an earlier
        // test's library may have left it empty.
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    SchemeInfoPCB& pcb() { return ProjectManager::getInstance().getProjectInfo().SchemeInfoPCB; }
    PCBAlignmentWidget* shownPage()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack ? qobject_cast<PCBAlignmentWidget*>(stack->currentWidget()) : nullptr;
    }
    // The world centres of the visible preview pins.
    std::vector<glm::vec2> previewCentres()
    {
        std::vector<glm::vec2> centres;
        for (Mesh* pin : registrationPinPreviewMeshes(design.scene))
            if (pin && pin->visibility()) {
                const glm::vec3 c = pin->getWorldBounds().getCenter();
                centres.emplace_back(c.x, c.y);
            }
        return centres;
    }
    // Pins at the Top-frame positions (x, 5) and (100 - x, 5), the frame's
    // origin at the stock's front-left corner (world (-50, -40)).
    bool pinsAt(double inset)
    {
        const auto& positions = pcb().registrationPins.positions;
        const std::vector<glm::vec2> previews = previewCentres();
        return positions.size() == 2 && previews.size() == 2 &&
               std::fabs(positions[0].x - (inset - 50.0)) < 1e-6 &&
               std::fabs(positions[0].y - (5.0 - 40.0)) < 1e-6 &&
               std::fabs(positions[1].x - (50.0 - inset)) < 1e-6 &&
               std::fabs(previews[0].x - float(inset - 50.0)) < 0.01f &&
               std::fabs(previews[1].x - float(50.0 - inset)) < 0.01f &&
               std::fabs(previews[0].y + 35.0f) < 0.01f;
    }
    QList<Mesh*> layerRoots(const char* file, Side side)
    {
        QList<Mesh*> roots;
        for (const PCBSourceRecord& record : pcb().sources)
            if (record.originalFileName == QLatin1String(file))
                for (Graphics* layer : PCBSourceService::graphicsForSourceSide(
                         ProjectManager::getInstance().getProjectInfo(), record, side))
                    for (const std::string& uuid : layer->getMeshesUuidList())
                        if (Mesh* mesh = design.scene->getMeshById(uuid))
                            roots.append(mesh);
        return roots;
    }
    bool allShown(const QList<Mesh*>& meshes, bool shown)
    {
        for (Mesh* mesh : meshes)
            if (mesh->visibility() != shown)
                return false;
        return !meshes.isEmpty();
    }

    std::unique_ptr<librarytest::LibraryFile> library;
    roadsteps::DesignPage design;
};

} // namespace

TEST_F(PcbAlignmentByHand, PinsOnTheTopPageAndTheBottomAlignedOnEntry)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardProject());

    // Next: the mapping page, and Next again, which places the layers: the
    // Top page.
    ASSERT_EQ(shownPage(), nullptr) << "the stock page comes first";
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the mapping page", [&] {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack && stack->currentWidget() &&
               stack->currentWidget()->objectName() == QLatin1String("PCBLayerMappingPanel");
    }));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the Top alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Top; }));
    PCBAlignmentWidget* topPage = shownPage();
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    EXPECT_EQ(ProjectManager::getInstance().getProjectInfo().lstCoordinate.size(), 2);

    // A board that never had pins starts with them on: switched off, and on
    // again, they stand 5 mm in from the sides and the front.
    auto* pins = topPage->findChild<QCheckBox*>(QStringLiteral("chkSwitchRegistrationPins"));
    ASSERT_NE(pins, nullptr);
    ASSERT_TRUE(pumpUntil("the pins laid out", [&] { return pinsAt(5.0); })) << [&] {
        std::string out = "positions";
        for (const PCBPointInfo& p : pcb().registrationPins.positions)
            out += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        out += " previews";
        for (const glm::vec2& c : previewCentres())
            out += " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        out += " message " + pcb().registrationPins.strLayoutMessage.toStdString();
        const auto& st = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        out += " stock " + std::to_string(st.length) + " " + std::to_string(st.width) + " " +
               std::to_string(st.height);
        return out;
    }();
    EXPECT_TRUE(pins->isChecked());
    ASSERT_TRUE(byhand::scrollTo(pins));
    ASSERT_TRUE(byhand::clickMark(pins));
    ASSERT_TRUE(pumpUntil("no pins", [&] { return pcb().registrationPins.positions.isEmpty(); }));
    EXPECT_TRUE(previewCentres().empty());
    ASSERT_TRUE(byhand::clickMark(pins));
    ASSERT_TRUE(pumpUntil("the pins at (5, 5) and (95, 5)", [&] { return pinsAt(5.0); }));

    // 10 typed as the X inset, ended with Enter: pins and previews move in.
    ProjectManager::getInstance().setIsProjectChanged(false);
    QWidget* insetX = byhand::find(topPage, QStringLiteral("doubleSpinBoxOffsetX"));
    ASSERT_NE(insetX, nullptr);
    ASSERT_TRUE(byhand::scrollTo(insetX));
    ASSERT_TRUE(byhand::type(insetX, QStringLiteral("10"), Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the pins at (10, 5) and (90, 5)", [&] { return pinsAt(10.0); }));
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // Next: the Bottom page aligns the Bottom side on entry.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the Bottom alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Bottom; }));
    PCBAlignmentWidget* bottomPage = shownPage();
    auto* status = bottomPage->findChild<QLabel*>(QStringLiteral("labelAutoAlignmentStatus"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(pumpUntil("the automatic alignment", [&] {
        return pcb().bottomFace.alignmentState == PCBAlignmentState::Aligned;
    }));
    EXPECT_EQ(status->text().toStdString(),
              "Aligned automatically using side-specific mapped PCB outlines: X -40.000 mm, Y "
              "0.000 mm (tolerance 0.050 mm).");
    // Every Bottom hole over its Top pad.
    std::vector<glm::vec2> pads;
    for (Mesh* root : layerRoots("board-top.gtl", Side::Top))
        root->traverse([&pads](Mesh* node) {
            if (node->geometry) {
                const glm::vec3 c = node->getWorldBounds().getCenter();
                pads.emplace_back(c.x, c.y);
            }
        });
    int holes = 0;
    for (Mesh* group : layerRoots("board.drl", Side::Bottom))
        for (Mesh* hole : group->children) {
            ++holes;
            const glm::vec3 c = hole->getWorldBounds().getCenter();
            float nearest = 1e9f;
            for (const glm::vec2& pad : pads)
                nearest = std::min(nearest, glm::length(pad - glm::vec2(c.x, c.y)));
            EXPECT_LE(nearest, 0.01f) << "hole at " << c.x << ", " << c.y;
        }
    EXPECT_EQ(holes, 3);

    // The grey Top layers: hidden by the page's switch, shown by a second
    // click.
    const QList<Mesh*> topCopper = layerRoots("board-top.gtl", Side::Top);
    EXPECT_TRUE(allShown(topCopper, true));
    QWidget* reference = byhand::find(bottomPage, QStringLiteral("chkSwitchTopReference"));
    ASSERT_NE(reference, nullptr);
    ASSERT_TRUE(byhand::scrollTo(reference));
    ASSERT_TRUE(byhand::clickMark(reference));
    ASSERT_TRUE(pumpUntil("the Top layers hidden", [&] { return allShown(topCopper, false); }));
    ASSERT_TRUE(byhand::clickMark(reference));
    ASSERT_TRUE(pumpUntil("the Top layers shown", [&] { return allShown(topCopper, true); }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-alignment-bottom")).isEmpty());
}

// A pin the user brings over the board is flagged under the pin controls;
// brought back out to the stock's edge, the warning goes.
using PcbDowelInsideBoard = PcbAlignmentByHand;

TEST_F(PcbDowelInsideBoard, APinOverTheBoardIsFlaggedAndClearsOutside)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardProject());
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    }
    ASSERT_TRUE(pumpUntil("the Top alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Top; }));
    PCBAlignmentWidget* topPage = shownPage();
    ASSERT_TRUE(pumpUntil("the pins at 5 mm in", [&] { return pinsAt(5.0); }));
    auto* warning = topPage->findChild<QLabel*>(QStringLiteral("labelRegistrationPinWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(byhand::onScreen(warning)) << "pins at the stock's edge clear the board";

    // 30 mm in from the sides and 25 mm from the front: the left pin at
    // (-20, -15), on the board in the stock's front-left quarter.
    const std::pair<const char*, const char*> insets[] = {{"doubleSpinBoxOffsetX", "30"},
                                                          {"doubleSpinBoxOffsetY", "25"}};
    for (const auto& [name, text] : insets) {
        QWidget* inset = byhand::find(topPage, QString::fromLatin1(name));
        ASSERT_NE(inset, nullptr) << name;
        ASSERT_TRUE(byhand::scrollTo(inset));
        ASSERT_TRUE(byhand::type(inset, QString::fromLatin1(text), Qt::Key_Return));
    }
    ASSERT_TRUE(pumpUntil(
        "the pins over the board said",
        [&] { return pcb().registrationPins.positions.size() == 2 && byhand::onScreen(warning); }))
        << [&] {
               std::string out = "message " + pcb().registrationPins.strLayoutMessage.toStdString();
               for (const PCBPointInfo& p : pcb().registrationPins.positions)
                   out += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
               return out + " warning " + warning->text().toStdString();
           }();
    EXPECT_TRUE(warning->text().startsWith("A dowel pin lies inside the board area"));
    ASSERT_TRUE(byhand::scrollTo(warning));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-dowel-over-board")).isEmpty());

    // Back out to 5 mm from the front: clear again.
    QWidget* insetY = byhand::find(topPage, QStringLiteral("doubleSpinBoxOffsetY"));
    ASSERT_TRUE(byhand::scrollTo(insetY));
    ASSERT_TRUE(byhand::type(insetY, QStringLiteral("5"), Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the warning gone", [&] { return !byhand::onScreen(warning); }));
}

namespace {

class PcbStrategyByHand : public PcbAlignmentByHand
{
protected:
    void SetUp() override
    {
        PcbAlignmentByHand::SetUp();
        progressDialogs = std::make_unique<ProgressDialogsSeen>();
    }
    void TearDown() override
    {
        PcbAlignmentByHand::TearDown();
        progressDialogs.reset();
        cutters.reset();
    }
    void arrangeLibrary() override
    {
        cutters = std::make_unique<pcbtest::PcbCutterLibrary>();
        ASSERT_NO_FATAL_FAILURE(pcbtest::addBoardLaminate());
    }

    PCBStrategyWidget* shownStrategyPage()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack ? qobject_cast<PCBStrategyWidget*>(stack->currentWidget()) : nullptr;
    }
    static QList<QFrame*> cardsOf(const QWidget* page)
    {
        return page->findChildren<QFrame*>(QStringLiteral("strategyCard"));
    }
    static std::vector<std::string> titlesOf(const QWidget* page)
    {
        std::vector<std::string> titles;
        for (const QFrame* card : cardsOf(page))
            if (const auto* title = card->findChild<QLabel*>(QStringLiteral("strategyTitle")))
                titles.push_back(title->text().toStdString());
        return titles;
    }
    static QFrame* cardTitled(const QWidget* page, const QString& text)
    {
        for (QFrame* card : cardsOf(page))
            if (const auto* title = card->findChild<QLabel*>(QStringLiteral("strategyTitle")))
                if (title->text() == text)
                    return card;
        return nullptr;
    }
    const PCBLayerStrategyInfo* processOf(Side side, PCBLayerType type)
    {
        return findLayerStrategy(pcb(), side, type);
    }
    QStringList copperTools(Side side)
    {
        const PCBLayerStrategyInfo* copper = processOf(side, PCBLayerType::Copper);
        return copper ? copperToolIdList(*copper) : QStringList();
    }
    bool next() { return byhand::click(design.page, QStringLiteral("btnTxtMainNext")); }
    // Next over the mapping page and both alignment pages (the Bottom one
    // aligns on entry) to the Top strategy page, until its analysis is
    // over.
    testing::AssertionResult nextToTopStrategy()
    {
        if (!next())
            return testing::AssertionFailure() << "Next to the mapping page";
        if (auto shown = pumpUntil("the mapping page",
                                   [&] {
                                       QStackedWidget* stack = roadsteps::schemeStack(design);
                                       return stack && stack->currentWidget() &&
                                              stack->currentWidget()->objectName() ==
                                                  QLatin1String("PCBLayerMappingPanel");
                                   });
            !shown)
            return shown;
        for (const Side side : {Side::Top, Side::Bottom}) {
            if (!next())
                return testing::AssertionFailure() << "Next to an alignment page";
            if (auto shown = pumpUntil("the alignment page",
                                       [&] { return shownPage() && shownPage()->side() == side; });
                !shown)
                return shown;
        }
        if (auto aligned = pumpUntil(
                "the automatic alignment",
                [&] { return pcb().bottomFace.alignmentState == PCBAlignmentState::Aligned; });
            !aligned)
            return aligned;
        if (!next())
            return testing::AssertionFailure() << "Next to the Top strategy page";
        if (auto shown = pumpUntil("the Top strategy page",
                                   [&] {
                                       return shownStrategyPage() &&
                                              !shownStrategyPage()->isDrillPage() &&
                                              shownStrategyPage()->side() == Side::Top;
                                   });
            !shown)
            return shown;
        return pumpUntil("the progress dialog closed",
                         [] { return QApplication::activeModalWidget() == nullptr; });
    }

    // The step that answers the cutter library a card's selector opens:
    // `tool` of `group` picked by mouse, the first material if none is,
    // then Choose; `chosen` tells whether the library took the pick.
    static ModalScript::Step libraryPick(const QString& group, const QString& tool, bool& chosen)
    {
        return [group, tool, &chosen](QDialog& box, const ModalSeam::BoxRecord&) {
            box.setResult(0);
            box.show();
            auto* tree = box.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
            auto* tools = box.findChild<QTableWidget*>(QStringLiteral("tableWidget_tool"));
            QTreeWidgetItem* item =
                tree ? tree->findItems(group, Qt::MatchExactly | Qt::MatchRecursive).value(0)
                     : nullptr;
            if (!testwait::windowExposed(&box) || !item || !tools)
                return 0;
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(item).center());
            for (int row = 0; row < tools->rowCount(); ++row)
                if (tools->item(row, 0)->text() == tool)
                    roadsteps::clickRow(*tools, tools->model()->index(row, 0));
            auto* materials = box.findChild<QTableWidget*>(QStringLiteral("tableWidget_material"));
            if (materials && materials->rowCount() > 0 && materials->selectedItems().isEmpty())
                roadsteps::clickRow(*materials, materials->model()->index(0, 0));
            byhand::click(&box, QStringLiteral("btnTxtMainChoose"));
            chosen = box.result() != 0;
            box.hide();
            return box.result();
        };
    }

    std::unique_ptr<pcbtest::PcbCutterLibrary> cutters;
    std::unique_ptr<ProgressDialogsSeen> progressDialogs;
};

} // namespace

TEST_F(PcbStrategyByHand, TheTopStrategyByHandToTheDrillingPage)
{
    using pcbtest::PcbCutterLibrary;
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardProject());

    // Next over the stock and mapping pages to the Top alignment page, the
    // pins switched on there, and Next over both alignment pages.
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the mapping page", [&] {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack && stack->currentWidget() &&
               stack->currentWidget()->objectName() == QLatin1String("PCBLayerMappingPanel");
    }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Top alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Top; }));
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    auto* pins = shownPage()->findChild<QCheckBox*>(QStringLiteral("chkSwitchRegistrationPins"));
    ASSERT_NE(pins, nullptr);
    ASSERT_TRUE(pumpUntil("the pins laid out", [&] { return pinsAt(5.0); }));
    ASSERT_TRUE(byhand::scrollTo(pins));
    ASSERT_TRUE(byhand::clickMark(pins));
    ASSERT_TRUE(pumpUntil("no pins", [&] { return pcb().registrationPins.positions.isEmpty(); }));
    ASSERT_TRUE(byhand::clickMark(pins));
    ASSERT_TRUE(
        pumpUntil("the pins switched on", [&] { return pins->isChecked() && pinsAt(5.0); }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Bottom alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Bottom; }));
    ASSERT_TRUE(pumpUntil("the automatic alignment", [&] {
        return pcb().bottomFace.alignmentState == PCBAlignmentState::Aligned;
    }));
    ASSERT_TRUE(next());

    // The Top strategy page lists its cards in order and, the mapped
    // outline standing confirmed, recommends the copper tools behind its
    // progress dialog.
    ASSERT_TRUE(pumpUntil("the Top strategy page", [&] {
        return shownStrategyPage() && !shownStrategyPage()->isDrillPage() &&
               shownStrategyPage()->side() == Side::Top;
    }));
    PCBStrategyWidget* topStrategy = shownStrategyPage();
    ASSERT_TRUE(
        pumpUntil("the Top copper tools", [&] { return !copperTools(Side::Top).isEmpty(); }))
        << progressDialogs->count << " progress dialogs";
    EXPECT_EQ(copperTools(Side::Top),
              (QStringList{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
    EXPECT_EQ(progressDialogs->count, 1);
    ASSERT_TRUE(pumpUntil("the progress dialog closed",
                          [] { return QApplication::activeModalWidget() == nullptr; }));
    // The outline stands confirmed as the mapped Outline layer's single
    // line, as the setup card shows.
    EXPECT_TRUE(isOutlineConfirmed(design.scene, ProjectManager::getInstance().getProjectInfo()));
    {
        QFrame* setup = cardTitled(topStrategy, QStringLiteral("Board Outline Setup"));
        ASSERT_NE(setup, nullptr);
        auto* single = qobject_cast<QRadioButton*>(
            byhand::findAll(setup, QStringLiteral("Single line")).value(0));
        ASSERT_NE(single, nullptr);
        EXPECT_TRUE(single->isChecked());
    }
    EXPECT_EQ(titlesOf(topStrategy),
              (std::vector<std::string>{"Board Outline Setup", "Copper Layer", "Silkscreen Laser",
                                        "Solder Mask Opening", "Dowel Pins"}));

    // A click on the silkscreen's switch turns its process off, a second
    // one on again: the part as it was.
    const QJsonObject before = pcb().toJson();
    for (bool on : {false, true}) {
        QFrame* card = cardTitled(topStrategy, QStringLiteral("Silkscreen Laser"));
        ASSERT_NE(card, nullptr);
        // The card's enable switch, by the text the user reads on it (the
        // "Show current layer only" switch below shares its name).
        const QString label = QStringLiteral("Enable laser processing");
        ASSERT_TRUE(byhand::scrollTo(byhand::findAll(card, label).value(0)));
        QWidget* enable = byhand::find(card, label);
        ASSERT_NE(enable, nullptr);
        EXPECT_EQ(enable->objectName(), QLatin1String("chkSwitchPCBStrategy"));
        ASSERT_TRUE(byhand::clickMark(enable));
        ASSERT_TRUE(pumpUntil(on ? "the silkscreen on" : "the silkscreen off", [&] {
            return processOf(Side::Top, PCBLayerType::Silkscreen)->machiningEnabled == on;
        }));
    }
    EXPECT_EQ(pcb().toJson(), before);
    // The rebuilt cards shown, the silkscreen's switch where the user
    // left it, for the Top page's picture.
    ASSERT_TRUE(pumpUntil("the rebuilt cards shown and laid out", [&] {
        const QList<QFrame*> cards = cardsOf(topStrategy);
        return !cards.isEmpty() && std::all_of(cards.begin(), cards.end(), [](QFrame* c) {
            return c->isVisible() && c->height() >= c->minimumSizeHint().height();
        });
    }));
    ASSERT_TRUE(byhand::scrollTo(byhand::findAll(cardTitled(topStrategy, "Silkscreen Laser"),
                                                 QStringLiteral("Enable laser processing"))
                                     .value(0)));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-strategy-top")).isEmpty());

    // Next twice: the Bottom strategy page, then the drilling page with
    // the 0.6 mm corn bit for the two 0.8 mm holes and the 1.0 mm one for
    // the 1.0 mm hole.
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Bottom strategy page", [&] {
        return shownStrategyPage() && !shownStrategyPage()->isDrillPage() &&
               shownStrategyPage()->side() == Side::Bottom;
    }));
    ASSERT_TRUE(
        pumpUntil("the Bottom copper tools", [&] { return !copperTools(Side::Bottom).isEmpty(); }));
    ASSERT_TRUE(pumpUntil("the progress dialog closed",
                          [] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the drilling page", [&] {
        return shownStrategyPage() && shownStrategyPage()->isDrillPage();
    }));
    PCBStrategyWidget* drillStrategy = shownStrategyPage();
    ASSERT_TRUE(pumpUntil("the drill tools on screen", [&] {
        const QList<QFrame*> shown =
            drillStrategy->findChildren<QFrame*>(QStringLiteral("drillToolEntry"));
        return shown.size() == 2 && byhand::onScreen(shown[0]) && byhand::onScreen(shown[1]);
    }));
    std::vector<std::string> rows;
    for (const QFrame* row : drillStrategy->findChildren<QFrame*>(QStringLiteral("drillToolEntry")))
        if (const auto* holes = row->findChild<QLabel*>(QStringLiteral("strategyProcess")))
            rows.push_back(
                (row->property("toolId").toString() + ": " + holes->text()).toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"corn-0.6: Holes: <b>0.8&nbsp;mm</b>",
                                              "corn-1.0: Holes: <b>1&nbsp;mm</b>"}));
    // The tools area settled for the picture: the rows as wide as what
    // the area shows, its scroll bar only while there is something to
    // scroll (the area hides a bar it no longer needs a turn later).
    auto* toolsArea = drillStrategy->findChild<QScrollArea*>(QStringLiteral("drillToolsScroll"));
    ASSERT_NE(toolsArea, nullptr);
    ASSERT_TRUE(pumpUntil("the drill tools area settled", [&] {
        const QScrollBar* bar = toolsArea->verticalScrollBar();
        return toolsArea->widget()->width() <= toolsArea->viewport()->width() &&
               bar->isVisible() == (bar->maximum() > 0);
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-strategy-drilling")).isEmpty());
}

namespace {

using PcbProcessCounts = PcbStrategyByHand;

// The Top strategy page's header counts the process cards the page shows
// (the Dowel Pins card with them, the outline's setup card not) and those
// switched on; a card switched off by hand is one fewer on.
TEST_F(PcbProcessCounts, TheHeaderCountsTheCardsShown)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardProject());
    for (const char* page : {"the mapping page", "the Top alignment page",
                             "the Bottom alignment page", "the Top strategy page"}) {
        ASSERT_TRUE(next()) << page;
        if (std::string(page) == "the Bottom alignment page") {
            ASSERT_TRUE(pumpUntil(
                page, [&] { return shownPage() && shownPage()->side() == Side::Bottom; }));
        } else if (std::string(page) == "the Top alignment page") {
            ASSERT_TRUE(
                pumpUntil(page, [&] { return shownPage() && shownPage()->side() == Side::Top; }));
        } else if (std::string(page) == "the mapping page") {
            ASSERT_TRUE(pumpUntil(page, [&] {
                QStackedWidget* stack = roadsteps::schemeStack(design);
                return stack && stack->currentWidget() &&
                       stack->currentWidget()->objectName() ==
                           QLatin1String("PCBLayerMappingPanel");
            }));
        }
    }
    ASSERT_TRUE(pumpUntil("the Top strategy page", [&] {
        return shownStrategyPage() && !shownStrategyPage()->isDrillPage() &&
               shownStrategyPage()->side() == Side::Top;
    }));
    PCBStrategyWidget* top = shownStrategyPage();
    ASSERT_TRUE(pumpUntil("the progress dialog closed",
                          [] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(pumpUntil("the cards shown", [&] {
        const QList<QFrame*> cards = cardsOf(top);
        return cards.size() == 5 &&
               std::all_of(cards.begin(), cards.end(), [](QFrame* c) { return c->isVisible(); });
    }));
    auto* summary = top->findChild<QLabel*>(QStringLiteral("labelSummary"));
    ASSERT_NE(summary, nullptr);
    const auto shownCounts = [&] {
        int cards = 0, on = 0;
        for (QFrame* card : cardsOf(top))
            if (auto* enable = card->findChild<QCheckBox*>(QStringLiteral("chkSwitchPCBStrategy"));
                enable && card->isVisible() &&
                card->findChild<QLabel*>(QStringLiteral("strategyTitle"))->text() !=
                    QLatin1String("Board Outline Setup")) {
                ++cards;
                on += enable->isChecked() ? 1 : 0;
            }
        return QStringLiteral("%1 processes  \u00b7  %2 enabled").arg(cards).arg(on);
    };
    EXPECT_TRUE(cardTitled(top, QStringLiteral("Dowel Pins")) != nullptr);
    EXPECT_EQ(summary->text(), shownCounts()) << summary->text().toStdString();

    QFrame* silk = cardTitled(top, QStringLiteral("Silkscreen Laser"));
    ASSERT_NE(silk, nullptr);
    const QString label = QStringLiteral("Enable laser processing");
    ASSERT_TRUE(byhand::scrollTo(byhand::findAll(silk, label).value(0)));
    ASSERT_TRUE(byhand::clickMark(byhand::find(silk, label)));
    ASSERT_TRUE(pumpUntil("the silkscreen off", [&] {
        return !processOf(Side::Top, PCBLayerType::Silkscreen)->machiningEnabled;
    }));
    top = shownStrategyPage();
    ASSERT_TRUE(pumpUntil("the header counted again",
                          [&] {
                              summary = top->findChild<QLabel*>(QStringLiteral("labelSummary"));
                              return summary && summary->text() == shownCounts();
                          }))
        << summary->text().toStdString() << " / " << shownCounts().toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-process-counts")).isEmpty());
}

} // namespace

namespace {

using PcbMaskDefault = PcbStrategyByHand;

// A board without solder mask files: on the Top strategy page the Solder
// Mask Opening card (on the copper pads) stands switched off, the copper
// and silkscreen cards on.
TEST_F(PcbMaskDefault, WithoutAMaskLayerTheMaskOpeningStartsOff)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design));
    QStringList board;
    for (const char* name : {"board-top.gtl", "board-top.gto", "board-top.gtp", "board-bottom.gbl",
                             "board.drl", "board-outline.gko"})
        board << boardFile(name);
    script.answerFile(board);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the six sources", [&] { return pcb().sources.size() == 6; }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the mapping page", [&] {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack && stack->currentWidget() &&
               stack->currentWidget()->objectName() == QLatin1String("PCBLayerMappingPanel");
    }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Top alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Top; }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Bottom alignment page",
                          [&] { return shownPage() && shownPage()->side() == Side::Bottom; }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Top strategy page", [&] {
        return shownStrategyPage() && !shownStrategyPage()->isDrillPage() &&
               shownStrategyPage()->side() == Side::Top;
    }));
    ASSERT_TRUE(pumpUntil("the progress dialog closed",
                          [] { return QApplication::activeModalWidget() == nullptr; }));
    PCBStrategyWidget* top = shownStrategyPage();
    const auto switchOf = [&](const char* title) -> QCheckBox* {
        QFrame* card = cardTitled(top, QString::fromLatin1(title));
        return card ? card->findChild<QCheckBox*>(QStringLiteral("chkSwitchPCBStrategy")) : nullptr;
    };
    ASSERT_TRUE(pumpUntil("the mask card", [&] {
        top = shownStrategyPage();
        return switchOf("Solder Mask Opening") != nullptr;
    }));
    EXPECT_FALSE(switchOf("Solder Mask Opening")->isChecked());
    EXPECT_FALSE(processOf(Side::Top, PCBLayerType::Soldermask)->machiningEnabled);
    ASSERT_NE(switchOf("Copper Layer"), nullptr);
    EXPECT_TRUE(switchOf("Copper Layer")->isChecked());
    ASSERT_TRUE(pumpUntil("the cards shown and laid out", [&] {
        const QList<QFrame*> cards = cardsOf(top);
        return !cards.isEmpty() && std::all_of(cards.begin(), cards.end(), [](QFrame* c) {
            return c->isVisible() && c->height() >= c->minimumSizeHint().height();
        });
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-mask-off")).isEmpty());
}

// Over the library the program starts with: a drill wider than the 2 mm
// dowel pins picked for them, the Dowel Pins card says it does not fit
// instead of taking it without a word.
class PcbDowelDrillFit : public PcbStrategyByHand
{
protected:
    void arrangeLibrary() override { PcbAlignmentByHand::arrangeLibrary(); }
};

TEST_F(PcbDowelDrillFit, AWiderDrillForTheDowelHolesIsSaid)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardProject());
    ASSERT_TRUE(nextToTopStrategy());
    PCBStrategyWidget* top = shownStrategyPage();
    // The user picks "Drill 3.175 mm" under "Drills" for the pins.
    // The page rebuilds its cards as it settles: the button is looked up
    // anew and clicked in the same step, so no pointer to a gone card is
    // ever clicked.
    const auto pinsDrillButton = [&]() -> QWidget* {
        QFrame* card = cardTitled(top, QStringLiteral("Dowel Pins"));
        return card ? byhand::findAll(card, QStringLiteral("btnImgEdit")).value(0) : nullptr;
    };
    ASSERT_TRUE(pumpUntil("the pins' drill button", [&] {
        QWidget* pick = pinsDrillButton();
        return pick && byhand::scrollTo(pick);
    }));
    bool chosen = false;
    script.act(libraryPick(QStringLiteral("Drills"), QStringLiteral("Drill 3.175 mm"), chosen));
    ASSERT_TRUE(pumpUntil("the pins' drill button clicked", [&] {
        QWidget* pick = pinsDrillButton();
        if (!pick || !byhand::scrollTo(pick))
            return false;
        // Scrolling may let the page rebuild: the button is found again.
        pick = pinsDrillButton();
        return pick && byhand::click(pick);
    }));
    ASSERT_TRUE(chosen) << "the drill was not chosen in the library";
    QLabel* mismatch = nullptr;
    ASSERT_TRUE(pumpUntil(
        "the Dowel Pins card's word on its drill",
        [&] {
            QFrame* dowels = cardTitled(top, QStringLiteral("Dowel Pins"));
            mismatch = dowels ? dowels->findChild<QLabel*>(QStringLiteral("dowelPinsToolMismatch"))
                              : nullptr;
            return mismatch && byhand::scrollTo(mismatch) && byhand::onScreen(mismatch);
        }))
        << [&] {
               std::string out;
               for (const PCBDrillGroupInfo& g : pcb().drillGroups)
                   out += g.groupId.toStdString() + " tool " + g.toolId.toStdString() + " d " +
                          std::to_string(g.nominalToolDiameterMm) + "; ";
               return out;
           }();
    EXPECT_EQ(mismatch->text(),
              "The 3.175 mm drill does not fit the 2 mm dowel holes: choose a 2 mm drill.");
    // The wheel down to the page's end, for the picture.
    QWidget* viewport = nullptr;
    for (QWidget* up = mismatch; up && !viewport; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            viewport = area->viewport();
    ASSERT_NE(viewport, nullptr);
    ASSERT_TRUE(byhand::wheelOnView(viewport, viewport->rect().center(), -20));
    ASSERT_TRUE(pumpUntil("the word in sight", [&] {
        QFrame* dowels = cardTitled(top, QStringLiteral("Dowel Pins"));
        auto* word =
            dowels ? dowels->findChild<QLabel*>(QStringLiteral("dowelPinsToolMismatch")) : nullptr;
        return word && word->isVisible() &&
               viewport->rect().contains(
                   QRect(word->mapTo(viewport, QPoint(0, 0)), word->size()).adjusted(1, 1, -1, -1));
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-dowel-drill-wider")).isEmpty());
}

} // namespace

namespace {

// The program's own library on a first start: its corn bits for the
// board's 0.8 and 1 mm holes, its 2 mm drill for the dowel pins and its
// cutter for the solder mask, so that a new user's two-sided board is
// machined without making a tool first.
class PcbToolDefaults : public PcbStrategyByHand
{
protected:
    void arrangeLibrary() override { PcbAlignmentByHand::arrangeLibrary(); }

    // The id the seed gives the cutter `name`.
    static QString seedCutterId(const QString& name)
    {
        const QJsonArray cutters = QJsonDocument::fromJson(LibraryProvisioning::builtInSeed())
                                       .object()["tables"]
                                       .toObject()["t_TovrinCutterList"]
                                       .toArray();
        for (const QJsonValue& cutter : cutters)
            if (cutter.toObject()["cutterName"].toString() == name)
                return cutter.toObject()["cutterId"].toString();
        return QString();
    }
    QString pinsTool()
    {
        for (const PCBDrillGroupInfo& group : pcb().drillGroups)
            if (group.groupKey == QLatin1String("registration-pins"))
                return group.toolId;
        return QString();
    }
};

} // namespace

TEST_F(PcbToolDefaults, AFreshLibraryDrillsTheHolesAndTheDowelPins)
{
    const QString corn06 = seedCutterId(QStringLiteral("Corn Bit 0.6 mm"));
    const QString corn10 = seedCutterId(QStringLiteral("Corn Bit 1 mm"));
    const QString drill20 = seedCutterId(QStringLiteral("Drill 2 mm"));
    ASSERT_FALSE(corn06.isEmpty() || corn10.isEmpty() || drill20.isEmpty())
        << "the library starts without the board's cutters";

    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardProject());
    ASSERT_TRUE(nextToTopStrategy());
    PCBStrategyWidget* top = shownStrategyPage();

    // The dowel pins take the 2 mm drill, and their card has nothing to
    // say about it.
    ASSERT_TRUE(pumpUntil("the pins' drill", [&] { return pinsTool() == drill20; }))
        << "pins drilled with " << pinsTool().toStdString();
    ASSERT_TRUE(pumpUntil("the Dowel Pins card", [&] {
        QFrame* dowels = cardTitled(top, QStringLiteral("Dowel Pins"));
        return dowels && byhand::scrollTo(dowels);
    }));
    QFrame* dowels = cardTitled(top, QStringLiteral("Dowel Pins"));
    ASSERT_NE(dowels, nullptr);
    const auto* mismatch = dowels->findChild<QLabel*>(QStringLiteral("dowelPinsToolMismatch"));
    EXPECT_TRUE(!mismatch || !mismatch->isVisible()) << mismatch->text().toStdString();
    // The mask opening over the pads has its cutter as well.
    const QString remover = seedCutterId(QStringLiteral("Solder Mask Remover 0.5 mm"));
    ASSERT_FALSE(remover.isEmpty());
    ASSERT_TRUE(pumpUntil("the mask's cutter", [&] {
        const PCBLayerStrategyInfo* mask = processOf(Side::Top, PCBLayerType::Soldermask);
        return mask && mask->toolId == remover;
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-seed-top")).isEmpty());

    // The drilling page: each hole size has its own cutter.
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the Bottom strategy page", [&] {
        return shownStrategyPage() && !shownStrategyPage()->isDrillPage() &&
               shownStrategyPage()->side() == Side::Bottom;
    }));
    ASSERT_TRUE(pumpUntil("the progress dialog closed",
                          [] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the drilling page", [&] {
        return shownStrategyPage() && shownStrategyPage()->isDrillPage();
    }));
    PCBStrategyWidget* drilling = shownStrategyPage();
    ASSERT_TRUE(pumpUntil("the drill tools on screen",
                          [&] {
                              const QList<QFrame*> shown =
                                  drilling->findChildren<QFrame*>(QStringLiteral("drillToolEntry"));
                              return shown.size() == 2 && byhand::onScreen(shown[0]) &&
                                     byhand::onScreen(shown[1]);
                          }))
        << [&] {
               std::string out;
               for (const PCBDrillGroupInfo& g : pcb().drillGroups)
                   out += g.groupKey.toStdString() + " tool " + g.toolId.toStdString() + " d " +
                          std::to_string(g.nominalToolDiameterMm) + "; ";
               for (const QFrame* row :
                    drilling->findChildren<QFrame*>(QStringLiteral("drillToolEntry")))
                   out += " row " + row->property("toolId").toString().toStdString();
               return out;
           }();
    std::vector<std::string> rows;
    for (const QFrame* row : drilling->findChildren<QFrame*>(QStringLiteral("drillToolEntry")))
        if (const auto* holes = row->findChild<QLabel*>(QStringLiteral("strategyProcess")))
            rows.push_back(
                (row->property("toolId").toString() + ": " + holes->text()).toStdString());
    EXPECT_EQ(rows,
              (std::vector<std::string>{(corn06 + ": Holes: <b>0.8&nbsp;mm</b>").toStdString(),
                                        (corn10 + ": Holes: <b>1&nbsp;mm</b>").toStdString()}));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-seed-drills")).isEmpty());
}

namespace {

// A board without an outline file, on the library a fresh data folder
// holds: the pages that machine copper say at once that the copper pocket
// needs an outline, the Bottom copper's cutter picked from the library by
// hand is taken, and Back keeps it.
class PcbNoOutlineRoad : public PcbToolDefaults
{
protected:
    testing::AssertionResult newBoardWithoutOutline()
    {
        if (auto made =
                roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design);
            !made)
            return made;
        QStringList board;
        for (const char* name : {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp",
                                 "board-bottom.gbl", "board.drl"})
            board << boardFile(name);
        script.answerFile(board);
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
        return pumpUntil("the six sources", [&] { return pcb().sources.size() == 6; });
    }
    testing::AssertionResult onStrategyPage(Side side)
    {
        if (auto shown = pumpUntil("the strategy page",
                                   [&] {
                                       return shownStrategyPage() &&
                                              !shownStrategyPage()->isDrillPage() &&
                                              shownStrategyPage()->side() == side;
                                   });
            !shown)
            return shown;
        return pumpUntil("the progress dialog closed",
                         [] { return QApplication::activeModalWidget() == nullptr; });
    }
    // The page's word on the missing outline, once it is in sight.
    QString outlineNotice()
    {
        QLabel* notice = nullptr;
        const bool shown = pumpUntil("the outline notice", [&] {
            notice =
                shownStrategyPage()
                    ? shownStrategyPage()->findChild<QLabel*>(QStringLiteral("pcbOutlineNotice"))
                    : nullptr;
            return notice && byhand::onScreen(notice);
        });
        return shown ? byhand::shownText(notice) : QString();
    }
    QWidget* copperToolButton()
    {
        QFrame* card = cardTitled(shownStrategyPage(), QStringLiteral("Copper Layer"));
        return card ? byhand::findAll(card, QStringLiteral("btnImgEdit")).value(0) : nullptr;
    }
    // The user picks `tool` of `group` in the library the copper card's
    // first selector opens.
    testing::AssertionResult pickCopperTool(const QString& group, const QString& tool)
    {
        bool chosen = false;
        script.act(libraryPick(group, tool, chosen));
        if (auto clicked = pumpUntil("the copper tool button clicked",
                                     [&] {
                                         QWidget* pick = copperToolButton();
                                         if (!pick || !byhand::scrollTo(pick))
                                             return false;
                                         pick = copperToolButton();
                                         return pick && byhand::click(pick);
                                     });
            !clicked)
            return clicked;
        return chosen ? testing::AssertionSuccess()
                      : testing::AssertionFailure() << tool.toStdString() << " was not chosen";
    }
};

} // namespace

TEST_F(PcbNoOutlineRoad, TheToolIsTakenBackKeepsItAndThePageSaysWhatIsMissing)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(newBoardWithoutOutline());
    ASSERT_TRUE(next());
    ASSERT_TRUE(pumpUntil("the mapping page", [&] {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        return stack && stack->currentWidget() &&
               stack->currentWidget()->objectName() == QLatin1String("PCBLayerMappingPanel");
    }));
    for (const Side side : {Side::Top, Side::Bottom}) {
        ASSERT_TRUE(next());
        ASSERT_TRUE(pumpUntil("the alignment page",
                              [&] { return shownPage() && shownPage()->side() == side; }));
    }
    ASSERT_TRUE(next());
    ASSERT_TRUE(onStrategyPage(Side::Top));
    EXPECT_EQ(outlineNotice().toStdString(),
              "No valid PCB outline is available for the Top copper pocket. Map an Outline file "
              "or confirm a manual board outline.");

    ASSERT_TRUE(next());
    ASSERT_TRUE(onStrategyPage(Side::Bottom));
    EXPECT_EQ(outlineNotice().toStdString(),
              "No valid PCB outline is available for the Bottom copper pocket. Map an Outline "
              "file or confirm a manual board outline.");
    const QString engraving = seedCutterId(QStringLiteral("Engraving 3.175 mm"));
    ASSERT_FALSE(engraving.isEmpty());
    ASSERT_TRUE(
        pickCopperTool(QStringLiteral("Engraving Bits"), QStringLiteral("Engraving 3.175 mm")));
    ASSERT_TRUE(pumpUntil("the Bottom copper tool taken", [&] {
        return copperTools(Side::Bottom) == QStringList{engraving};
    })) << copperTools(Side::Bottom).join(", ").toStdString();

    // Back to the Top page and on again: the choice stands, on its card too.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnBcak")));
    ASSERT_TRUE(onStrategyPage(Side::Top));
    EXPECT_EQ(copperTools(Side::Bottom), QStringList{engraving});
    ASSERT_TRUE(next());
    ASSERT_TRUE(onStrategyPage(Side::Bottom));
    EXPECT_EQ(copperTools(Side::Bottom), QStringList{engraving});
    QFrame* card = cardTitled(shownStrategyPage(), QStringLiteral("Copper Layer"));
    ASSERT_NE(card, nullptr);
    auto* selector = card->findChild<QComboBox*>();
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->currentText().indexOf(QLatin1String("Engraving")), -1)
        << selector->currentText().toStdString();
    EXPECT_FALSE(outlineNotice().isEmpty());
    ASSERT_TRUE(pumpUntil("the Copper card in sight", [&] {
        QFrame* shown = cardTitled(shownStrategyPage(), QStringLiteral("Copper Layer"));
        return shown && byhand::scrollTo(shown) && byhand::onScreen(shown);
    }));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pcb-no-outline-bottom")).isEmpty());
}
