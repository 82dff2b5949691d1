#include "workspace/HeightMapServiceBinding.h"

#include "library/CutterLibraryStore.h"
#include "model/CuttingDataForMaterial.h"
#include "model/StockMaterial.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "simulation/MillingTridexel.h"
#include "toolpath/heightmap/HeightMapServices.h"
#include "workspace/Interaction.h"

#include <memory>
#include <utility>

namespace {

// One tri-dexel simulation seen through the generators' plain records.
class TridexelResidualSimulator final : public ResidualStockSimulator
{
public:
    void load(std::string gcode, double cellSize) override
    {
        // Placed for display, the stock honours the job's origin line: a
        // job whose origin is not the stock's front left corner still has
        // its stock around its moves. Without an origin line the stock
        // stays where a plain load puts it.
        tridexel::LoadOptions options;
        options.centreForDisplay = true;
        simulation.load(std::move(gcode), cellSize, options);
    }
    void play() override { simulation.play(); }
    ResidualStockStatus status() const override
    {
        const tridexel::MillingTridexel::Status st = simulation.status();
        ResidualStockStatus out;
        out.loaded = st.ready;
        out.playing = st.playing;
        out.failed = st.failed;
        out.currentMove = st.currentMove;
        out.moveCount = st.totalMoves;
        out.text = st.message;
        // The surface is cut in the job's own frame, which is the frame the
        // generators work in; the display transform would only centre it
        // for the preview, so the placement stays the identity.
        return out;
    }
    bool consumeSurface(ResidualStockSurface& surface) override
    {
        tridexel::SurfaceMesh mesh;
        if (!simulation.consumeSurface(mesh))
            return false;
        surface = ResidualStockSurface();
        surface.positions.reserve(mesh.vertices.size());
        surface.normals.reserve(mesh.vertices.size());
        for (const tridexel::SurfaceVertex& v : mesh.vertices) {
            surface.positions.push_back(v.position);
            surface.normals.push_back(v.normal);
        }
        surface.indices = std::move(mesh.indices);
        return true;
    }

private:
    tridexel::MillingTridexel simulation;
};

// The face selections of the current project's 3D thread and 3D drill
// scheme items, which claim the holes they select.
SchemeHoleItemSelections currentSchemeHoleItems()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    SchemeHoleItemSelections items;
    for (const Thread3DSchemeItemInfo& item : project.SchemeInfo3DCNC.lstThread3DScheme)
        items.threadItems.push_back(item.stepmesh_face_selection_map);
    for (const Drill3DSchemeItemInfo& item : project.SchemeInfo3DCNC.lstDrill3DScheme)
        items.drillItems.push_back(item.stepmesh_face_selection_map);
    return items;
}

} // namespace

namespace HeightMapServiceBinding {

void bind()
{
    HeightMapServices& table = HeightMapServices::get();
    table.jobText = [](const QList<Paths*>& operations) {
        return Interaction::exportPathsToGcode_imGUI(operations, false);
    };
    table.residualSimulator = [] { return std::make_unique<TridexelResidualSimulator>(); };
    table.schemeHoleItems = currentSchemeHoleItems;
    table.cutterById = [](const std::string& cutterId, Tool& tool) {
        return CutterLibraryStore::instance().getCutterFromSql(QString::fromStdString(cutterId),
                                                               tool);
    };
    table.cuttingData = [](Tool& tool) {
        applyCuttingDataForMaterial(tool, StockMaterial::materialId());
    };
}

void unbind()
{
    HeightMapServices& table = HeightMapServices::get();
    table.jobText = nullptr;
    table.residualSimulator = nullptr;
    table.schemeHoleItems = nullptr;
    table.cutterById = nullptr;
    table.cuttingData = nullptr;
}

} // namespace HeightMapServiceBinding
