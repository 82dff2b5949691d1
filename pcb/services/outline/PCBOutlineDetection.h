#pragma once
// The board outline found by itself in a side's outline source: one closed
// contour (single line), or an evenly spaced nested pair whose centreline
// is the outline (double line). Reads the project and the scene only.

#include "pcb/model/PCBEnums.h"

#include <QString>
#include <QStringList>

class ProjectInfo;
class Scene;

struct OutlineDetection
{
    bool found = false;
    PCBOutlineFallbackMode mode = PCBOutlineFallbackMode::SingleLine;
    // The largest contour's mesh, then its partner's for a double line.
    QStringList detectedMeshIds;
};

// Reads the source's meshes in `scene`; nothing is detected without one.
OutlineDetection autoDetectOutline(Scene* scene, const ProjectInfo& project, PCBExecutionSide side,
                                   const QString& sourceId);
