#pragma once
// The panel's "Clipper" menu: test entries of the workspace's path
// generator (projections, offsets, nesting, unions, the slice-path and
// detector probes) on the selected meshes, a Gerber test load, and the
// "slice_num" field that sets the slice number the slice tests take.
// Actions work on the workspace the panel is drawn over (most do nothing
// without its scene).
#include "workspace/devpanel/DevMenu.h"

#include <string_view>

// The slice number: 0 at start, set by the "slice_num" field.
extern int g_slice_num;

DevMenu clipperMenu();

// The number the field's text starts with, after spaces and an optional
// sign; 0 when no number leads or it does not fit an int.
int parseSliceNumber(std::string_view text);
