/*
 * Drives two knife demonstrations from one knife movement: a flat sheet of cells, the D-plane, and
 * a voxel world. moveknife passes the knife on to the world and sweeps the cutter over the sheet,
 * while draw can advance a stored path and then writes axes, mesh and cutter circle into a batch.
 * The sheet and the surface from generate_geometry use the same vertices and indices. Sheet cuts
 * therefore rely on the layout from initializeDPlane, with eight vertices per node.
 */
#include "simulation/prototypes/MCHelper.h"

#include "geometry/MathConstants.h"
#include "simulation/prototypes/MarchingCubes.h"
#include "simulation/prototypes/PrimitiveBatch.h"
#include "simulation/prototypes/SheetTrim.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// The D-plane as a sheet for the node cut: its colour lives in the normal.
class DPlaneSheet : public sheet::SheetNodes
{
public:
    explicit DPlaneSheet(MCHelper& h) : helper(h) {}
    int width() const override { return helper.planeW; }
    int height() const override { return helper.planeH; }
    std::uint8_t& flag(int point) override
    {
        return helper.cutFlags[static_cast<std::size_t>(point)];
    }
    glm::vec3& vertex(int index) override
    {
        return helper.vertices[static_cast<std::size_t>(index)].position;
    }
    void lowerNode(int node, const glm::vec3& centre) override { helper.lowerNode(node, centre); }

private:
    MCHelper& helper;
};

// Used as colours although stored as normals: draw passes them to setColour, so uncut cells are
// yellow and lowered ones blue.
const glm::vec3 kStanding(1.0f, 1.0f, 0.0f);
const glm::vec3 kLowered(0.0f, 0.0f, 1.0f);

} // namespace

MCHelper::MCHelper(std::function<glm::AABB()> box)
    : world(std::make_shared<MCWorld>()), gridBox(std::move(box))
{
}

glm::vec3 MCHelper::gridExtent() const
{
    // Without a box function the extent is zero, which leads to a sheet with no cells.
    return gridBox ? gridBox().getDiagonal() : glm::vec3(0.0f);
}

void MCHelper::initializeDPlane()
{
    const glm::vec3 e = gridExtent();
    planeW = static_cast<int>(e.x);
    planeH = static_cast<int>(e.y);
    if (planeW >= 2 && planeH >= 2) {
        for (int y = 0; y < planeH - 1; ++y)
            for (int x = 0; x < planeW - 1; ++x) {
                // lowerNode looks for node n at index 8 * n, so the sheet's vertices have to begin
                // at index 0.
                const auto first = static_cast<std::int32_t>(vertices.size());
                const glm::vec3 corners[4] = {
                    {x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
                for (int k = 0; k < 8; ++k)
                    vertices.push_back({corners[k / 2], kStanding});
                for (std::uint32_t i : sheet::kNodeTriangles)
                    indices.push_back(first + static_cast<std::int32_t>(i));
            }
    }
    // One flag per grid point, not per cell. The clamp to 0 keeps a negative size from turning
    // into a huge unsigned count.
    cutFlags.assign(static_cast<std::size_t>(std::max(planeW, 0)) * std::max(planeH, 0), 100);
    cutterPos = glm::vec3(20.5f, 3.0f, 0.0f);
    cutterRadius = 20.0f;
    sweep();
}

// Moves all eight vertices of a node to one below the cutter's centre and recolours them. The
// corner order must match initializeDPlane, because the indices stay as they are. With planeW = 5
// there are 4 nodes per row, so node 6 is cell (2, 1) with vertices 48 to 55.
void MCHelper::lowerNode(int node, const glm::vec3& centre)
{
    const int x = node % (planeW - 1);
    const int y = node / (planeW - 1);
    const float z = centre.z - 1.0f;
    const glm::vec3 corner[8] = {{x, y, z},     {x, y, z},         {x + 1, y, z},
                                 {x + 1, y, z}, {x + 1, y + 1, z}, {x + 1, y + 1, z},
                                 {x, y + 1, z}, {x, y + 1, z}};
    for (int k = 0; k < 8; ++k)
        vertices[static_cast<std::size_t>(8 * node + k)] = {corner[k], kLowered};
}

void MCHelper::updateNodeGeometry(glm::vec3 cell)
{
    DPlaneSheet plane(*this);
    sheet::cutNode(plane, static_cast<int>(cell.x), static_cast<int>(cell.y), cutterPos,
                   cutterRadius);
}

// Visits the square around the cutter in unit steps and leaves it to cutNode to apply the round
// shape. With radius 20 and centre x = 20.5, xv runs from 0.5 to 40.5, which truncates to cells 0
// to 40.
void MCHelper::sweep()
{
    const float r = cutterRadius;
    for (float yv = cutterPos.y - r; yv <= cutterPos.y + r; yv += 1.0f)
        for (float xv = cutterPos.x - r; xv <= cutterPos.x + r; xv += 1.0f)
            updateNodeGeometry(glm::vec3(std::trunc(xv), std::trunc(yv), 0.0f));
}

void MCHelper::moveknife(const glm::vec3& delta)
{
    if (!enabled)
        return;
    // The world's knife moves by the delta divided by the display scale, whereas the sheet's
    // cutter moves by a fifth of it, so the two positions are not interchangeable.
    knifePos += delta / displayScale;
    world->setKnifePos(knifePos);
    cutterPos += 0.2f * delta;
    sweep();
}

void MCHelper::generateVoxel()
{
    // dims counts cells, so each axis has one sample more.
    const std::size_t n = std::size_t(dims.x + 1) * (dims.y + 1) * (dims.z + 1);
    samples.reset(new float[n]);
    for (int z = 0; z <= dims.z; ++z)
        for (int y = 0; y <= dims.y; ++y)
            for (int x = 0; x <= dims.x; ++x) {
                // Leaves empty samples around the solid so that its surface closes: with dims.x =
                // 10, samples 2 to 9 are material and 0, 1 and 10 are empty.
                const bool material =
                    x >= 2 && x < dims.x && y >= 2 && y < dims.y && z >= 2 && z < dims.z;
                samples[(std::size_t(z) * (dims.y + 1) + y) * (dims.x + 1) + x] =
                    material ? -1.0f : 1.0f;
            }
}

void MCHelper::generate_geometry()
{
    mc::SampleGrid grid;
    grid.samples = samples.get();
    // Before generateVoxel has run there are no samples, and zero cells tell the extraction that
    // there is nothing to read.
    grid.cells = samples ? dims : glm::ivec3(0);
    grid.strideY = dims.x + 1;
    grid.strideZ = long(dims.x + 1) * (dims.y + 1);
    mc::extractSurface(grid, vertices, indices);
}

void MCHelper::initializeWorld()
{
    const glm::vec3 e = gridExtent();
    world->initialize(
        glm::ivec3(static_cast<int>(e.x), static_cast<int>(e.y), static_cast<int>(e.z)));
    // Starts the knife at the top of the box, above its corner at x = y = 0.
    knifePos = glm::vec3(0.0f, 0.0f, e.z);
}

void MCHelper::setDisplayScale(const glm::vec3&)
{
}

void MCHelper::setKnifePath(const std::vector<glm::vec3>& points)
{
    // An empty list leaves the current path and its playback untouched.
    if (points.empty())
        return;
    path.clear();
    path.reserve(points.size());
    float length = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            length += glm::length(points[i] - points[i - 1]);
        // Stores the distance travelled so far: points (0, 0, 0), (3, 4, 0) and (3, 4, 2) get
        // lengths 0, 5 and 7.
        path.push_back({points[i], length});
    }
    animTime = 0.0f;
    playing = false;
}

// Searches for the last path point whose length is not above t, then interpolates towards the
// next. With lengths 0, 5 and 7, t = 6 finds the point at 5 and goes half of the way to the one at
// 7. A t past the end gives the last point; an empty path or a negative t gives zero.
glm::vec3 MCHelper::getPositionByAnimTime(float t) const
{
    int lo = 0, hi = static_cast<int>(path.size()) - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (path[mid].length <= t) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found < 0)
        return glm::vec3(0.0f);
    if (found == static_cast<int>(path.size()) - 1)
        return path[found].position;
    const MCPathPoint& a = path[found];
    const MCPathPoint& b = path[found + 1];
    // The divisor can't be zero: the search took the last point with length <= t, so b.length is
    // above t even where the path repeats a point.
    const float f = (t - a.length) / (b.length - a.length);
    return a.position + f * (b.position - a.position);
}

void MCHelper::draw(PrimitiveBatch& batch)
{
    if (!enabled)
        return;
    if (playing) {
        moveknife(getPositionByAnimTime(animTime));
        // animTime is a distance along the path, so animSpeed is the length covered per draw call.
        // Playback starts over once the end is reached.
        animTime += animSpeed;
        if (!path.empty() && animTime >= path.back().length)
            animTime = 0.0f;
    }
    batch.clear();
    batch.begin(PrimitiveBatch::Mode::Lines);
    const glm::vec3 o(0.0f);
    // The axes are added before the translation and scale below, so they keep their length of 100
    // at the scene's origin: red for z, green for y, blue for x.
    batch.setColour({1, 0, 0});
    batch.vertex(o);
    batch.vertex({0, 0, 100});
    batch.setColour({0, 1, 0});
    batch.vertex(o);
    batch.vertex({0, 100, 0});
    batch.setColour({0, 0, 1});
    batch.vertex(o);
    batch.vertex({100, 0, 0});
    batch.end();
    batch.translate(origin);
    batch.scale(displayScale);
    batch.setLighting(true);
    batch.pushMatrix();
    const glm::vec4 ambient(0.6f, 0.6f, 0.6f, 1.0f), diffuse(0.4f, 0.3f, 0.4f, 1.0f);
    batch.lights[0] = {ambient, diffuse, glm::vec4(0.57735f, 0.57735f, 0.57735f, 0.0f)};
    batch.lights[1] = {ambient, diffuse, glm::vec4(1.0f, 1.0f, -1.0f, 0.0f)};
    batch.setLighting(false);
    batch.begin(PrimitiveBatch::Mode::Triangles);
    for (std::int32_t i : indices) {
        // The first index above the limit ends the loop, so everything after it in the list is
        // left out too.
        if (i > kMaxDrawnIndex)
            break;
        batch.setColour(vertices[static_cast<std::size_t>(i)].normal);
        batch.vertex(vertices[static_cast<std::size_t>(i)].position);
    }
    batch.end();
    batch.begin(PrimitiveBatch::Mode::Lines);
    batch.setColour({1, 0, 0});
    const float r = cutterRadius;
    // Draws the cutter's outline at z = 0 as 180 separate segments of 2 degrees. Line mode takes
    // vertices in pairs, so each segment repeats the end of the one before, and the last ends at
    // the full turn, closing the circle.
    for (int k = 0; k < 180; ++k) {
        const float a0 = float(k) * 2.0f * Math::kPiF / 180.0f;
        const float a1 = float(k + 1) * 2.0f * Math::kPiF / 180.0f;
        batch.vertex({cutterPos.x + r * std::cos(a0), cutterPos.y + r * std::sin(a0), 0.0f});
        batch.vertex({cutterPos.x + r * std::cos(a1), cutterPos.y + r * std::sin(a1), 0.0f});
    }
    batch.end();
    batch.popMatrix();
    batch.setLighting(false);
}
