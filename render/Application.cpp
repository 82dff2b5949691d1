/*
 * Ties the lifetime of the workspace object to the free build, tear-down and signal-binding
 * functions, handing each the object itself.
 */
#include "Application.h"

#include "CustomCubeGizmo.h"
#include "GizmoCollection.h"
#include "GizmoController.h"
#include "PostPass.h"
#include "PostPassAO.h"
#include "ScreenQuad.h"
#include "SelectedOutlineHelper.h"
#include "WorkspaceBuild.h"

#include "AxisHelper.h"
#include "CDLOD.h"
#include "Camera.h"
#include "FrameBuffer.h"
#include "GcodeViewer.h"
#include "ImageProgress.h"
#include "LoadingManager.h"
#include "MeshDashedLineMaterial.h"
#include "MeshOutlineMaterial.h"
#include "MouseTrackRect.h"
#include "Scene.h"

#include "BladeGenerator.h"
#include "LaserPathGenerator.h"
#include "PathGenerator.h"
#include "Pocket3DGenerator.h"
#include "ReliefGenerator.h"
#include "Rotation4dGenerator.h"
#include "RotationVReliefGenerator.h"
#include "Screw2DGenerator.h"
#include "Thread3DGenerator.h"
#include "VPathGenerator.h"
#include "WorkspaceServices.h"

Application* Application::this_instance = nullptr;

Application::Application(int width, int height, cutsim::PreviewBackend backend)
    : width(width), height(height)
{
    buildWorkspace(*this, backend);
}

// The body runs before the members are destroyed, so tearDownWorkspace still finds the scene and
// generators in place. The unique_ptr members need the complete generator types here.
Application::~Application()
{
    tearDownWorkspace(*this);
}

// The result is true whatever the binding did, so it cannot serve as an error check.
bool Application::initBinding()
{
    bindWorkspaceSignals(*this);
    return true;
}
