#pragma once
// The panel's "LeftMouse" menu (what the left button does in the view:
// pick, or the middle button's camera motion) and "Contour" menu (the 2D
// toolpath pipeline of the workspace's path generator on the selection
// with a fixed record per path mode, and a drill symbol at the selection's
// centre), over the workspace the panel is drawn over.
#include "workspace/devpanel/DevMenu.h"

#include <glm/vec3.hpp>

DevMenu leftMouseMenu();
DevMenu contourMenu();

// One contour test on the selection: a ContourParam of path mode `mode`
// (and `endDepth` when positive), one holding tab of radius 4 at `tab`; the
// generator's earlier paths and tabs go first when `clearFirst`. Nothing
// without a selection.
void runContourTest(Application& app, int mode, const glm::vec3& tab, float endDepth,
                    bool clearFirst);
