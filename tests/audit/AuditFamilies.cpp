// Includes OpenCASCADE: kept out of unity batches.
#include "tests/audit/AuditFamilies.h"
#include "tests/audit/DeepFamily.h"
#include "tests/audit/FamilyMesh.h"
#include "tests/audit/FlatTipFamily.h"
#include "tests/audit/OverhangFamily.h"
#include "tests/audit/PlainNumber.h"

#include "tests/support/MeshStyles.h"
#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace audit {

namespace {

constexpr double kTurn = 6.28318530717958647692;
// The shipped defaults' block is 10 mm high and their bar 35 mm across.
constexpr double kDefaultStockHeight = 10.0;
constexpr double kDefaultBarDiameter = 35.0;

// Numbers from the seed that do not depend on the standard library's
// distributions.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : engine_(seed * 2654435761u + 97u) {}
    double between(double low, double high)
    {
        return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
    }
    int count(int low, int high) // low..high inclusive
    {
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::mt19937 engine_;
};

std::string number(double value)
{
    return plainNumber(value, 4);
}

using Triangles = std::vector<glm::vec3>;

void addTriangle(Triangles& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A quad a-b-c-d counter-clockwise seen from outside.
void addQuad(Triangles& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d)
{
    addTriangle(out, a, b, c);
    addTriangle(out, a, c, d);
}

void writeBinaryStl(const Triangles& triangles, const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    char header[80] = {};
    std::strncpy(header, "audit family part", sizeof header - 1);
    file.write(header, sizeof header);
    const std::uint32_t count = static_cast<std::uint32_t>(triangles.size() / 3);
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3 n = glm::normalize(
            glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]));
        const float values[12] = {n.x,
                                  n.y,
                                  n.z,
                                  triangles[i].x,
                                  triangles[i].y,
                                  triangles[i].z,
                                  triangles[i + 1].x,
                                  triangles[i + 1].y,
                                  triangles[i + 1].z,
                                  triangles[i + 2].x,
                                  triangles[i + 2].y,
                                  triangles[i + 2].z};
        file.write(reinterpret_cast<const char*>(values), sizeof values);
        const std::uint16_t attributes = 0;
        file.write(reinterpret_cast<const char*>(&attributes), 2);
    }
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// --- plates ---

FamilyPart plate(std::uint32_t seed, const std::string& path, TopoDS_Shape* made = nullptr)
{
    Dice dice(seed);
    // Within the default stock's footprint (100 x 100), which is the
    // default machine's travel.
    const double length = dice.between(50.0, 96.0);
    const double width = dice.between(40.0, length);
    const double thickness = dice.between(5.0, 25.0);
    TopoDS_Shape shape = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), length, width, thickness).Shape();
    // The features sit in cells of a 3 x 2 grid, one each, so they never
    // meet.
    const double cellX = length / 3.0, cellY = width / 2.0;
    const double room = std::min(cellX, cellY);
    std::string text =
        "plate " + number(length) + " x " + number(width) + " x " + number(thickness);
    std::vector<double> holeDiameters;
    int cell = 0;
    const auto centreOf = [&](int at) {
        return gp_Pnt((at % 3 + 0.5) * cellX, (at / 3 + 0.5) * cellY, 0.0);
    };
    const int holes = dice.count(1, 2);
    for (int i = 0; i < holes; ++i, ++cell) {
        const double radius = dice.between(0.12, 0.3) * room;
        const gp_Pnt c = centreOf(cell);
        shape = brenwick::test::stepkit::cut(
            shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(c.X(), c.Y(), -1.0), gp::DZ()), radius,
                                            thickness + 2.0)
                       .Shape());
        text += ", through-hole R" + number(radius);
        holeDiameters.push_back(2.0 * radius);
    }
    std::vector<glm::vec3> floors;
    const int pockets = dice.count(1, 2);
    for (int i = 0; i < pockets; ++i, ++cell) {
        const double dx = dice.between(0.35, 0.7) * cellX;
        const double dy = dice.between(0.35, 0.7) * cellY;
        const double depth = dice.between(0.2, 0.7) * thickness;
        const gp_Pnt c = centreOf(cell);
        shape = brenwick::test::stepkit::cut(
            shape, BRepPrimAPI_MakeBox(gp_Pnt(c.X() - dx / 2, c.Y() - dy / 2, thickness - depth),
                                       dx, dy, depth + 1.0)
                       .Shape());
        text += ", pocket " + number(dx) + " x " + number(dy) + " x " + number(depth);
        floors.emplace_back(c.X(), c.Y(), thickness - depth);
    }
    double top = thickness;
    if (dice.count(0, 2) > 0 && cell < 6) {
        const double radius = dice.between(0.15, 0.3) * room;
        const double height = dice.between(2.0, 6.0);
        const gp_Pnt c = centreOf(cell);
        shape = BRepAlgoAPI_Fuse(
                    shape, BRepPrimAPI_MakeCylinder(
                               gp_Ax2(gp_Pnt(c.X(), c.Y(), thickness), gp::DZ()), radius, height)
                               .Shape())
                    .Shape();
        top += height;
        text += ", boss R" + number(radius) + " x " + number(height);
    }
    if (made)
        *made = shape;
    if (!brenwick::test::stepkit::writeStep(shape, path))
        throw std::runtime_error("cannot write " + path);
    FamilyPart part;
    part.description = text;
    part.height = top;
    part.pocketFloors = floors;
    part.holeDiameters = holeDiameters;
    part.holeDepth = thickness;
    return part;
}

// --- stepped parts ---

// A box from `low` of the given sizes.
TopoDS_Shape block(double x, double y, double z, double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

TopoDS_Shape fused(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    return BRepAlgoAPI_Fuse(a, b).Shape();
}

// Parts of several levels on one base, whose outer outline does not lie
// at their lowest level: in turn a block with a step along one end (the
// base's top between), a thin base with one or two bosses off its centre,
// and a base with a step in one corner and a second step on that. Each has
// a through-hole and a blind pocket in the base beside the higher levels.
FamilyPart stepped(std::uint32_t seed, const std::string& path, TopoDS_Shape* made = nullptr)
{
    Dice dice(seed);
    const double length = dice.between(50.0, 96.0);
    const double width = dice.between(30.0, std::min(80.0, length));
    const double base = dice.between(3.0, 9.0);
    TopoDS_Shape shape = block(0, 0, 0, length, width, base);
    double top = base;
    std::string text;
    // The base's free part, where the hole and the pocket go: x from 0 to
    // freeLength.
    double freeLength = length;
    switch (seed % 3) {
    case 0: {
        const double along = dice.between(0.25, 0.5) * length;
        const double rise = dice.between(4.0, 12.0);
        shape = fused(shape, block(length - along, 0, base, along, width, rise));
        top += rise;
        freeLength = length - along;
        text = "stepped block " + number(length) + " x " + number(width) + ", base " +
               number(base) + ", step " + number(along) + " long x " + number(rise);
        break;
    }
    case 1: {
        text = "base " + number(length) + " x " + number(width) + " x " + number(base);
        freeLength = length / 2.0;
        const int bosses = dice.count(1, 2);
        for (int i = 0; i < bosses; ++i) {
            // In the right half, one above the other's row.
            const double room = std::min(length / 2.0, width / bosses);
            const double radius = dice.between(0.15, 0.35) * room;
            const double rise = dice.between(4.0, 12.0);
            const double x = length / 2.0 + dice.between(0.3, 0.7) * length / 2.0;
            const double y = (i + dice.between(0.35, 0.65)) * width / bosses;
            if (dice.count(0, 1) == 0) {
                shape = fused(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, base), gp::DZ()),
                                                              radius, rise)
                                         .Shape());
                text += ", boss R" + number(radius) + " x " + number(rise);
            } else {
                shape = fused(
                    shape, block(x - radius, y - radius, base, 2.0 * radius, 2.0 * radius, rise));
                text += ", square boss " + number(2.0 * radius) + " x " + number(rise);
            }
            top = std::max(top, base + rise);
        }
        break;
    }
    default: {
        const double along = dice.between(0.3, 0.5) * length;
        const double across = dice.between(0.4, 0.7) * width;
        const double rise = dice.between(3.0, 7.0);
        const double second = dice.between(2.0, 6.0);
        shape = fused(shape, block(length - along, width - across, base, along, across, rise));
        shape = fused(shape, block(length - along / 2.0, width - across / 2.0, base + rise,
                                   along / 2.0, across / 2.0, second));
        top += rise + second;
        freeLength = length - along;
        text = "terraced base " + number(length) + " x " + number(width) + " x " + number(base) +
               ", corner step " + number(along) + " x " + number(across) + " x " + number(rise) +
               " and " + number(second) + " on it";
        break;
    }
    }
    // The hole at a third of the free part, the pocket at two thirds.
    const double room = std::min(freeLength / 2.0, width);
    const double radius = dice.between(0.1, 0.25) * room;
    shape = brenwick::test::stepkit::cut(
        shape,
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(freeLength / 3.0, width / 2.0, -1.0), gp::DZ()),
                                 radius, base + 2.0)
            .Shape());
    text += ", through-hole R" + number(radius);
    const double dx = dice.between(0.15, 0.3) * freeLength;
    const double dy = dice.between(0.2, 0.4) * width;
    const double depth = dice.between(0.3, 0.6) * base;
    const glm::vec3 floor(static_cast<float>(2.0 * freeLength / 3.0),
                          static_cast<float>(width / 4.0), static_cast<float>(base - depth));
    shape = brenwick::test::stepkit::cut(
        shape, block(floor.x - dx / 2.0, floor.y - dy / 2.0, base - depth, dx, dy, depth + 1.0));
    text += ", pocket " + number(dx) + " x " + number(dy) + " x " + number(depth);
    if (made)
        *made = shape;
    if (!brenwick::test::stepkit::writeStep(shape, path))
        throw std::runtime_error("cannot write " + path);
    FamilyPart part;
    part.description = text + ", " + number(top) + " high";
    part.height = top;
    part.pocketFloors = {floor};
    part.holeDiameters = {2.0 * radius};
    part.holeDepth = base;
    return part;
}

// --- bridges ---

// A bridge over a tunnel open along Y, so that under its deck lies air and
// its lowest points are at its feet, not under its top: in turn a flat deck
// on two legs and a round arch. A through-hole goes down one foot and a
// blind pocket into the deck over the tunnel. The whole part is turned
// about Z by an odd angle and set off the origin, so that none of its
// sides lies along an axis.
FamilyPart bridge(std::uint32_t seed, const std::string& path, TopoDS_Shape* made = nullptr)
{
    Dice dice(seed);
    const double length = dice.between(50.0, 75.0);
    const double width = dice.between(25.0, 40.0);
    // Lower and higher than the default stock: the stock fitted to the
    // part's height stands the feet on its bottom.
    const double height = dice.between(7.0, 14.0);
    TopoDS_Shape shape = block(0, 0, 0, length, width, height);
    const bool arch = seed % 2 == 1;
    double ceiling = 0.0; // the tunnel's highest point
    double foot = 0.0;    // the width of a foot at the ground
    std::string text;
    if (arch) {
        const double radius = std::min(dice.between(0.25, 0.34) * length, height - 3.0);
        shape = brenwick::test::stepkit::cut(
            shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(length / 2.0, -1.0, 0.0), gp::DY()),
                                            radius, width + 2.0)
                       .Shape());
        ceiling = radius;
        foot = length / 2.0 - radius;
        text = "arch " + number(length) + " x " + number(width) + " x " + number(height) +
               ", span R" + number(radius);
    } else {
        foot = dice.between(0.15, 0.25) * length;
        ceiling = dice.between(0.4, 0.65) * height;
        shape = brenwick::test::stepkit::cut(
            shape, block(foot, -1.0, -1.0, length - 2.0 * foot, width + 2.0, ceiling + 1.0));
        text = "bridge " + number(length) + " x " + number(width) + " x " + number(height) +
               ", legs " + number(foot) + " wide, tunnel " + number(ceiling) + " high";
    }
    // Wider than the library's largest roughing cutter where the foot
    // leaves a wall of a millimetre.
    const double hole = std::min({dice.between(3.2, 5.0), (foot - 2.0) / 2.0, 0.2 * width});
    shape = brenwick::test::stepkit::cut(
        shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(foot / 2.0, width / 2.0, -1.0), gp::DZ()),
                                        hole, height + 2.0)
                   .Shape());
    text += ", through-hole R" + number(hole);
    // Over the tunnel's middle, at most two thirds down the deck.
    const double deck = height - ceiling;
    const double dx = dice.between(0.15, 0.3) * length;
    const double dy = dice.between(0.3, 0.5) * width;
    const double depth = dice.between(0.3, 0.6) * deck;
    const double pocketY = dice.between(0.3, 0.7) * width;
    const double y = std::clamp(pocketY, dy / 2.0 + 1.0, width - dy / 2.0 - 1.0);
    shape = brenwick::test::stepkit::cut(
        shape, block(length / 2.0 - dx / 2.0, y - dy / 2.0, height - depth, dx, dy, depth + 1.0));
    text += ", pocket " + number(dx) + " x " + number(dy) + " x " + number(depth);
    // Turned about its middle by 7 to 37 degrees either way, and set off
    // the origin.
    const double turn = (seed % 4 < 2 ? 1.0 : -1.0) * dice.between(7.0, 37.0);
    const double offX = dice.between(5.0, 30.0), offY = dice.between(-30.0, -5.0);
    gp_Trsf rotation, shift;
    rotation.SetRotation(gp_Ax1(gp_Pnt(length / 2.0, width / 2.0, 0.0), gp::DZ()),
                         turn * kTurn / 360.0);
    shift.SetTranslation(gp_Vec(offX, offY, 0.0));
    const gp_Trsf placing = shift * rotation;
    shape = BRepBuilderAPI_Transform(shape, placing, true).Shape();
    text += ", turned " + number(turn) + " deg about Z, off the origin by " + number(offX) + ", " +
            number(offY);
    if (made)
        *made = shape;
    if (!brenwick::test::stepkit::writeStep(shape, path))
        throw std::runtime_error("cannot write " + path);
    // The pocket's floor from the placed part's lowest corner.
    double lowX = 1e9, lowY = 1e9;
    for (const double cx : {0.0, length})
        for (const double cy : {0.0, width}) {
            const gp_Pnt corner = gp_Pnt(cx, cy, 0.0).Transformed(placing);
            lowX = std::min(lowX, corner.X());
            lowY = std::min(lowY, corner.Y());
        }
    const gp_Pnt floor = gp_Pnt(length / 2.0, y, height - depth).Transformed(placing);
    FamilyPart part;
    part.description = text;
    part.height = height;
    part.pocketFloors = {glm::vec3(static_cast<float>(floor.X() - lowX),
                                   static_cast<float>(floor.Y() - lowY),
                                   static_cast<float>(floor.Z()))};
    return part;
}

// --- height fields ---

FamilyPart heightField(std::uint32_t seed, const std::string& path)
{
    Dice dice(seed);
    const double sizeX = dice.between(40.0, 100.0);
    const double sizeY = dice.between(30.0, std::min(80.0, sizeX));
    // Lower than, as high as and taller than the default stock in turn.
    const double shares[3] = {0.6, 1.0, 1.15};
    const double height = kDefaultStockHeight * shares[seed % 3];
    const int nx = 80, ny = static_cast<int>(std::lround(80 * sizeY / sizeX));
    struct Bump
    {
        double x, y, sigma, amplitude;
    };
    struct Groove
    {
        double x, y, dx, dy, half, depth;
    };
    std::vector<Bump> bumps;
    std::vector<Groove> grooves;
    for (int i = dice.count(1, 3); i > 0; --i)
        bumps.push_back({dice.between(0.2, 0.8) * sizeX, dice.between(0.2, 0.8) * sizeY,
                         dice.between(4.0, 12.0), dice.between(0.25, 0.45)});
    for (int i = dice.count(1, 2); i > 0; --i) {
        const double a = dice.between(0.0, kTurn / 2.0);
        grooves.push_back({dice.between(0.3, 0.7) * sizeX, dice.between(0.3, 0.7) * sizeY,
                           std::cos(a), std::sin(a), dice.between(1.5, 3.0),
                           dice.between(0.2, 0.35)});
    }
    std::vector<double> z(static_cast<std::size_t>((nx + 1) * (ny + 1)));
    double highest = 0.0;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = sizeX * i / nx, y = sizeY * j / ny;
            double value = 0.5;
            for (const Bump& b : bumps) {
                const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                value += b.amplitude * std::exp(-d2 / (2.0 * b.sigma * b.sigma));
            }
            for (const Groove& g : grooves) {
                const double across = std::fabs((x - g.x) * g.dy - (y - g.y) * g.dx);
                if (across < g.half)
                    value -= g.depth * (1.0 - across / g.half);
            }
            value = std::max(value, 0.1);
            z[static_cast<std::size_t>(j * (nx + 1) + i)] = value;
            highest = std::max(highest, value);
        }
    const auto at = [&](int i, int j) {
        return glm::vec3(
            static_cast<float>(sizeX * i / nx), static_cast<float>(sizeY * j / ny),
            static_cast<float>(height * z[static_cast<std::size_t>(j * (nx + 1) + i)] / highest));
    };
    const auto floorAt = [&](int i, int j) {
        return glm::vec3(static_cast<float>(sizeX * i / nx), static_cast<float>(sizeY * j / ny),
                         0.0f);
    };
    Triangles out;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            addQuad(out, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            addQuad(out, floorAt(i, j), floorAt(i, j + 1), floorAt(i + 1, j + 1),
                    floorAt(i + 1, j));
        }
    for (int i = 0; i < nx; ++i) {
        addQuad(out, floorAt(i, 0), floorAt(i + 1, 0), at(i + 1, 0), at(i, 0));
        addQuad(out, floorAt(i + 1, ny), floorAt(i, ny), at(i, ny), at(i + 1, ny));
    }
    for (int j = 0; j < ny; ++j) {
        addQuad(out, floorAt(0, j + 1), floorAt(0, j), at(0, j), at(0, j + 1));
        addQuad(out, floorAt(nx, j), floorAt(nx, j + 1), at(nx, j + 1), at(nx, j));
    }
    writeBinaryStl(out, path);
    FamilyPart part;
    part.triangles = out;
    part.description = "height field " + number(sizeX) + " x " + number(sizeY) + " x " +
                       number(height) + ", " + std::to_string(bumps.size()) + " bumps, " +
                       std::to_string(grooves.size()) + " grooves";
    part.height = height;
    return part;
}

// A flat along a bar on most seeds, facing any way about X (most often
// off the plane Y 0, about which a part looks the same from either turn of
// A), `at` from the axis.
struct Flat
{
    bool on = false;
    double at = 0.0, facing = 0.0;

    static Flat draw(Dice& dice, double largest)
    {
        Flat flat;
        flat.on = dice.count(0, 3) > 0;
        flat.at = dice.between(0.8, 0.9) * largest;
        flat.facing = dice.between(0.0, kTurn);
        return flat;
    }
    // Beyond the flat's plane a point comes in along its radius onto it.
    void cut(double& y, double& z) const
    {
        const double out = y * std::cos(facing) + z * std::sin(facing);
        if (on && out > at) {
            y *= at / out;
            z *= at / out;
        }
    }
    std::string text() const
    {
        return on ? ", flat at " + number(at) + " facing " + number(facing * 360.0 / kTurn) +
                        " deg from +Y"
                  : std::string(", no flat");
    }
};

// A part along X from 0 to `length` closed at both ends on the axis: rings
// of `around` points at `steps` + 1 stations, ring(i, k) the k-th point of
// station i.
template <typename Ring> Triangles barMesh(int steps, int around, double length, const Ring& ring)
{
    Triangles out;
    for (int i = 0; i < steps; ++i)
        for (int k = 0; k < around; ++k)
            addQuad(out, ring(i, k), ring(i, (k + 1) % around), ring(i + 1, (k + 1) % around),
                    ring(i + 1, k));
    const glm::vec3 start(0.0f), end(static_cast<float>(length), 0.0f, 0.0f);
    for (int k = 0; k < around; ++k) {
        addTriangle(out, start, ring(0, (k + 1) % around), ring(0, k));
        addTriangle(out, end, ring(steps, k), ring(steps, (k + 1) % around));
    }
    return out;
}

// --- parts of revolution ---

// The largest radius of a bar-like part for the seed: just under and just
// over the default bar in turn, or, for a thin part, 5 to 7 mm (most of the
// bar's radius to cut away). Drawn without the seed's dice, so that a thin
// part has the shape of the full one.
double largestRadius(std::uint32_t seed, bool thin)
{
    if (thin)
        return 5.0 + 2.0 * static_cast<double>((seed * 2654435761u) % 1000u) / 1000.0;
    return (kDefaultBarDiameter + (seed % 2 == 0 ? -0.6 : 1.0)) / 2.0;
}

FamilyPart revolution(std::uint32_t seed, const std::string& path, bool thin)
{
    Dice dice(seed);
    const double length = dice.between(50.0, 85.0);
    const double largest = largestRadius(seed, thin);
    const double left = dice.between(0.45, 0.75), right = dice.between(0.45, 0.9);
    const double bellyAt = dice.between(0.3, 0.7);
    const double grooveAt = dice.between(0.15, 0.85), grooveWidth = 4.0,
                 grooveDepth = std::min(2.0, 0.2 * largest);
    const Flat flat = Flat::draw(dice, largest);
    const int steps = 120, around = 72;
    std::vector<double> radius(steps + 1);
    double widest = 0.0;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double ends = left + (right - left) * t;
        const double belly = std::exp(-(t - bellyAt) * (t - bellyAt) / 0.04);
        radius[static_cast<std::size_t>(i)] = std::max(ends, belly);
        widest = std::max(widest, radius[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i <= steps; ++i) {
        double& r = radius[static_cast<std::size_t>(i)];
        r = r / widest * largest;
        const double x = length * i / steps;
        if (std::fabs(x - grooveAt * length) < grooveWidth / 2.0)
            r -= grooveDepth;
    }
    const auto ringPoint = [&](int i, int k) {
        const double r = radius[static_cast<std::size_t>(i)];
        const double a = kTurn * k / around;
        double y = r * std::cos(a), z = r * std::sin(a);
        flat.cut(y, z);
        return glm::vec3(static_cast<float>(length * i / steps), static_cast<float>(y),
                         static_cast<float>(z));
    };
    const Triangles out = barMesh(steps, around, length, ringPoint);
    writeBinaryStl(out, path);
    FamilyPart part;
    part.description = "revolution " + number(length) + " long, diameter " + number(2.0 * largest) +
                       ", ends R" + number(radius.front()) + " and R" + number(radius.back()) +
                       ", groove at " + number(grooveAt * length) + flat.text();
    part.height = 2.0 * largest;
    part.maxRadius = largest;
    part.triangles = out;
    return part;
}

// --- sections for four axes that are not bodies of revolution ---

// A bar-like part along X of three segments in the seed's order, round,
// hexagonal and square in section (the polygons' corners at a multiple of
// 15 degrees about X), with a groove in one segment and on most seeds a
// flat facing any way; its widest segment just under or just over the
// default bar, in turn. Its box is centred on X's axis but for the flat.
FamilyPart section(std::uint32_t seed, const std::string& path, bool thin)
{
    Dice dice(seed);
    const double length = dice.between(50.0, 85.0);
    const double largest = largestRadius(seed, thin);
    const int kinds[3][3] = {{0, 6, 4}, {6, 4, 0}, {4, 0, 6}};
    const int* corners = kinds[seed % 3]; // 0: round
    double ends[4] = {0.0, 0.0, 0.0, 1.0};
    ends[1] = dice.between(0.25, 0.4);
    ends[2] = dice.between(0.6, 0.75);
    double radii[3];
    const int widest = dice.count(0, 2);
    for (int k = 0; k < 3; ++k)
        radii[k] = k == widest ? largest : dice.between(0.6, 0.95) * largest;
    double phases[3];
    for (double& phase : phases)
        phase = 15.0 * dice.count(0, 3) * kTurn / 360.0;
    const int grooved = dice.count(0, 2);
    const double grooveAt = dice.between(0.3, 0.7), grooveWidth = 4.0,
                 grooveDepth = std::min(2.0, 0.2 * largest);
    const Flat flat = Flat::draw(dice, largest);
    const int steps = 120, around = 72;
    const auto segmentOf = [&](double t) { return t < ends[1] ? 0 : t < ends[2] ? 1 : 2; };
    // The distance from the axis to the section's outline at angle a.
    const auto reach = [&](int segment, double a) {
        const int n = corners[segment];
        if (n == 0)
            return radii[segment];
        const double side = kTurn / n;
        const double within = std::fmod(a - phases[segment] + 10.0 * kTurn, side) - side / 2.0;
        return radii[segment] * std::cos(side / 2.0) / std::cos(within);
    };
    const auto ringPoint = [&](int i, int k) {
        const double t = static_cast<double>(i) / steps;
        const int segment = segmentOf(t);
        const double a = kTurn * k / around;
        double r = reach(segment, a);
        const double from = ends[segment] * length, to = ends[segment + 1] * length;
        const double x = length * t;
        if (segment == grooved &&
            std::fabs(x - (from + grooveAt * (to - from))) < grooveWidth / 2.0)
            r -= grooveDepth;
        double y = r * std::cos(a), z = r * std::sin(a);
        flat.cut(y, z);
        return glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    };
    const Triangles out = barMesh(steps, around, length, ringPoint);
    writeBinaryStl(out, path);
    const char* names[7] = {"round", "", "", "", "square", "", "hexagonal"};
    FamilyPart part;
    part.description = "section bar " + number(length) + " long:";
    for (int k = 0; k < 3; ++k)
        part.description += std::string(k ? "," : "") + " " + names[corners[k]] + " R" +
                            number(radii[k]) + " to " + number(ends[k + 1] * length);
    part.description += ", groove in segment " + std::to_string(grooved + 1) + flat.text();
    part.height = 2.0 * largest;
    part.maxRadius = largest;
    part.triangles = out;
    return part;
}

// --- gears ---

FamilyPart gear(std::uint32_t seed, const std::string& path, const std::string& outlinePath)
{
    Dice dice(seed);
    const int teeth = dice.count(8, 24);
    const double outer = dice.between(15.0, 40.0);
    const double module = 2.0 * outer / (teeth + 2);
    const double root = outer - 2.25 * module;
    const double thickness = dice.between(4.0, 12.0);
    const double bore = dice.count(0, 2) > 0 ? dice.between(0.12, 0.3) * root : 0.0;
    const int perTooth = 16;
    const int around = teeth * perTooth;
    // Every fourth part is a cam of smooth lobes instead of teeth, its
    // valleys at 0.7 of its reach: an outline with no straight flank.
    const bool cam = seed % 4 == 3;
    const int lobes = 3 + teeth % 4;
    // A tooth: flank, tip, flank, root gap, in the shares of one pitch.
    const auto outline = [&](int k) {
        const double phase = static_cast<double>(k % perTooth) / perTooth;
        double lift = 0.0;
        if (phase < 0.15)
            lift = phase / 0.15;
        else if (phase < 0.4)
            lift = 1.0;
        else if (phase < 0.55)
            lift = 1.0 - (phase - 0.4) / 0.15;
        const double a = kTurn * k / around;
        const double r =
            cam ? outer * (0.85 + 0.15 * std::cos(lobes * a)) : root + (outer - root) * lift;
        return glm::dvec2(outer + r * std::cos(a), outer + r * std::sin(a));
    };
    const auto boreAt = [&](int k) {
        const double a = kTurn * k / around;
        return glm::dvec2(outer + bore * std::cos(a), outer + bore * std::sin(a));
    };
    const auto lift = [](const glm::dvec2& p, double z) {
        return glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(z));
    };
    const glm::dvec2 centre(outer, outer);
    Triangles out;
    for (int k = 0; k < around; ++k) {
        const int n = (k + 1) % around;
        const glm::dvec2 a = outline(k), b = outline(n);
        addQuad(out, lift(a, 0), lift(b, 0), lift(b, thickness), lift(a, thickness));
        if (bore > 0.0) {
            const glm::dvec2 c = boreAt(k), d = boreAt(n);
            addQuad(out, lift(c, thickness), lift(a, thickness), lift(b, thickness),
                    lift(d, thickness));
            addQuad(out, lift(c, 0), lift(d, 0), lift(b, 0), lift(a, 0));
            addQuad(out, lift(d, 0), lift(c, 0), lift(c, thickness), lift(d, thickness));
        } else {
            addTriangle(out, lift(centre, thickness), lift(a, thickness), lift(b, thickness));
            addTriangle(out, lift(centre, 0), lift(b, 0), lift(a, 0));
        }
    }
    writeBinaryStl(out, path);
    Triangles solid;
    for (int k = 0; k < around; ++k) {
        const glm::dvec2 a = outline(k), b = outline((k + 1) % around);
        addQuad(solid, lift(a, 0), lift(b, 0), lift(b, thickness), lift(a, thickness));
        addTriangle(solid, lift(centre, thickness), lift(a, thickness), lift(b, thickness));
        addTriangle(solid, lift(centre, 0), lift(b, 0), lift(a, 0));
    }

    std::ofstream dxf(outlinePath);
    dxf.imbue(std::locale::classic());
    dxf << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    dxf << "0\nLWPOLYLINE\n8\n0\n90\n" << around << "\n70\n1\n";
    for (int k = 0; k < around; ++k) {
        const glm::dvec2 p = outline(k);
        dxf << "10\n" << p.x << "\n20\n" << p.y << "\n";
    }
    if (bore > 0.0)
        dxf << "0\nCIRCLE\n8\n0\n10\n"
            << centre.x << "\n20\n"
            << centre.y << "\n40\n"
            << bore << "\n";
    dxf << "0\nENDSEC\n0\nEOF\n";
    if (!dxf)
        throw std::runtime_error("cannot write " + outlinePath);

    FamilyPart part;
    part.triangles = out;
    part.outerTriangles = solid;
    for (int k = 0; k < around; ++k)
        part.outerRing.push_back(outline(k));
    part.boreRadius = bore;
    part.boreCentre = centre;
    // A prism taller than the default stock with no bore: once the stock is
    // fitted to it, its flat top lies flush with the stock's top over the
    // whole outline, and the relief's roughing has nothing to remove; the
    // road leaves it out, says so, and the finishing carves the part.
    part.flushWithStock = bore == 0.0 && thickness > kDefaultStockHeight;
    part.description = (cam ? "cam of " + std::to_string(lobes) + " lobes"
                            : "gear of " + std::to_string(teeth) + " teeth") +
                       ", R" + number(outer) + ", " + number(thickness) + " thick" +
                       (bore > 0.0 ? ", bore R" + number(bore) : std::string(", no bore"));
    part.height = thickness;
    return part;
}

// --- mesh models written in other programs' styles ---

struct MeshVariant
{
    const char* name;
    meshstyles::Style style;
    std::vector<glm::vec3> (*shape)(const Triangles&);
    const char* refusal = ""; // what a road says instead of a program
};

Triangles asWritten(const Triangles& t)
{
    return t;
}

Triangles farOff(const Triangles& t)
{
    return meshstyles::moved(t, glm::vec3(1234.5f, -876.25f, 312.0f));
}

Triangles everyFifthReversed(const Triangles& t)
{
    return meshstyles::mixedWinding(t, 5);
}

Triangles secondShell(const Triangles& t)
{
    glm::vec3 low(1e30f), high(-1e30f);
    for (const glm::vec3& p : t) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return meshstyles::withSecondShell(t, glm::vec3(8.0f, 6.0f, 0.5f * (high.z - low.z)), 4.0f);
}

Triangles reversedWinding(const Triangles& t)
{
    return meshstyles::insideOut(t);
}

// Drawn in inches, read as millimetres.
Triangles inInches(const Triangles& t)
{
    return meshstyles::scaled(t, 1.0f / 25.4f);
}

const MeshVariant kMeshVariants[] = {
    {"ascii, tabs, CRLF, exponents", meshstyles::Style::AsciiOdd, asWritten},
    {"ascii in capitals", meshstyles::Style::AsciiUpper, asWritten},
    {"binary, header \"solid\", attributes set", meshstyles::Style::BinarySolidHeader, asWritten},
    {"ascii, normals inward", meshstyles::Style::InwardNormals, asWritten},
    {"binary, wound inside out", meshstyles::Style::BinaryPlain, reversedWinding},
    {"binary, duplicates, slivers, T-junctions", meshstyles::Style::Messy, asWritten},
    {"binary, far from the origin", meshstyles::Style::BinaryPlain, farOff},
    {"obj, negative indices", meshstyles::Style::Obj, asWritten},
    {"ascii, every fifth facet reversed", meshstyles::Style::AsciiPlain, everyFifthReversed},
    {"binary, a second shell beside", meshstyles::Style::BinaryPlain, secondShell},
    {"binary, zero normals", meshstyles::Style::ZeroNormals, asWritten},
    {"binary, drawn in inches", meshstyles::Style::BinaryPlain, inInches,
     "No toolpath was made: seen from above, the model leaves no region"},
};

} // namespace

Triangles meshOf(const TopoDS_Shape& shape)
{
    BRepMesh_IncrementalMesh mesher(shape, 0.02, Standard_False, 0.2, Standard_False);
    Triangles out;
    for (TopExp_Explorer at(shape, TopAbs_FACE); at.More(); at.Next()) {
        const TopoDS_Face& face = TopoDS::Face(at.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        if (mesh.IsNull())
            continue;
        const gp_Trsf placing = location.Transformation();
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= mesh->NbTriangles(); ++t) {
            int a, b, c;
            mesh->Triangle(t).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            for (const int corner : {a, b, c}) {
                const gp_Pnt p = mesh->Node(corner).Transformed(placing);
                out.emplace_back(static_cast<float>(p.X()), static_cast<float>(p.Y()),
                                 static_cast<float>(p.Z()));
            }
        }
    }
    return out;
}

namespace {

// A height field (even seeds) or a gear (odd ones) from the families
// above, or for `solids` a plate, stepped part or bridge in turn, meshed,
// written in the seed's style of another program.
FamilyPart meshModel(std::uint32_t seed, const std::string& stem, bool solids)
{
    const MeshVariant& variant = kMeshVariants[seed % std::size(kMeshVariants)];
    FamilyPart part;
    if (solids) {
        TopoDS_Shape shape;
        const std::string source = stem + ".source.step";
        part = seed % 3 == 0   ? plate(seed, source, &shape)
               : seed % 3 == 1 ? stepped(seed, source, &shape)
                               : bridge(seed, source, &shape);
        part.triangles = meshOf(shape);
    } else {
        part = seed % 2 == 0 ? heightField(seed, stem + ".source.stl")
                             : gear(seed, stem + ".source.stl", stem + ".dxf");
    }
    const Triangles shaped = variant.shape(part.triangles);
    part.file = stem + meshstyles::extensionOf(variant.style);
    std::ofstream file(part.file, std::ios::binary);
    file << meshstyles::written(shaped, variant.style, seed);
    if (!file)
        throw std::runtime_error("cannot write " + part.file);
    // The part is what the file holds: moved, scaled or with its second
    // shell as written.
    part.triangles = shaped;
    part.description += std::string(", as ") + variant.name;
    part.refusal = variant.refusal;
    if (!part.refusal.empty())
        part.expectedStops.push_back(
            {"", part.refusal, "drawn in inches and read as millimetres, it is too small to cut"});
    part.outline.clear();
    return part;
}

} // namespace

const char* familyName(Family family)
{
    switch (family) {
    case Family::Plate:
        return "plate";
    case Family::HeightField:
        return "heightfield";
    case Family::Revolution:
        return "revolution";
    case Family::Gear:
        return "gear";
    case Family::Stepped:
        return "stepped";
    case Family::Bridge:
        return "bridge";
    case Family::Mesh:
        return "mesh";
    case Family::MeshSolid:
        return "meshsolid";
    case Family::Section:
        return "section";
    case Family::Deep:
        return "deep";
    case Family::Overhang:
        return "overhang";
    case Family::FlatTip:
        return "flattip";
    }
    return "";
}

FamilyPart makeFamilyPart(Family family, std::uint32_t seed, const std::string& folder)
{
    const std::string stem = folder + "/" + familyName(family) + "-" + std::to_string(seed);
    FamilyPart part;
    switch (family) {
    case Family::Plate:
    case Family::Stepped:
    case Family::Bridge: {
        TopoDS_Shape shape;
        const std::string file = stem + ".step";
        part = family == Family::Plate     ? plate(seed, file, &shape)
               : family == Family::Stepped ? stepped(seed, file, &shape)
                                           : bridge(seed, file, &shape);
        // The solid as made, meshed finer than any road's tolerance.
        part.triangles = meshOf(shape);
        part.file = file;
        break;
    }
    case Family::HeightField:
        part = heightField(seed, stem + ".stl");
        part.file = stem + ".stl";
        break;
    case Family::Revolution:
        part = revolution(seed, stem + ".stl", false);
        part.file = stem + ".stl";
        break;
    case Family::Section:
        part = section(seed, stem + ".stl", false);
        part.file = stem + ".stl";
        break;
    case Family::Gear:
        part = gear(seed, stem + ".stl", stem + ".dxf");
        part.file = stem + ".stl";
        part.outline = stem + ".dxf";
        break;
    case Family::Mesh:
    case Family::MeshSolid:
        part = meshModel(seed, stem, family == Family::MeshSolid);
        break;
    case Family::Deep:
        part = deepPart(seed, folder);
        break;
    case Family::Overhang:
        part = overhangPart(seed, folder);
        break;
    case Family::FlatTip:
        part = flatTipPart(seed, folder);
        break;
    }
    part.family = family;
    part.seed = seed;
    // A three-axis part deeper than every shipped flute: the road says
    // which cutter to add instead of a program (the deep family's user
    // adds that cutter first).
    if (family != Family::Revolution && family != Family::Section && family != Family::Deep &&
        part.height > kLongestShippedFlute)
        part.expectedStops.push_back({"", "Add a cutter that reaches the depth",
                                      "it is " + number(part.height) +
                                          " mm deep, past the shipped library's longest flute"});
    return part;
}

FamilyPart makeThinBarPart(Family family, std::uint32_t seed, const std::string& folder)
{
    if (family != Family::Revolution && family != Family::Section)
        throw std::runtime_error("a thin bar part is of revolution or a section");
    const std::string file =
        folder + "/thin-" + familyName(family) + "-" + std::to_string(seed) + ".stl";
    FamilyPart part =
        family == Family::Revolution ? revolution(seed, file, true) : section(seed, file, true);
    part.description = "thin " + part.description;
    part.file = file;
    part.family = family;
    part.seed = seed;
    return part;
}

std::vector<std::vector<glm::dvec2>> drawnRings(const FamilyPart& part)
{
    std::vector<std::vector<glm::dvec2>> rings{part.outerRing};
    if (part.boreRadius <= 0.0)
        return rings;
    const glm::dvec2 middle = part.boreCentre;
    std::vector<glm::dvec2> bore;
    constexpr int kSides = 720;
    for (int k = 0; k < kSides; ++k) {
        const double a = 6.28318530717958647692 * k / kSides;
        bore.emplace_back(middle.x + part.boreRadius * std::cos(a),
                          middle.y + part.boreRadius * std::sin(a));
    }
    rings.push_back(bore);
    return rings;
}

bool longRun()
{
    return std::getenv("AUDIT_SEEDS") || std::getenv("AUDIT_FIRST_SEED");
}

std::vector<std::uint32_t> auditSeeds(std::uint32_t first)
{
    int count = 1;
    if (const char* text = std::getenv("AUDIT_SEEDS"))
        count = std::max(1, std::atoi(text));
    if (const char* text = std::getenv("AUDIT_FIRST_SEED"))
        first = static_cast<std::uint32_t>(std::max(0, std::atoi(text)));
    // A share of a longer run, run beside the others.
    if (const char* text = std::getenv("AUDIT_SKIP_SEEDS"))
        first += static_cast<std::uint32_t>(std::max(0, std::atoi(text)));
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(first + static_cast<std::uint32_t>(i));
    return seeds;
}

} // namespace audit
