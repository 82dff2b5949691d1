/*
 * Builds a random test board, produces the program that clears the copper between its shapes with
 * a V-bit, and counts the copper shapes that program leaves joined. The constructor lays out the
 * copper and counts the gaps drawn narrower than the cut. generate() turns outline and copper into
 * line meshes, runs the path generator over them, writes the result as G-code and parses that text
 * back into a program. judge() works only from the filled job, so generate() must have succeeded
 * with a non-null job first.
 */
#include "bench/pcb/BoardIsolationJob.h"

#include "bench/support/PreviewProgram.h"
#include "bench/support/QuietStdout.h"
#include "pcb/services/toolpath/PCBCopperJoins.h"
#include "pcb/services/toolpath/PCBIsolationCheck.h"
#include "pcb/services/toolpath/PCBIsolationSweep.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "simulation/LoadOptions.h"
#include "simulation/ProgramParser.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

constexpr double kSide = 100.0;
// Gives int(100 / 7) = 14 cells each way, 196 in all, with the last 2 units of the board left
// empty.
constexpr double kPitch = 7.0; // between cells, both ways
constexpr double kDepth = 0.05;
constexpr double kDiameter = 3.175;
constexpr double kTip = 0.1;
constexpr double kHalfAngle = 30.0;
constexpr double kPi = 3.14159265358979323846;

// Width of the groove at the board's surface: the flat tip plus the widening of both flanks over
// the depth, 0.1 + 2 * 0.05 * tan(30°), about 0.158.
double cutWidth()
{
    return kTip + 2.0 * kDepth * std::tan(kHalfAngle * kPi / 180.0);
}

PathD box(double x0, double y0, double x1, double y1)
{
    return {PointD(x0, y0), PointD(x1, y0), PointD(x1, y1), PointD(x0, y1)};
}

// The corners lie on the circle, and with an even number of sides one falls at each horizontal
// extreme. The pads' gaps to the track are measured there, so they come out exactly as drawn.
PathD disc(double x, double y, double r)
{
    PathD ring;
    constexpr int kSides = 48;
    for (int k = 0; k < kSides; ++k) {
        const double a = 2.0 * kPi * k / kSides;
        ring.emplace_back(x + r * std::cos(a), y + r * std::sin(a));
    }
    return ring;
}

// One closed ring a mesh, as the board's layers are read: segment pairs
// back to the first point.
Mesh* lineMesh(const PathD& ring)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const PointD& a = ring[i];
        // The modulo joins the last point to the first; a box of four corners becomes eight
        // points, two for each side.
        const PointD& b = ring[(i + 1) % ring.size()];
        geometry->position.data.emplace_back(a.x, a.y, 0.0);
        geometry->position.data.emplace_back(b.x, b.y, 0.0);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// The copper pocket's record of the V-bit (PCBCopperCutters::pocketTool's
// ring spacing: half the cutting width, as a share of the diameter).
ContourParam pocketRecord()
{
    ContourParam p;
    p.toolNumber = 1;
    p.toolType = 2;
    p.toolRadius = float(0.5 * kDiameter);
    p.tipRadius = float(0.5 * kTip);
    p.toolAngle = float(2.0 * kHalfAngle);
    p.toolHalfAngle = float(kHalfAngle);
    // A percentage of the full diameter, not of the cut: 100 * 0.0789 / 3.175 is about 2.48.
    p.stepOver = 100.0 * 0.5 * cutWidth() / kDiameter;
    // Larger than the end depth of 0.05, so the whole depth fits in one step.
    p.stepDown = 0.1f;
    p.startDepth = 0.0f;
    p.endDepth = float(kDepth);
    p.safeZ = 3.0f;
    p.startZ = 1.0f;
    p.feedRate = 400.0f;
    p.plungeFeedRate = 100.0f;
    p.contourType = 4;     // offset clearing
    p.offsetDirection = 1; // inside out
    p.pathOrder = 0;
    return p;
}

// The same cutter as pocketRecord() describes, in the simulation's terms. Both take their sizes
// from the constants above and must stay in agreement, or the program would be judged with a
// different tool than it was planned for.
tridexel::MillingTool vBit()
{
    tridexel::MillingTool tool;
    tool.kind = 3;
    tool.radius = 0.5 * kDiameter;
    tool.tipRadius = 0.5 * kTip;
    tool.halfAngle = kHalfAngle;
    tool.fluteLength = 6.0;
    tool.shoulderLength = 6.0;
    return tool;
}

const PathsD kOutline = {box(0.0, 0.0, kSide, kSide)};

} // namespace

BoardIsolationJob::BoardIsolationJob(std::uint32_t seed)
{
    // All randomness comes from this one generator, so a seed gives the same board again with the
    // same standard library. Adding or reordering draws changes the board of every seed.
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const double w = cutWidth();
    const int cells = int(kSide / kPitch);
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            // Centre of the cell. A cell's copper reaches at most 0.15 + 0.39 + 1.6 = 2.14 to
            // either side, well under half the pitch, so neighbouring cells stay far more than a
            // cut apart.
            const double x = kPitch * (column + 0.5), y = kPitch * (row + 0.5);
            const double track = uniform(0.15, 0.3);
            const double padLeft = uniform(0.5, 0.8), padRight = uniform(0.5, 0.8);
            double gaps[2];
            for (double& gap : gaps) {
                const bool narrow = uniform(0.0, 1.0) < 0.3;
                // About three gaps in ten are too narrow for the cut, 0.055 to 0.118 wide; the
                // others are 0.213 to 0.394. Nothing is drawn between 0.75 and 1.35 cut widths,
                // which keeps borderline gaps out of the count.
                gap = narrow ? uniform(0.35, 0.75) * w : uniform(1.35, 2.5) * w;
                narrowGaps_ += narrow ? 1 : 0;
            }
            copper_.push_back(box(x - 0.5 * track, y - 2.5, x + 0.5 * track, y + 2.5));
            // The centre is set back from the track's edge by the gap and the pad's own radius, so
            // the gap is the clear distance between the two shapes.
            copper_.push_back(disc(x - 0.5 * track - gaps[0] - padLeft, y, padLeft));
            copper_.push_back(disc(x + 0.5 * track + gaps[1] + padRight, y, padRight));
        }
}

// With a null job it stops after path generation and only reports whether that succeeded. On
// failure the job is left untouched.
bool BoardIsolationJob::generate(BoardJob* job) const
{
    Scene scene;
    const std::string frame = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                  glm::vec3(0.0f, 0.0f, 1.0f), "Top");
    scene.activateCoordinate(frame);
    // The outline first, then the copper, as the board's pocket selects them.
    std::vector<Mesh*> selected;
    for (const PathsD* rings : {&kOutline, &copper_})
        for (const PathD& ring : *rings) {
            selected.push_back(lineMesh(ring));
            scene.add(selected.back());
        }
    PathGenerator generator(&scene);
    generator.setSelectedMeshes(selected);
    ContourParam record = pocketRecord();
    int result = 0;
    // Lives until the function returns, so it also spans the G-code writing and the parsing.
    const QuietStdout quiet;
    const auto previews = generator.generateToScene(record, result, true, false);
    if (result != 0 || previews.empty())
        return false;
    if (!job)
        return true;
    GCodeGenerator writer;
    const std::string text = previewProgram(scene, previews, [&](GCodeGeometry* geometry) {
        return writer.getGCode(geometry, record, true);
    });
    job->program = tridexel::parseProgram(text, tridexel::LoadOptions());
    // Set after parsing, which replaces the whole program. The table entry uses the record's tool
    // number, and the active tool is the same V-bit.
    job->program.tools[record.toolNumber] = vBit();
    job->program.activeTool = vBit();
    job->copper = copper_;
    job->outline = kOutline;
    job->narrowGaps = narrowGaps_;
    return true;
}

// Returns the number of joins the sweep leaves between copper shapes, but only when the check has
// a sentence to say about them; an empty sentence counts as zero.
std::size_t BoardIsolationJob::judge(const BoardJob& job)
{
    const pcbisolation::Sweep sweep = pcbisolation::sweepOf(job.program);
    const pcbisolation::CopperJoins joins =
        pcbisolation::copperJoins(job.copper, job.outline, sweep.pieces);
    const QString said = PCBIsolationCheck::sentence(joins, sweep.tools, nullptr);
    return said.isEmpty() ? 0 : joins.joins.size();
}
