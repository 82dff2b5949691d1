#pragma once
// The image, slicing and centre-line items of the panel's "Image" menu:
// the grey copy and the edge contours of the first selected mesh's
// texture, the drawing-import views (scheduled after the frame, so their
// file dialog and image window never block the paint), the slicer runs
// along x and y, and the centre line of the selection.
#include "workspace/devpanel/DevMenu.h"

#include <glm/vec3.hpp>

#include <vector>

// The items before "test slice z" ("change image gray" ... "test slice y")
// and the one after it ("get centerline").
std::vector<DevMenuItem> imageTestItems();
DevMenuItem centerLineItem();

// A contour's pixels as line-list pairs, p[i - 1] and p[i] for i = 1 ...
// n - 1 (the last not joined to the first), at ((x - cols / 2) * 0.2, 0.2,
// (y - rows / 2) * 0.2), the halves in integer division. A contour of one
// point adds nothing.
struct ImagePixel
{
    int x = 0, y = 0;
};
void appendImageContourSegments(const std::vector<ImagePixel>& contour, int rows, int cols,
                                std::vector<glm::vec3>& out);
