#pragma once
// The 3D model machining scheme: STEP models roughed and finished as 3D
// pockets, threaded (with their pilot holes), drilled and contoured. The
// thread and drill pages are offered only while the visible models have
// holes that can be picked from above.

#include "schemes/core/SchemeStepConfig.h"
#include "schemes/core/SchemeStrategy.h"

#include <vector>

struct ProjectInfo;

class CNC3DStrategy : public SchemeStrategy
{
public:
    CNC3DStrategy() : SchemeStrategy(SchemeType::CNC3D) {}

    // The page row for the holes the models offer now. The project's items
    // are left as they are: a project opened with its models hidden keeps
    // its thread and drill items.
    void initSchemeUI(ISchemeContext* context) override;
    // Top coordinate system and the model files; the pages come with the
    // setup step.
    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    // Roughing (its small-hole work deferred to the end of the roughing),
    // finishing, threads, drills and contours, in that order. Thread and
    // drill items are passed over while the models offer no hole to pick.
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;
    // The run hands its port here first: a cut-through contour measures its
    // depth in the port's scene (without one it keeps its own).
    bool prepareToolpathGeneration(ISchemeContext* context, SchemeScenePort* scene) override;

    // Whether hole pages are wanted; brings the thread and drill items in
    // line with the holes still pickable (removing them all when there is
    // none).
    static bool updateHolePageState(ProjectInfo& project);
    // The pages in order: with holes, thread, drill, roughing, finishing and
    // contour; without, the last three.
    static std::vector<SchemeStepConfig> schemePageConfigs(bool withHoles);

private:
    SchemeScenePort* runScene = nullptr;
};
