// The entries without grouping: the selection V-carved as it stands and
// cleared once per record, and the stock-rectangle test carving.
#include "toolpath/special/vcarvegen/VcarveGenerator.h"

#include "toolpath/special/vcarvegen/VcarveRules.h"
#include "toolpath/special/vcarvegen/VcarveValueTypes.h"

#include "scene/Scene.h"

#include <cmath>

// Runs the V stage once, then one clearing stage per record. `clearList` must not be the member
// `clears`, which is emptied before the list is read.
void VcarveGenerator::HestCreate(VcarveParam& vparam, std::vector<ClearParamF>& clearList)
{
    removeEarlierOutput();
    paramList.clear();
    clears.clear();
    param = vparam;
    // A copy of the selection, so that all stages work on the same outlines even if the scene's
    // selection changes while meshes are added.
    const std::vector<Mesh*> meshes =
        scene != nullptr ? scene->selectedMeshes : std::vector<Mesh*>{};
    const double vInset = ParseClipper_MeshV(meshes, vparam, 0.0f);
    if (!clearList.empty()) {
        // The inset of the V stage's finishing step, by the same formula as its final layer: 45
        // degrees, finishStepDown 1 and a positionOffset of 0.5 give -1.5.
        const double vFinalInset = static_cast<double>(
            -vparam.positionOffset -
            std::fabs(vparam.finishStepDown) * VcarveRules::tanDegrees(vparam.halfAngle));
        for (const ClearParamF& clear : clearList)
            ParseClipper_MeshC(vInset, vFinalInset, static_cast<double>(vparam.stepDown), meshes,
                               clear, 0.0f);
        clears.insert(clears.end(), clearList.begin(), clearList.end());
    }
    param = vparam;
}

// The clearing list is ignored; only the rectangle is carved.
void VcarveGenerator::HestCreateContour(VcarveParam& vparam, std::vector<ClearParamF>&)
{
    if (scene != nullptr && !scene->selectedMeshes.empty())
        GetPolygonFromMesh(scene->selectedMeshes.front(), true); // widens the bounds only

    const double tip = vparam.tool.getTipDiameter();
    const double step = vparam.tool.getStepDown();
    const double length = vparam.stock.getLength() < 0.0 ? 5.0 : vparam.stock.getLength();
    const double width = vparam.stock.getWidth() < 0.0 ? 5.0 : vparam.stock.getWidth();
    double depth = vparam.depth.getEndDepth() - vparam.depth.getStartDepth();
    if (depth < 0.0)
        depth = 0.3;
    // This count only decides whether there is a rectangle at all; ParseClipper_Polygon works out
    // the real layers from the record's own depths. Below one full step the list stays empty, and
    // that call just removes earlier output.
    const double layers = step > 0.0 ? std::trunc(depth / step) : 0.0;

    std::vector<glm::polygon> rectangle;
    if (layers >= 1.0) {
        // With a tip diameter of 1 and a step of 2, a is 2, so a stock 100 wide and 60 long gives
        // corners from (2, 2) to (98, 58). The first corner is repeated to close the ring.
        const double a = tip + step / 2.0;
        PolylineYK outline;
        outline.name = "Vknite";
        outline.color = "Red";
        for (const Point3d& corner :
             {Point3d(a, a, 0.0), Point3d(width - a, a, 0.0), Point3d(width - a, length - a, 0.0),
              Point3d(a, length - a, 0.0), Point3d(a, a, 0.0)})
            outline.AddVertex(corner);
        std::vector<glm::dvec2> points;
        for (const Point3d& p : outline.vertices)
            points.emplace_back(p.x, p.y);
        rectangle.emplace_back(points);
    }
    ParseClipper_Polygon(rectangle, vparam, 0.0f);
}
