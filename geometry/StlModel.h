#pragma once
// A triangle model in the manner of an STL file: independent facets and
// the bounds at their last refresh. Reads binary, ASCII and the program's
// light (indexed) STL files, and writes ASCII STL text. A reader that
// fails leaves the model as it was; malformed files are refused, never
// read past their data.

#include "geometry/BoundingBox.h"
#include "geometry/Point3D.h"
#include "geometry/Triangle_T.h"
#include "geometry/Vector3D.h"

#include <string>
#include <vector>

struct StlModel
{
    StlModel() = default;
    // A copy takes the facets, not the bounds: it starts empty-boxed.
    StlModel(const StlModel& other) : triangles(other.triangles) {}
    StlModel& operator=(const StlModel&) = default;

    // Replaces the facets by a binary file's (told by its exact size) or an
    // ASCII file's. A file that cannot be opened prints "file open error".
    bool readStlFile(const std::string& path);
    // These three append.
    bool readBinaryStl(const std::string& path);
    bool readAsciiStl(const std::string& path);
    bool readLightStlFile(const std::string& path);
    // ASCII STL text, six decimals, written whole or not at all; false with
    // the reason in `error` when the file cannot be written.
    bool writeStlFile(const std::string& path, std::string* error = nullptr) const;

    // (Elaborated: the scene's mesh kinds name an enumerator BoundingBox.)
    struct BoundingBox getBndBox();
    void translate(const Vector3D& v);
    // Centred over the origin in X and Y, its lowest point at z 0.
    void centerStl();
    // Levels strictly between the lowest and highest z, `step` apart;
    // none for a step not above 0.
    std::vector<double> generateEvenZs(double step, bool refresh);
    void merge(const std::vector<StlModel>& models);
    void shrink(double factor);
    double getAvrSideLength() const;
    // The keyword of one ASCII line ("normal", "vertex" or "none") and the
    // three numbers after it (left alone for "none").
    static std::string getCoords(const std::string& line, double& x, double& y, double& z);

    std::vector<Triangle_T> triangles; // in the order read or appended
    struct BoundingBox bounds;
};
