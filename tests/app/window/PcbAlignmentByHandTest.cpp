// The board's two alignment pages by hand in the program's window: a PCB
// project from the mode selector, whose strategy (a stand-in until the PCB
// wizard has its own) sets the 100 x 80 x 1.6 stock, imports and places
// the board and adds the layer mapping page and the two real alignment
// pages. Only input events reach the widgets: Next over the
// mapping page, the pins switched off and on again on the Top page, the X
// inset typed, Next to the Bottom page, which aligns the Bottom side on
// entry, and the grey Top layers hidden and shown again with the page's
// switch. The window is grabbed on the Bottom page.
#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectManager.h"
#include "render/Application.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/TestData.h"
#include "tests/support/WaitFor.h"
#include "ui/objects/StockMaterialChoice.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "ui/schemes/core/ISchemeContext.h"
#include "ui/schemes/core/SchemeStrategy.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>

#include <cmath>
#include <memory>

namespace {

using testwait::pumpUntil;
using Side = PCBExecutionSide;

QString boardFile(const char* name)
{
    return QString::fromStdString(brenwick::test::dataPath(std::string("pcb/") + name));
}

// The PCB mode's pages as the wizard will make them: the stock, the board
// imported and placed, and the two alignment pages.
class AlignmentPagesStrategy : public SchemeStrategy
{
public:
    AlignmentPagesStrategy() : SchemeStrategy(SchemeType::PCB) {}

    void onSelectScheme(ISchemeContext* context, QList<QString> files) override
    {
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        // The board's stock before the mode's coordinate system is made, of
        // a size of its own ("Other"), so that the stock page keeps it
        // instead of a material's standard size.
        project.stStockInfo.StockShape = Square;
        project.stStockInfo.length = 100.0;
        project.stStockInfo.width = 80.0;
        project.stStockInfo.height = 1.6;
        project.stStockInfo.materialspec = StockMaterialChoice::otherSpec();
        project.emOriginPoint = 0;
        SchemeStrategy::onSelectScheme(context, files);
        Interaction* facade = Interaction::getInstance();
        QList<QString> board;
        for (const char* name : {"board-top.gtl", "board-top.gts", "board-top.gto", "board-top.gtp",
                                 "board-bottom.gbl", "board.drl", "board-outline.gko"})
            board << boardFile(name);
        imported = PCBSourceService::importFiles(facade, board, nullptr);
        placed = PCBSourceService::reconcileCoordinatePlacement(facade, &error);
        PCBSourceService::refreshBoardMode(project.SchemeInfoPCB);
        // The wizard goes from the stock page to the mapping page first.
        context->addSchemeWidget(new PCBLayerMappingPanel(), true);
        for (Side side : {Side::Top, Side::Bottom}) {
            auto* page = new PCBAlignmentWidget();
            page->setContext(project.SchemeInfoPCB.boardMode, side, side == Side::Top);
            context->addSchemeWidget(page, true);
        }
    }

    static bool imported;
    static bool placed;
    static QString error;
};

bool AlignmentPagesStrategy::imported = false;
bool AlignmentPagesStrategy::placed = false;
QString AlignmentPagesStrategy::error;

class PcbAlignmentByHand : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
        library = std::make_unique<librarytest::LibraryFile>();
        ASSERT_EQ(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Created);
        previousMaker = SchemeStrategyFactory::setMaker([](SchemeType type) -> SchemeStrategy* {
            return type == SchemeType::PCB ? new AlignmentPagesStrategy() : nullptr;
        });
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        SchemeStrategyFactory::setMaker(previousMaker);
        library.reset();
        resetFacadeState();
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
        for (Mesh* pin : registrationPinPreviewMeshes())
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
    SchemeStrategyFactory::Maker previousMaker;
    roadsteps::DesignPage design;
};

} // namespace

TEST_F(PcbAlignmentByHand, PinsOnTheTopPageAndTheBottomAlignedOnEntry)
{
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QStringLiteral("Machining PCB"), design));
    ASSERT_TRUE(AlignmentPagesStrategy::imported);
    ASSERT_TRUE(AlignmentPagesStrategy::placed) << AlignmentPagesStrategy::error.toStdString();
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);

    // Next: the mapping page, and Next again: the Top page.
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
