/*
 * Takes a snapshot of four bounds; later changes to CNC::vars do not reach it.
 */
#include "ui/jobsetup/ToolpathExtent.h"

#include "render/gcodepreview/PreviewCnc.h"

ToolpathExtent loadedToolpathExtent()
{
    ToolpathExtent e;
    e.xmin = CNC::vars.value("xmin");
    e.xmax = CNC::vars.value("xmax");
    e.ymin = CNC::vars.value("ymin");
    e.ymax = CNC::vars.value("ymax");
    return e;
}
