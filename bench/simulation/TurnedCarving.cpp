/*
 * Places one turned part, as triangles, along a round bar and runs the rotary generator over it
 * twice, roughing then finishing. The constructor fixes the triangles and generate() leaves them
 * unchanged, so it can be repeated on the same object. Both stages of a call share one scene and
 * one generator, and differ by the record each is given. When a job is wanted, each stage's
 * previews are turned into G-code text and parsed again, so its operations come from the written
 * program and not from the previews directly.
 */
#include "bench/simulation/TurnedCarving.h"

#include "bench/support/PreviewProgram.h"
#include "bench/support/QuietStdout.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "simulation/LoadOptions.h"
#include "simulation/ProgramParser.h"
#include "tests/support/fouraxis/TurnedFamily.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"

#include <cmath>
#include <string>

namespace {

constexpr double kBarLength = 100.0;
constexpr double kBarRadius = 17.5;
constexpr double kCutterRadius = 2.0;
constexpr double kFlute = 12.0;

// Every three corners make one triangle and no vertex is shared, so the indices simply count up.
// They are filled before the corners are moved into the geometry, while the vector's size can
// still be relied on.
Mesh* meshOf(std::vector<glm::vec3> corners)
{
    auto* geometry = new Geometry();
    geometry->indices.data.resize(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        geometry->indices.data[i] = std::uint32_t(i);
    geometry->position.data = std::move(corners);
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
}

// The round bar's box as the four-axis set-up lays it: its inscribed square.
Mesh* barBox()
{
    // Half the square's side: 17.5 / sqrt(2) is about 12.37, which puts the box's long edges on
    // the bar's surface.
    const auto h = float(kBarRadius / std::sqrt(2.0));
    const glm::vec3 lo(0.0f, -h, -h), hi(float(kBarLength), h, h);
    std::vector<glm::vec3> c;
    // The bits of k pick the side in x, y and z: k = 5 gives (hi.x, lo.y, hi.z).
    for (int k = 0; k < 8; ++k)
        c.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    // Two triangles a side, in the order low z, high z, low y, high y, low x, high x, all wound to
    // face outwards. Renumbering the corners above would break this table.
    const int faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    std::vector<glm::vec3> corners;
    for (const int i : faces)
        corners.push_back(c[std::size_t(i)]);
    Mesh* box = meshOf(std::move(corners));
    box->name = "grid";
    return box;
}

// The records the guided road gives its two operations: the cutters of the
// rotary carving (a 12 mm flute, down 1, over 40 %), the safe height 3 mm
// over the bar.
ContourParam stageRecord(int stage)
{
    ContourParam p;
    const bool roughing = stage == 0;
    p.toolNumber = stage + 1;
    // Number and type are all that tell the two cutters apart in this record; both have the same
    // radii and flute.
    p.toolType = roughing ? 1 : 0;
    p.toolRadius = float(kCutterRadius);
    p.tipRadius = float(kCutterRadius);
    p.fluteLength = float(kFlute);
    p.stepDown = 1.0f;
    p.stepOver = 40.0;
    p.feedRate = 730.0f;
    p.plungeFeedRate = 243.0f;
    p.maxFeedRate = 3000.0f;
    p.safeZ = float(kBarRadius + 3.0);
    p.startZ = p.safeZ;
    p.startDepth = -float(kBarRadius);
    p.endDepth = -float(kBarRadius);
    p.finishing = !roughing;
    p.axialAllowance = roughing ? 0.4f : 0.0f;
    p.sideAllowance = roughing ? 0.1f : 0.0f;
    p.reliefDirection = roughing ? 0 : 1;
    p.isSquareStockShape = false;
    return p;
}

// generate() puts this in place of the tool the parser set, so the simulated cutter has the radii
// the toolpath was made with.
tridexel::MillingTool cutterOf(const ContourParam& p)
{
    tridexel::MillingTool tool;
    tool.kind = p.toolType;
    tool.radius = p.toolRadius;
    tool.tipRadius = p.tipRadius;
    tool.fluteLength = kFlute;
    tool.shoulderLength = kFlute;
    return tool;
}

} // namespace

TurnedCarving::TurnedCarving(std::uint32_t seed)
{
    const brenwick::test::turned::TurnedPart shape = brenwick::test::turned::familyPart(seed).part;
    // Centred along the bar, as the four-axis set-up centres it.
    const double x0 = 0.5 * (kBarLength - shape.length());
    // Each triangle is nine numbers, x, y, z per corner. Only x moves, as y and z are measured
    // from the bar's axis; a part 60 long gets x0 = 20.
    for (const auto& t : shape.triangles())
        for (int k = 0; k < 3; ++k)
            part_.emplace_back(double(t[3 * k]) - shape.shift + x0, t[3 * k + 1], t[3 * k + 2]);
}

// Pass an empty job: operations are appended, and the part and the bar are filled in only once
// both stages have succeeded.
bool TurnedCarving::generate(TurnedJob* job) const
{
    Scene scene;
    const std::string frame = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                  glm::vec3(0.0f, 0.0f, 1.0f), "Rotary");
    scene.activateCoordinate(frame);
    scene.add(barBox());
    // The mesh takes floats; the job is later given the double values.
    Mesh* model = meshOf(std::vector<glm::vec3>(part_.begin(), part_.end()));
    scene.addToCoordinate(model);
    model->updateBoundingBox();

    Rotation4dGenerator generator(&scene);
    generator.setSelectedMeshes({model});
    // The bar's full extent, 17.5 either side of the axis, where barBox() reaches only 12.37.
    glm::AABB content;
    content.extend(glm::vec3(0.0f, -float(kBarRadius), -float(kBarRadius)));
    content.extend(glm::vec3(float(kBarLength), float(kBarRadius), float(kBarRadius)));
    const QuietStdout quiet;
    for (int stage = 0; stage < 2; ++stage) {
        ContourParam record = stageRecord(stage);
        // Each operation starts with no previews of its own.
        generator.setMapGcodeMeshesUuid({});
        int result = 0;
        const Rotation4dGenerator::PreviewMap previews =
            generator.generateToScene(record, result, false);
        if (previews.empty())
            return false;
        // Without a job the work ends at the toolpath, with nothing written or parsed.
        if (!job)
            continue;
        GCodeGenerator writer;
        const std::string text = previewProgram(scene, previews, [&](GCodeGeometry* geometry) {
            return writer.getGCodeForAaxis(geometry, record, true, content);
        });
        tridexel::LoadOptions options;
        options.fourAxis = true;
        options.cylinderStock = true;
        verdict::Operation operation;
        operation.program = tridexel::parseProgram(text, options);
        // Both the table entry and the active tool are replaced, so neither keeps the parser's
        // values.
        operation.program.tools[record.toolNumber] = cutterOf(record);
        operation.program.activeTool = cutterOf(record);
        // 0.4 after roughing, 0 after finishing; the side allowance is not passed on.
        operation.allowance = record.axialAllowance;
        job->operations.push_back(std::move(operation));
    }
    if (job) {
        job->part = part_;
        job->bar.x0 = 0.0;
        job->bar.x1 = kBarLength;
        job->bar.radius = kBarRadius;
    }
    return true;
}
