/*
 * Creates and ends the workspace by handing the whole object to free functions that build, bind
 * and tear it down. The header only forward-declares most of the owned types, so their full
 * headers are included here, where the constructor and destructor need them to destroy the
 * unique_ptr members.
 */
#include "workspace/Application.h"

#include "render/CustomCubeGizmo.h"
#include "render/PostPass.h"
#include "render/PostPassAO.h"
#include "render/ScreenQuad.h"
#include "render/SelectedOutlineHelper.h"
#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/WorkspaceBuild.h"

#include "import/LoadingManager.h"
#include "import/image/ImageProgress.h"
#include "render/FrameBuffer.h"
#include "render/MouseTrackRect.h"
#include "render/core/Camera.h"
#include "render/core/MeshDashedLineMaterial.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "scene/AxisHelper.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CDLOD.h"
#include "simulation/prototypes/VoxelNodeManager.h"

#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/RotationVReliefGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "toolpath/special/BladeGenerator.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/VPathGenerator.h"
#include "workspace/WorkspaceView.h"

// The hub connections the workspace keeps are destroyed with it here.
#include <boost/signals2/connection.hpp>

Application* Application::this_instance = nullptr;

Application::Application(int width, int height, cutsim::PreviewBackend backend)
    : width(width), height(height)
{
    // Runs after all members have their initial values, including the view size taken from the
    // parameters.
    buildWorkspace(*this, backend);
}

Application::~Application()
{
    // The members are still alive during this call; whatever it leaves in them is destroyed
    // afterwards, in reverse order of declaration.
    tearDownWorkspace(*this);
}

bool Application::initBinding()
{
    bindWorkspaceSignals(*this);
    // The result is fixed, so it tells a caller nothing about the binding.
    return true;
}
