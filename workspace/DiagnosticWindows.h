#pragma once
// The 3D view's diagnostic windows, drawn into the immediate-mode frame that
// the view opens around each workspace frame: the frame rate, and the
// ambient-occlusion settings edited while the view draws. A workspace driven
// without that frame (off-screen, in tests, before the view exists) draws
// neither: the immediate-mode library must not be called outside a frame.

class Application;

// Whether an immediate-mode context exists and its frame is open.
bool immediateModeFrameOpen();

// "FPS view__": the library's measured frame rate and the frame time.
void drawFrameRateWindow();

// "SSAO Settings": sliders and the debug-view choice over the workspace's
// occlusion parameters, written back through its clamping setters.
void drawOcclusionSettingsWindow(Application& app);
