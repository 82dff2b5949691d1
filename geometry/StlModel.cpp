// The STL model: reading and writing its files, its bounds and the
// whole-model operations.
#include "geometry/StlModel.h"

#include "geometry/SafeFileWrite.h"
#include "geometry/StlFiles.h"
#include "geometry/StlNumbers.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

namespace {

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> fileBytes(const std::string& path)
{
    // Opened at the end so that tellg gives the size; binary mode keeps that size equal to the
    // bytes read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // A short read counts as failure, so no caller parses half a file. An empty file does succeed,
    // with an empty string.
    if (!in.read(bytes.data(), size))
        return std::nullopt;
    return bytes;
}

} // namespace

bool StlModel::readStlFile(const std::string& path)
{
    // Cleared before the file is opened, so a failed read leaves no triangles. The other readers
    // do not clear: the parsers append, and their facets join those already held.
    triangles.clear();
    const std::optional<std::string> bytes = fileBytes(path);
    if (!bytes) {
        std::cout << "file open error" << std::endl;
        return false;
    }
    // The size test comes first because a binary file may begin like a text one; whatever fails it
    // is read as text.
    if (StlFiles::looksBinary(*bytes)) {
        if (!StlFiles::parseBinary(*bytes, triangles))
            return false;
        getBndBox();
        return true;
    }
    if (!StlFiles::parseAscii(*bytes, triangles))
        return false;
    getBndBox();
    return true;
}

bool StlModel::readBinaryStl(const std::string& path)
{
    const std::optional<std::string> bytes = fileBytes(path);
    if (!bytes || !StlFiles::parseBinary(*bytes, triangles))
        return false;
    getBndBox();
    return true;
}

bool StlModel::readAsciiStl(const std::string& path)
{
    const std::optional<std::string> bytes = fileBytes(path);
    if (!bytes || !StlFiles::parseAscii(*bytes, triangles))
        return false;
    getBndBox();
    return true;
}

bool StlModel::readLightStlFile(const std::string& path)
{
    // `bounds` is not refreshed here, unlike in the other readers; getBndBox must run before it is
    // used.
    const std::optional<std::string> bytes = fileBytes(path);
    return bytes && StlFiles::parseLight(*bytes, triangles);
}

bool StlModel::writeStlFile(const std::string& path, std::string* error) const
{
    // Standard ASCII STL: other readers know a text file by the lower-case
    // "solid" it starts with, and want "endsolid" and the name at its end.
    std::string text = "solid start\n";
    auto point = [&text](const char* word, double x, double y, double z) {
        // Fixed notation with six decimals, so a coordinate of 0.0000001 is written as zero.
        // `word` brings its own trailing space.
        fmt::format_to(std::back_inserter(text), "{}{:.6f} {:.6f} {:.6f}\n", word, x, y, z);
    };
    for (const Triangle_T& t : triangles) {
        point("   facet normal ", t.normal.x, t.normal.y, t.normal.z);
        text += "      outer loop\n";
        for (const Point3D* p : {&t.p0, &t.p1, &t.p2})
            point("         vertex ", p->x, p->y, p->z);
        text += "      endloop\n   endfacet\n";
    }
    text += "endsolid start\n";
    std::string failure;
    // The whole text is built first and handed over in one call, so the target is replaced in one
    // step. `error` may be null and is set on failure alone.
    if (Utility::writeFileReplacing(path, text.data(), text.size(), failure))
        return true;
    if (error != nullptr)
        *error = failure;
    return false;
}

BoundingBox StlModel::getBndBox()
{
    // Starts from a new box and not from `bounds`, so that the bounds can also shrink after a
    // change.
    BoundingBox box;
    for (const Triangle_T& t : triangles) {
        box.xMin = Utility::min(box.xMin, t.p0.x, t.p1.x, t.p2.x);
        box.xMax = Utility::max(box.xMax, t.p0.x, t.p1.x, t.p2.x);
        box.yMin = Utility::min(box.yMin, t.p0.y, t.p1.y, t.p2.y);
        box.yMax = Utility::max(box.yMax, t.p0.y, t.p1.y, t.p2.y);
        box.zMin = Utility::min(box.zMin, t.p0.z, t.p1.z, t.p2.z);
        box.zMax = Utility::max(box.zMax, t.p0.z, t.p1.z, t.p2.z);
    }
    bounds = box;
    return bounds;
}

void StlModel::translate(const Vector3D& v)
{
    for (Triangle_T& t : triangles)
        t.translate(v);
    getBndBox();
}

void StlModel::centerStl()
{
    const BoundingBox box = getBndBox();
    // Puts the middle of the box at x = y = 0 and its lowest point at z = 0: a model from 10 to 30
    // in x and from 5 up in z moves by -20 and -5. translate refreshes the bounds.
    translate(Vector3D(-box.xMid(), -box.yMid(), -box.zMin));
}

std::vector<double> StlModel::generateEvenZs(double step, bool refresh)
{
    // Without `refresh` the stored bounds are used, which must then match the triangles; merge and
    // shrink do not update them.
    if (refresh)
        getBndBox();
    std::vector<double> levels;
    // Repeated addition would never reach the top.
    if (!(step > 0.0))
        return levels;
    // Both ends are left out: from 0 to 1 with step 0.25 the levels are 0.25, 0.5 and 0.75.
    for (double z = bounds.zMin + step; bounds.zMax > z; z += step)
        levels.push_back(z);
    return levels;
}

void StlModel::merge(const std::vector<StlModel>& models)
{
    // The triangles held so far are dropped, so this model must not be an element of `models`.
    triangles.clear();
    for (const StlModel& model : models)
        triangles.insert(triangles.end(), model.triangles.begin(), model.triangles.end());
}

// Divides the coordinates, so 2 halves the model and 0.5 doubles it. The normals stay, as a
// positive factor does not turn a facet.
void StlModel::shrink(double factor)
{
    for (Triangle_T& t : triangles) {
        for (Point3D* p : {&t.p0, &t.p1, &t.p2}) {
            p->x /= factor;
            p->y /= factor;
            p->z /= factor;
        }
    }
}

double StlModel::getAvrSideLength() const
{
    double sum = 0.0;
    for (const Triangle_T& t : triangles)
        sum += t.p0.distance(t.p1) + t.p1.distance(t.p2) + t.p0.distance(t.p2);
    // An edge shared by two triangles counts twice. An empty model gives 0 / 0, a NaN.
    return sum / static_cast<double>(triangles.size()) / 3.0;
}

std::string StlModel::getCoords(const std::string& line, double& x, double& y, double& z)
{
    // Copied into a string, because the view would point into the caller's `line`.
    return std::string(StlFiles::lineKeyword(line, x, y, z));
}
