#pragma once
// SVG drawings as line meshes in millimetres: the document's paths are
// flattened within 0.01 px and converted from pixels of 1/72 inch to
// millimetres with the Y axis pointing up (flipped about the drawing's
// height). One "SvgShape" child per path under a group named "svg file".

#include <string>
#include <vector>

class Mesh;

class SvgParser
{
public:
    // The new group (owned by the caller), or null when no path gives a
    // segment. Throws std::runtime_error when the file cannot be read
    // (missing, too large, malformed XML, over a limit).
    Mesh* load(const std::wstring& path);

    // What the last `load` did not apply (clip paths, style sheets, the
    // choice of a switch), one sentence a kind; empty when nothing.
    std::vector<std::string> leftOut;
};
