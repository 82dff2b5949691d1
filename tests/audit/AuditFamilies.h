#pragma once
// The families of parts the audit machines, each made from a seed so that
// a failure names the one part it happened on: plates with through-holes,
// blind pockets and bosses (written as STEP through OpenCASCADE), height
// fields lower than, as high as and taller than the default stock with
// grooves and bumps, parts of revolution along X with bellies, grooves and
// a flat facing any way about X, on either side of the default bar's
// diameter, and extruded outlines (gears, and every fourth a cam of smooth
// lobes, with or without a bore), and parts of several levels on one base
// (a step along one end, bosses off the centre, a terrace in a corner),
// written as STEP, and bridges over a tunnel open below (a deck on legs, an
// arch) turned about Z by an odd angle off the origin, written as STEP;
// and mesh models written as other programs write them (a height field or
// a gear as ASCII STL in odd layouts or capitals, binary STL with a
// "solid" header, inward normals, wound inside out or in part, messy,
// far from the origin, with a second shell, or as OBJ), and the plates,
// stepped parts and bridges meshed and written so ("meshsolid"); and bars
// for four axes that are not bodies of revolution, of round, hexagonal
// and square segments with a groove and a flat ("section").
// Sizes in mm.

#include "tests/audit/SeedVerdict.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace audit {

enum class Family {
    Plate,
    HeightField,
    Revolution,
    Gear,
    Stepped,
    Bridge,
    Mesh,
    MeshSolid,
    Section,
    Deep,     // DeepFamily.h
    Overhang, // OverhangFamily.h
    FlatTip,  // FlatTipFamily.h
};

const char* familyName(Family family);

struct FamilyPart
{
    Family family = Family::Plate;
    std::uint32_t seed = 0;
    std::string description; // the part's sizes in a line, for a failure's message
    std::string file;        // where it was written
    // The same part as a binary STL, for the roads that take meshes, where
    // the family writes one beside a STEP file.
    std::string meshFile;
    // The 2D outline of an extruded part as a DXF beside it; empty for the
    // other families.
    std::string outline;
    double height = 0.0; // along Z from its lowest point
    // The part's solid as the generator made it, every three corners a
    // triangle, in the file's frame (a STEP part meshed finely): what the
    // audit measures the programs against. An extruded part's drawing on
    // the 2D road stands for it through the whole stock.
    std::vector<glm::vec3> triangles;
    // The same without its bore: what a pocket of the outer outline alone
    // clears.
    std::vector<glm::vec3> outerTriangles;
    // An extruded part's outer outline, and its bore's radius (0 for
    // none) in the file's frame.
    std::vector<glm::dvec2> outerRing;
    double boreRadius = 0.0;
    glm::dvec2 boreCentre{
        0.0};               // where the bore's circle is drawn (a cam's is off its box's middle)
    double maxRadius = 0.0; // a part of revolution's largest radius
    // The flat across the tip of the V-bit the drawing is carved with, and
    // its half angle in degrees.
    double vBitTip = 0.0;
    double vBitHalfAngle = 0.0;
    // A plate's or stepped part's blind pockets: the middle of each floor,
    // in the file's frame (its lowest corner at the origin).
    std::vector<glm::vec3> pocketFloors;
    // A plate's or stepped part's round holes: each one's diameter as cut.
    std::vector<double> holeDiameters;
    // How deep the deepest of those holes goes below its rim, the face it
    // opens in (a plate's top, a stepped part's base).
    double holeDepth = 0.0;
    // The widest strip seen from above through which a cutter reaches
    // down to a lower level (an overhang's plate around its caps); 0 for
    // a part without one.
    double widestOpening = 0.0;
    // For a part no road can machine soundly (a mesh drawn in inches, read
    // as millimetres): the start of what the road says instead of a
    // program. Empty for the others.
    std::string refusal;
    // The refusals the part may meet instead of a program, each with its
    // reason (a part deeper than every shipped flute, say); any other stop
    // of a road, or a road that leaves no program, is a finding.
    std::vector<ExpectedStop> expectedStops;
    // A part whose top lies flush with the stock fitted to it (a prism
    // taller than the default stock): the relief road's roughing has
    // nothing to remove, and the road leaves it out and says so.
    bool flushWithStock = false;
};

// The longest flute of the shipped cutter library, for any collet.
constexpr double kLongestShippedFlute = 19.05;

// An extruded part's drawing as the generator made it: its outer ring and
// its bore's circle, in the file's frame (a drawing's program frame).
std::vector<std::vector<glm::dvec2>> drawnRings(const FamilyPart& part);

// Writes the part of the family for the seed into `folder`; the file's
// name carries the family and the seed. Throws std::runtime_error when it
// cannot be written.
FamilyPart makeFamilyPart(Family family, std::uint32_t seed, const std::string& folder);

// A part of the revolution or section family for the seed, its largest
// radius 5 to 7 mm: a thin part on the default bar.
FamilyPart makeThinBarPart(Family family, std::uint32_t seed, const std::string& folder);

// The seeds of a run: AUDIT_SEEDS in the environment (a count) from
// AUDIT_FIRST_SEED, else one seed, `first`; AUDIT_SKIP_SEEDS of them
// skipped first (a share of a run split over several programs).
std::vector<std::uint32_t> auditSeeds(std::uint32_t first);

// Whether this is a run of scripts/audit (AUDIT_SEEDS or AUDIT_FIRST_SEED
// set), which takes the costlier cases CI leaves to it.
bool longRun();

} // namespace audit
