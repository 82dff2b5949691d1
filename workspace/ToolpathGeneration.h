#pragma once
// Toolpaths made for the operations: each run fills the engine's record
// from the operation and its cutters, hands the operation's meshes to the
// workspace's generator of its kind, and keeps the preview meshes and the
// machining time the generator reports with the operation. The facade's
// generation members forward here, one file per kind of operation
// (ToolpathGeneration*.cpp); the codes they return are the facade's. It
// holds the facade's collaborators it uses, not the facade.

#include "workspace/CarveDepthStop.h"
#include "workspace/GenerationTabs.h"
#include "workspace/WorkspaceReach.h"

#include <QStringList>

#include <utility>
#include <vector>

class BladeGenerator;
class Chamfer2DPath;
class Chamfer3DPath;
class Contour2DPath;
class Contour3DPath;
class Drill2DPath;
class Drill3DPath;
class LaserImagePath;
class LaserPathGenerator;
class LaserVectorPath;
class Mesh;
class PathGenerator;
class Pocket2DPath;
class Pocket3DPath;
class Pocket3DGenerator;
class Relief3DPath;
class ReliefGenerator;
class Rotation4dGenerator;
class RotationReliefPath;
class Scene;
class SceneExport;
class SceneSelection;
class SceneStockFit;
class SceneVisibility;
class Screw2DGenerator;
class TangentialCutPath;
class Thread2DPath;
class Thread3DGenerator;
class Thread3DPath;
class VPathGenerator;
class VToolPath;
struct ContourParam;

class ToolpathGeneration
{
public:
    // The generator of each kind; a kind without one generates nothing.
    struct Engines
    {
        Reach<PathGenerator> path;
        Reach<ReliefGenerator> relief;
        Reach<Pocket3DGenerator> pocket3D;
        Reach<Rotation4dGenerator> rotary;
        Reach<Screw2DGenerator> screw2D;
        Reach<Thread3DGenerator> thread3D;
        Reach<VPathGenerator> vCarve;
        Reach<BladeGenerator> blade;
        Reach<LaserPathGenerator> laser;
    };

    // The runs place their previews in `mainScene`, made by `engines`.
    ToolpathGeneration(const SceneSelection& selection, const SceneStockFit& stockFit,
                       const SceneExport& exporter, SceneVisibility& visibility,
                       GenerationTabs tabs, Reach<Scene> mainScene, Engines engines)
        : selection(selection), stockFit(stockFit), exporter(exporter), visibility(visibility),
          holdingTabs(std::move(tabs)), mainScene(std::move(mainScene)), engines(std::move(engines))
    {
    }

    int contour2D(Contour2DPath* path);
    int pocket2D(Pocket2DPath* path);
    int drill2D(Drill2DPath* path);

    // The relief's code when the run carved nothing at all.
    static constexpr int kReliefCarvedNothing = -6;
    // A roughing relief whose passes found nothing above its allowance to
    // remove, and a finishing one whose passes found no model under the
    // stock's top.
    static constexpr int kReliefNothingToRough = -7;
    static constexpr int kReliefNothingUnderStockTop = -8;
    // A roughing relief whose passes found nothing to remove though the
    // model's top lies deeper than its allowance somewhere: only where the
    // cutter is too wide to reach down.
    static constexpr int kReliefTooWideToReach = -9;
    int relief3D(Relief3DPath* path);
    int pocket3D(Pocket3DPath* path);

    int chamfer2D(Chamfer2DPath* path);
    int chamfer3D(Chamfer3DPath* path, bool flag, std::vector<Mesh*>& meshes);

    int contour3D(Contour3DPath* path);
    int drill3D(Drill3DPath* path, bool flag);
    void drill3DFindings(Drill3DPath* path, QStringList& refusals, QStringList& notes);
    QString drill2DNote(Drill2DPath* path);
    QString drill3DDeepestHole(Drill3DPath* path, double* tipDepth = nullptr,
                               double* inMaterial = nullptr);
    QStringList thread3DNoHoleRefusals(Thread3DPath* path);

    int thread2D(Thread2DPath* path);
    int thread3D(Thread3DPath* path);
    int vCarve(VToolPath* path);
    // Where the last V-bit carving stopped short of what its shapes' width
    // asks, and whether a cutter's flute was the limit.
    CarveDepthStop vCarveDepthStop() const;

    int rotaryRelief(RotationReliefPath* path);
    int rotaryRelief4d(RotationReliefPath* path);

    int tangentialCut(TangentialCutPath* path);
    int laserVector(LaserVectorPath* path);
    int laserImage(LaserImagePath* path);

private:
    // The steps of contour3D (ToolpathGeneration3DContour.cpp). Clearing
    // the area: the clearing pattern and the ramp (false when it cannot be
    // met); the operation's holding tabs go.
    bool contour3DClearing(Contour3DPath* path, ContourParam& p);
    // How deep the cut may go: the stock's bottom, and around whole models
    // their lowest point inside the chosen outlines.
    void contour3DDepthLimits(Contour3DPath* path, ContourParam& p) const;
    // Runs the generator and keeps what it made; a failed clearing leaves
    // no preview behind.
    int contour3DRun(Contour3DPath* path, const std::vector<Mesh*>& outlines, ContourParam& p,
                     bool clearing);

    // The operation's meshes, resolved from its ids.
    const SceneSelection& selection;
    // The stock's box and bottom in the active coordinate.
    const SceneStockFit& stockFit;
    // The machining time of the kinds whose generators time nothing.
    const SceneExport& exporter;
    // Hides a contour's tab markers after its run.
    SceneVisibility& visibility;
    GenerationTabs holdingTabs;
    Reach<Scene> mainScene;
    Engines engines;
    CarveDepthStop carveStop;
};
