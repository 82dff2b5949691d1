#pragma once
// What the family's generator asked of a job, known before any program is
// written: the stock it set (its sizes and shape), the origin it chose and
// where it put its part, whose exact triangles it made. The audit measures
// every program against this, never against the program's own header or
// the part the scene placed; the header's STOCK and ORIGIN and the placed
// mesh are checked against it as findings of their own:
//
//  (s) the header's stock and origin are the job's;
//  (m) the mesh the scene placed stands where the part was asked to be.

#include "tests/audit/AuditProgram.h"
#include "tests/audit/ProgramAudit.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace audit {

// Where the program's zero sits on the stock.
enum class Origin {
    TopFrontLeft, // a block's top face, its front left corner
    LeftCentre,   // a bar's left end, on its axis
};

// Where the part was put on the stock.
enum class Placement {
    Centred,     // its box centred in the block's, or on the bar's axis
    OnTheBottom, // centred over the footprint, its lowest point on the bottom
    AsDrawn,     // a drawing: where its file's coordinates put it
};

struct AskedStock
{
    bool bar = false; // a round bar along X (else a block, turned or not)
    double length = 0.0, width = 0.0, height = 0.0, diameter = 0.0;
    Origin origin = Origin::TopFrontLeft;
};

// The stock in the program's frame.
StockRecord knownStock(const AskedStock& asked);

// The part turned a quarter about Z (or Y) where its box is longer along
// Y (or Z) than along X, as the program lays a part down on loading it.
std::vector<glm::vec3> longAxisAlongX(const std::vector<glm::vec3>& part);

// The part's triangles (in the file's frame) where `placement` puts them
// on the stock, in the program's frame (a solid laid down with its long
// side along X first).
std::vector<glm::vec3> placedPart(const std::vector<glm::vec3>& part, const StockRecord& stock,
                                  Placement placement);

// The block the fit question's Apply takes for a part of `size` (its box
// in the program's frame): each side the stock's own where it holds the
// part within 0.01 mm, else the part's in whole millimetres up; its
// origin as before.
AskedStock blockHolding(const AskedStock& stock, const glm::dvec3& size);

// The bar the fit question's Apply takes for the placed part (in the
// program's frame, about the bar's axis along X): a round bar's diameter
// twice the part's farthest reach from the axis, a square bar's side twice
// its box's farthest side from it, the length its length; each the bar's
// own where it holds the part within 0.01 mm, else the part's in whole
// millimetres up.
AskedStock barHolding(const AskedStock& stock, const std::vector<glm::vec3>& placed);

// The placed part where Apply leaves it on the block it took: moved the
// least way along each axis that brings it within the block's sides.
std::vector<glm::vec3> movedInto(const std::vector<glm::vec3>& placed, const StockRecord& block);

// (s): the header's stock and origin against the job's; nothing when they
// agree within `slack` mm.
std::vector<Breach> headerStockFindings(const ProgramRecord& program, const StockRecord& known,
                                        double slack = 0.01);

// (m): how far the scene's placed mesh stands from the part where it was
// asked to be: the farthest of a spread of its corners from the asked
// part's surface, and the boxes' largest difference; a finding past
// `tolerance` mm.
struct PlacementCheck
{
    double farthest = 0.0;
    double boxes = 0.0;
    glm::dvec3 shift{0.0}; // the scene box's middle from the asked one's
    std::vector<Breach> findings;
};
PlacementCheck placementFindings(const std::vector<glm::vec3>& scene,
                                 const std::vector<glm::vec3>& asked, double tolerance);

// The audit of one program against the known stock instead of the one its
// header names (the header's own read then only for (s)).
AuditReport auditAgainst(const ProgramRecord& program, const StockRecord& known,
                         const ModelSolid* model, const AuditLimits& limits);

} // namespace audit
