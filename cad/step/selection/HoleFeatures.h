#pragma once
// A hole of a STEP model as the user means it, whichever of its faces is
// picked: its bore (the narrowest round wall, the one a drill or a thread
// is made in), the wider bores standing on it (counterbores), the cones at
// its top (a countersink or a chamfered rim) and at its bottom (a drill
// point), its floor and the rings between its steps. From the mesh's
// current face records, in the active work frame (+Z up).

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct HoleStep
{
    double diameter = 0.0;
    double height = 0.0;
};

struct HoleFeature
{
    int32_t boreHoleId = -1;          // the closed hole number of the bore
    std::vector<int32_t> boreFaceIds; // the bore's walls, ascending
    std::vector<int32_t> faceIds;     // every face of the hole, ascending
    double centreX = 0.0;             // the axis in the frame's XY
    double centreY = 0.0;
    double diameter = 0.0;              // the bore's
    double boreTopZ = 0.0;              // where the bore's wall begins
    double boreBottomZ = 0.0;           // and where it ends
    double topZ = 0.0;                  // the hole's highest point (its opening)
    double bottomZ = 0.0;               // its lowest point: floor, drill point's tip or exit
    bool through = false;               // no floor and no drill point: open below
    bool drillPoint = false;            // a cone closes the bore below
    double drillPointHalfAngle = 0.0;   // degrees, when a drill point
    std::vector<HoleStep> counterbores; // from the bore upwards
    double countersinkDiameter = 0.0;   // the widest cone at the top; 0 when none
    double countersinkHeight = 0.0;
    // A cone at the top too narrow for a screw's head: the rim's chamfer.
    double rimChamferDiameter = 0.0; // where it meets the top; 0 when none
    double rimChamferHeight = 0.0;

    bool counterbored() const { return !counterbores.empty(); }
    bool countersunk() const { return countersinkDiameter > 0.0; }
    bool chamferedRim() const { return rimChamferDiameter > 0.0; }
};

// The holes of one STEP model mesh, by bore number; empty when its records
// cannot be made current.
std::vector<HoleFeature> holeFeatures(Mesh* mesh);

// The hole one of whose faces `faceId` is; null when none.
const HoleFeature* holeWithFace(const std::vector<HoleFeature>& holes, int32_t faceId);

// The face ids with each face of a hole replaced by the hole's bore walls
// (each hole once, where its first face stood); other faces kept.
std::vector<int32_t> holeFacesAsBores(const std::vector<HoleFeature>& holes,
                                      const std::vector<int32_t>& faceIds);

// Points the mesh's committed faces at the bores of the holes they touch
// (see holeFacesAsBores); the last face is made the current one. Nothing
// for a mesh with no committed face or no hole among them.
void selectHoleBores(Mesh* mesh);

// The hole's kind in words: "plain", or its counterbore, countersink, rim
// chamfer and drill point joined ("counterbored", "countersunk and
// drill-pointed", "chamfered").
std::string holeKindText(const HoleFeature& hole);

} // namespace StepFaceSelection
