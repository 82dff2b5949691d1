// The 3D pocket's live road: the operation's old previews leave the scene,
// the engine is set for the first stage, the choice is cut into processing
// units, and each unit's regions become passes that the engine lowers onto
// the model.
#include "model/ToolType.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"
#include "toolpath/heightmap/pocket/PocketGroupOrder.h"
#include "toolpath/heightmap/pocket/PocketLevelRings.h"
#include "toolpath/heightmap/pocket/PocketStockClip.h"
#include "toolpath/heightmap/pocket/PocketUnitMeshes.h"

#include "cad/step/selection/StepFaceProcessingUnit.h"
#include "toolpath/heightmap/HeightMapServices.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/ProgressScope.h"
#include "scene/Scene.h"
#include "scene/SceneMeshRemoval.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

Pocket3DGenerator::Pocket3DGenerator(Scene* scene) : scene(scene)
{
}

Pocket3DGenerator::~Pocket3DGenerator() = default;

// Builds the engine on the first call and hands back the same one afterwards, so settings made in
// prepareEngine are still in place when parses runs.
fbvh::FBVH& Pocket3DGenerator::engine()
{
    if (!fbvh)
        fbvh = std::make_shared<fbvh::FBVH>();
    return *fbvh;
}

void Pocket3DGenerator::advance()
{
    ++progressStep;
    Sigs::get()->sigProgress(progressStep);
}

namespace {

// Takes the listed previews out of the scene (and its selection) and frees
// them; uuids whose mesh is gone already are skipped.
void removePocketPreviews(Scene* scene, const Pocket3DGenerator::PreviewMap& map)
{
    // With no scene there is nothing to take the meshes from, so the ids are left alone.
    if (scene == nullptr)
        return;
    for (const auto& entry : map)
        for (const std::string& id : entry.second)
            deleteMeshFromScene(*scene, id);
}

void pocketProgressStage(const QString& text, int maximum)
{
    Sigs::get()->sigProgressStage(text, maximum);
}

// Units whose height range is known come first, highest top first; the
// rest keep their order behind them.
void orderPocketUnits(std::vector<StepFaceSelection::StepFaceProcessingUnit>& units)
{
    // The finite test keeps a NaN top out of the comparison below, where it would break the strict
    // ordering that std::stable_sort requires.
    const auto known = [](const StepFaceSelection::StepFaceProcessingUnit& u) {
        return u.hasZRange && std::isfinite(u.zMax);
    };
    // Two units of unknown height compare as equal, and the stable sort then keeps their order:
    // tops of 5, unknown and 12 come out as 12, 5, unknown.
    std::stable_sort(units.begin(), units.end(), [&](const auto& a, const auto& b) {
        if (known(a) != known(b))
            return known(a);
        return known(a) && a.zMax > b.zMax;
    });
}

// Height of the cutter's non-cylindrical tip.
double pocketTipHeight(const ContourParam& q)
{
    switch (toolTypeOf(q.toolType)) {
    case ToolType::TaperedBallNose: {
        // Radius gained per unit of flute length. With radius 3, corner radius 1 and flute length
        // 20 it is 4 / 20 * 0.5 = 0.1, and the tip height is 2 / 0.1 = 20. The floor of 0.01 under
        // the length avoids a division by zero, and a slope of 0.01 or less counts as no tip.
        const double g = (2.0 * q.toolRadius - 2.0 * q.cornerRadius) /
                         std::max(0.01, double(q.fluteLength)) * 0.5;
        return std::abs(g) > 0.01 ? std::max(0.0, (q.toolRadius - q.cornerRadius) / g) : 0.0;
    }
    case ToolType::Engraving: {
        // A cone widens by the tangent of its half angle: at 45 degrees, radius 3 and tip radius
        // 0.5 give a height of about 2.5. A nearly zero tangent gives 0 rather than a huge height.
        const double t = std::tan(q.toolHalfAngle * Math::kPiTo7Places / 180.0);
        return std::abs(t) > 0.01 ? std::max(0.0, (q.toolRadius - q.tipRadius) / t) : 0.0;
    }
    case ToolType::BallNose:
        return q.toolRadius;
    default:
        return 0.0;
    }
}

// The radius that the step-over percentage applies to. Engraving and tapered cutters use their
// small end, so their passes lie closer together than the full radius would put them.
double pocketStepRadius(const ContourParam& q)
{
    return isToolType(q.toolType, ToolType::Engraving)         ? q.tipRadius
           : isToolType(q.toolType, ToolType::TaperedBallNose) ? q.cornerRadius
                                                               : q.toolRadius;
}

// Resets the referenced object to its default value when the scope ends, be it by return, continue
// or exception. The object must outlive the guard, as only a reference is held.
template <typename Kept> struct ForgetAtEnd
{
    Kept& kept;
    ~ForgetAtEnd() { kept = Kept(); }
};
template <typename Kept> ForgetAtEnd(Kept&) -> ForgetAtEnd<Kept>;

} // namespace

Pocket3DGenerator::PreviewMap Pocket3DGenerator::generateToScene(ContourParam& param, int& result,
                                                                 bool)
{
    // The removal needs the ids in previewMap, so it has to come before the map is cleared.
    removePocketPreviews(scene, previewMap);
    previewMap.clear();
    generatedParams.clear();
    passVertices.clear();
    // The run's time is the sum of its previews' times.
    processingTime = 0.0;
    {
        // The inner block ends the progress scope once the run is over and before the map is
        // copied out.
        ProgressScope closer;
        result = parseSelectedNew(param);
    }
    return previewMap;
}

void Pocket3DGenerator::prepareEngine(const ContourParam& p, const std::vector<Mesh*>& models,
                                      int units, int maximum)
{
    fbvh::FBVH& e = engine();
    e.safeHeight = p.safeZ;
    e.stepDown = p.stepDown;
    // The percentage is taken of the step diameter: radius 3 at 40 percent gives 2 * 3 * 40 / 100
    // = 2.4.
    e.stepOver = float(2.0 * pocketStepRadius(p) * p.stepOver / 100.0);
    e.boundOffset = p.relief_bound_offset;
    e.useRamping = p.useRamping;
    e.rampingDistance = p.rampingDistance;
    e.rampingAngle = p.rampAngle;
    e.rampingAngle2 = p.rampAngle2;
    e.rampingZ = p.rampingZ;
    // Depths count downwards from zero while the engine takes a height, hence the sign change: a
    // start depth of 2 becomes height -2.
    e.startDepth = -p.startDepth;
    // A finishing stage's larger cutter widens what the engine keeps clear.
    float radius = p.toolRadius;
    for (const ContourParam& later : contourParams)
        if (later.finishing)
            radius = std::max(later.toolRadius, p.toolRadius);
    e.toolDiameter = 2.0f * radius;

    pocketProgressStage(QStringLiteral("1/") + QString::number(units), maximum);
    progressStep = 1;
    Sigs::get()->sigProgress(progressStep);
    Sigs::get()->sigProgressVisible(true);

    e.setMesh3DPocket(scene, models);
    advance();
    // Sets both steps again after setMesh3DPocket, so this stage's values hold whatever that call
    // did to them.
    e.stepDown = p.stepDown;
    e.stepOver = float(2.0 * pocketStepRadius(p) * p.stepOver / 100.0);

    // The knife map takes the diameter of this stage's own cutter, not the possibly wider one
    // stored in toolDiameter above.
    const float size = 2.0f * p.toolRadius;
    // The first argument selects the shape: 2 ball, 1 engraving, 3 tapered ball, 0 for the rest.
    // The tapered cutter passes its corner radius where the others pass a tip radius, and its real
    // flute length instead of the fixed 10.
    switch (toolTypeOf(p.toolType)) {
    case ToolType::BallNose:
        e.genKnifeHeightMap(2, size, size, p.toolHalfAngle, p.axialAllowance, p.tipRadius, 10.0f);
        break;
    case ToolType::Engraving:
        e.genKnifeHeightMap(1, size, size, p.toolHalfAngle, p.axialAllowance, p.tipRadius, 10.0f);
        break;
    case ToolType::TaperedBallNose:
        e.genKnifeHeightMap(3, size, size, p.toolHalfAngle, p.axialAllowance, p.cornerRadius,
                            p.fluteLength);
        break;
    default:
        e.genKnifeHeightMap(0, size, size, p.toolAngle, p.axialAllowance, 0.0f, 10.0f);
        break;
    }
    advance();
}

int Pocket3DGenerator::parseSelectedNew(const ContourParam& p)
{
    // The sort and the unit loop below dereference these pointers, so nulls must go first.
    selectedMeshes.erase(std::remove(selectedMeshes.begin(), selectedMeshes.end(), nullptr),
                         selectedMeshes.end());
    const std::vector<Mesh*> models = getAll3DMeshesFromScene();
    prepareEngine(p, models, int(selectedMeshes.size()), 11);
    double widest = p.toolRadius;
    for (const ContourParam& later : contourParams)
        widest = std::max(widest, double(later.toolRadius));
    // Room for the widest cutter of all stages plus one: radii 3 and 5 with a radial allowance of
    // 0.2 give 6.2. A negative allowance counts as 0 and cannot shrink the room.
    openSideRoom = widest + std::max(0.0, double(p.radialAllowance)) + 1.0;
    // The part seen from above is this run's: made afresh, and forgotten
    // however the run ends.
    openSidePart.reset();
    const ForgetAtEnd forget{openSidePart};

    std::sort(selectedMeshes.begin(), selectedMeshes.end(), [](Mesh* a, Mesh* b) {
        return a->getWorldBounds().max.z > b->getWorldBounds().max.z;
    });
    advance();

    std::vector<StepFaceSelection::StepFaceProcessingUnit> units;
    for (Mesh* mesh : selectedMeshes) {
        if (PocketFrame::hasFaceSelection(mesh)) {
            const std::vector<StepFaceSelection::StepFaceProcessingUnit> own =
                HeightMapServices::get().buildPocket3DProcessingUnits({mesh}, true);
            units.insert(units.end(), own.begin(), own.end());
        } else {
            // A mesh without a face selection becomes one unit with no face ids and no height
            // range, so orderPocketUnits puts it behind the units of known height.
            StepFaceSelection::StepFaceProcessingUnit plain;
            plain.mesh = mesh;
            units.push_back(std::move(plain));
        }
    }
    orderPocketUnits(units);

    // Stands before the loop because selectFaces is called there for each unit, and lives until
    // the function returns by whichever path.
    PocketFrame::FaceSelectionGuard restore(selectedMeshes);
    const int count = int(units.size());
    PocketUnitRun run(count);
    for (int i = 1; i <= count; ++i) {
        const StepFaceSelection::StepFaceProcessingUnit& u = units[std::size_t(i - 1)];
        if (u.mesh != nullptr && u.mesh->kind == MeshType::StepModel && !u.faceIds.empty())
            PocketFrame::selectFaces(u.mesh, u.faceIds);
        // 0 means inside, 1 and 2 mean outside; a value out of this range leaves the earlier
        // setting as it is.
        if (p.nToolContainment >= 0 && p.nToolContainment <= 2)
            containmentOutside = p.nToolContainment != 0;
        // The first unit goes on with the stage prepareEngine opened; each later one opens its own
        // and counts from 1 again.
        if (i >= 2) {
            pocketProgressStage(QString::number(i) + QStringLiteral("/") + QString::number(count),
                                8);
            progressStep = 1;
            Sigs::get()->sigProgress(progressStep);
            Sigs::get()->sigProgressVisible(true);
        }

        std::vector<glm::polygon> outlines;
        OwnedPocketMeshes regions;
        for (Mesh* m : p.finishing
                           ? getMeshesFromPolygonListFinshed(models, outlines, u.mesh, false)
                           : getMeshesFromPolygonList(models, outlines, u.mesh, false))
            regions.emplace_back(m);
        // Without a range the three floor members keep what they already hold. A range from
        // -10.005 to -10 still counts as flat.
        if (u.hasZRange) {
            floorMinZ = float(u.zMin);
            floorMaxZ = float(u.zMax);
            floorIsFlat = std::abs(u.zMax - u.zMin) < 0.01;
        }
        // The floor must not lie above the start plane or the stock's top. With start depth 2 the
        // plane is at -2, so a floor at -1 is refused and one at -5 goes on.
        if (floorMinZ > -p.startDepth || (!stockBox.isEmpty() && floorMinZ > stockBox.max.z)) {
            // fail decides whether this ends the whole run; if not, the remaining units still get
            // their turn.
            if (run.fail(FloorAboveStart))
                return FloorAboveStart;
            continue;
        }
        // A copy for each unit, so the depths set below do not leak into the next one.
        ContourParam q = p;
        float top = -p.startDepth;
        // Finishing starts at the highest floor, and so does a unit whose floor reaches the start
        // plane or rises above it. Otherwise start depth 2 with floors from -10 to -8 keeps the
        // top at -2; a stock top of -3 then lowers it to -3, giving q a start depth of 3 and an
        // end depth of 10.
        if (p.finishing || (u.hasZRange && floorMaxZ > 0.01f - p.startDepth))
            top = floorMaxZ;
        // Layers above the stock would cut air.
        if (!stockBox.isEmpty())
            top = std::min(top, stockBox.max.z);
        q.startDepth = -top;
        q.endDepth = -floorMinZ;

        PathGenerator generator(scene);
        OwnedPocketMeshes widened;
        std::vector<std::vector<Mesh*>> ordered;
        // A false answer either carries the result that ends the run or just skips this unit.
        if (!unitGroupsInRun(run, i, generator, regions, outlines, p, q, false, widened, ordered)) {
            if (run.end)
                return *run.end;
            continue;
        }

        bool unitPassed = false;
        for (const std::vector<Mesh*>& g : ordered) {
            passVertices =
                generator.parseClipperPocket3D3(g, outlines, q, containmentOutside, 0.0f);
            if (!stockBox.isEmpty())
                passVertices = clipPassesToStock(passVertices, {stockBox.min.x, stockBox.min.y},
                                                 {stockBox.max.x, stockBox.max.y});
            // A group without passes is skipped quietly; the unit fails only when none of its
            // groups yields a pass.
            if (passVertices.empty())
                continue;
            advance();
            // Each level rings what it opens below the outline's floors from
            // its own walls; the engine forgets the rings with the group.
            engine().levelRings = pocketLevelRings(generator, q, engine(), stockBox);
            const ForgetAtEnd forgetRings{engine().levelRings};
            // Works on passVertices and the floor members set above; the empty mesh list is
            // ignored.
            parses({}, q, false);
            unitPassed = true;
        }
        if (!unitPassed) {
            if (run.fail(NoPass))
                return NoPass;
            continue;
        }
        run.produced = true;
    }
    return run.result();
}

void Pocket3DGenerator::parses(std::vector<Mesh*>, const ContourParam& q, bool)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.0f;
    // The allowance stays on the floor: a floor at -10 with 0.2 left gives a limit of -9.8.
    e.depthLimit = floorMinZ + q.axialAllowance;
    e.startDepth = -q.startDepth;
    // Without a stock box infinity stands in, so the stock's top limits nothing.
    e.stockTop = stockBox.isEmpty() ? std::numeric_limits<float>::infinity() : stockBox.max.z;
    e.stepDown = q.stepDown;
    const double clearance = std::max(0.01, 2.0 * pocketStepRadius(q) * q.stepOver / 100.0);
    // Lifts the tip clear of the highest floor. A ball of radius 3 at 40 percent over a floor at 0
    // needs 0 + 3 + 2.4 = 5.4, which wins over a safe height of 5.
    e.safeHeight =
        float(std::max(double(floorMaxZ) + pocketTipHeight(q) + clearance, double(q.safeZ)));
    // Only a flat end cutter can use the flat-floor case; for any other shape the member is
    // cleared as well.
    bool flat = false;
    if (isToolType(q.toolType, ToolType::FlatEnd))
        flat = floorIsFlat;
    else
        floorIsFlat = false;
    e.genToScene(passVertices, q.finishing, flat, 0);
    advance();
    genGCodeGeometryToScene(q);
    advance();
}
