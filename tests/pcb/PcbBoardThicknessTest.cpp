// A new board project's stock is a board: its thickness comes from the
// board laminate of the material library, or is the standard 1.6 mm board
// when the library lacks it, never the 20 mm block of other projects. And a
// check that only reads the board outline, building its preview on the
// way, leaves the project unchanged.
#include "library/MaterialDataCtrl.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/wizard/PCBDefaultStock.h"
#include "pcb/workflow/wizard/PCBStrategy.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"
#include "tests/model/AppDataSandbox.h"
#include "tests/pcb/PcbProjectFixture.h"

#include <cmath>
#include <vector>

namespace {

void fillLibrary(bool spec, bool material, bool category)
{
    MaterialDataCtrl& library = *MaterialDataCtrl::getInstance();
    library.setLstMaterial({});
    library.setLstMaterialObj({});
    library.setLstMaterialSpec({});
    if (category)
        library.getLstMaterial().append(MaterialInfo{"pcb", "PCB", {}, 0, {}});
    if (material)
        library.getLstMaterialObj().append(MaterialObj{"fr4", "pcb", "FR-4", {}, true});
    if (spec)
        library.getLstMaterialSpec().append(MaterialSpec{"s1", "fr4", "FR-4 100x80 1.2", "block",
                                                         100, 80, 1.2, 0, kPcbStockSpecificationId,
                                                         true});
}

class PcbBoardThickness : public PcbProjectFixture
{
protected:
    void TearDown() override
    {
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        fillLibrary(false, false, false);
        PcbProjectFixture::TearDown();
    }
    StockInfo& stock() { return project().stStockInfo; }

    Mesh* circle(double radius)
    {
        std::vector<glm::vec2> corners;
        for (int k = 0; k < 360; ++k) {
            const double a = 2.0 * M_PI * k / 360.0;
            corners.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            geometry->position.data.emplace_back(corners[i], 0.0f);
            geometry->position.data.emplace_back(corners[(i + 1) % corners.size()], 0.0f);
        }
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        scene()->add("pcb", mesh);
        return mesh;
    }
    // A Top double-line outline between two nested circles 1 mm apart,
    // chosen by the user and not yet previewed.
    void chooseDoubleLineOutline()
    {
        pcb().boardMode = PCBBoardMode::SingleTop;
        PCBOutlineFallbackState state;
        state.fallbackId = "fb1";
        state.side = PCBExecutionSide::Top;
        state.enabled = true;
        state.machiningEnabled = true;
        state.contourMode = PCBOutlineFallbackMode::DoubleLine;
        state.strIndependentLayerState = "Missing";
        for (const Mesh* mesh : {circle(20.0), circle(21.0)}) {
            PCBObjectReference reference;
            reference.meshUuids = QStringList{QString::fromStdString(mesh->uuid)};
            state.objectReferences.append(reference);
        }
        pcb().outlineFallbacks = {state};
    }

    AppDataSandbox sandbox;
};

} // namespace

TEST_F(PcbBoardThickness, ANewBoardIsAsThickAsTheLaminateOrAStandardBoard)
{
    struct Case
    {
        bool spec, material, category;
        double height;
    };
    const Case cases[] = {
        {true, true, true, 1.2},    // the library's laminate
        {false, false, false, 1.6}, // an empty library
        {false, true, true, 1.6},   // no laminate size in the library
        {true, false, true, 1.6},   // the laminate's material missing
        {true, true, false, 1.6},   // its category missing
    };
    for (const Case& c : cases) {
        fillLibrary(c.spec, c.material, c.category);
        ProjectManager::getInstance().resetProjectInfo();
        project().emSchemeType = SchemeType::PCB;
        ASSERT_DOUBLE_EQ(stock().height, 20.0); // the block of a new project
        stock().length = 77.0;
        PCBStrategy(projectRecord()).onSelectScheme(nullptr, {});
        EXPECT_DOUBLE_EQ(stock().height, c.height) << c.spec << c.material << c.category;
        EXPECT_DOUBLE_EQ(stock().length, c.spec && c.material && c.category ? 100.0 : 77.0);
    }
}

TEST_F(PcbBoardThickness, TheGenerationCheckPreviewsTheOutlineWithoutChangingTheProject)
{
    chooseDoubleLineOutline();
    ProjectManager& projects = ProjectManager::getInstance();
    projects.setIsProjectChanged(false);

    PCBToolpathGeneration generation;
    QString error;
    generation.canGenerateConfiguration(scene(), &error);
    // The check did build the preview it reads ...
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(scene(), project(), PCBExecutionSide::Top);
    EXPECT_TRUE(view.ready) << view.message.toStdString();
    EXPECT_NE(PCBSourceService::derivedLayer(project(), PCBSourceService::DerivedLayer::TopOutline),
              nullptr);
    // ... and left nothing to save.
    EXPECT_FALSE(projects.getIsProjectChanged());
    // A project already changed stays so.
    projects.setIsProjectChanged(true);
    generation.canGenerateConfiguration(scene(), &error);
    EXPECT_TRUE(projects.getIsProjectChanged());
}
